/*
 * Folds a run's state into one running 64-bit value: the panel first, then the scene, the player
 * and the object lists, whose members add their own fields through AddToHash. Each byte is mixed
 * into the result of those before it, so the order of the calls is part of the hash. Field names
 * go to the optional log and not into the hash, which lets a mismatch be traced to a field by
 * comparing two logs.
 */
#include "game/engine/StateHash.h"

#include <cstdio>

#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace Qor {

namespace {

template <class T> void addList(StateHash& hash, const char* name, const ObjectList<T>& list) {
    // The count goes in before the objects, so an object moving from the end of one list to the
    // start of the next still changes the hash.
    hash.Add(name, uint64_t(list.size()));
    for (const T* object : list)
        object->AddToHash(hash);
}

void addPanel(StateHash& hash, const GamePanel& game) {
    hash.Add("frame", game.frame);
    hash.Add("stage", game.stage);
    hash.Add("difficulty", game.difficulty);
    hash.Add("ship", game.ship);
    // Not the replay flag: a run and its playback hash alike.
    hash.Add("seed", game.seed);
    hash.Add("continued", game.continued);
    hash.Add("score", game.score);
    hash.Add("hiScore", game.hiScore);
    hash.Add("grazeCount", game.grazeCount);
    hash.Add("dreamGauge", game.dreamGauge);
    hash.Add("itemsCollected", game.itemsCollected);
    hash.Add("pointItemValue", game.pointItemValue);
    hash.Add("prevInput", game.prevInput);
    hash.Add("curInput", game.curInput);
    hash.Add("uniformDraws", game.uniformDraws);
    // A copy: hashing never moves the run's generator.
    std::mt19937 rng = game.rng;
    hash.Add("rng next", uint32_t(rng()));
    hash.Add("rng after", uint32_t(rng()));
}

} // namespace

void StateHash::AddAngle(const char* name, const Angle& angle) {
    if (log) note(name, "angle");
    Add("radians", angle.radians);
    Add("cos", angle.cos);
    Add("sin", angle.sin);
    Add("hasRadians", angle.hasRadians);
    Add("hasCosSin", angle.hasCosSin);
}

void StateHash::AddText(const char* name, const char* text) {
    mix(reinterpret_cast<const unsigned char*>(text), std::strlen(text));
    if (log) note(name, text);
}

void StateHash::mix(const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // The xor comes before the multiply, as FNV-1a requires; the product wraps modulo 2 to the
        // 64.
        value ^= bytes[i];
        value *= kPrime;
    }
}

void StateHash::note(const char* name, const std::string& text) {
    *log += name;
    *log += ' ';
    *log += text;
    *log += '\n';
}

std::string StateHash::describe(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[48];
    // Nine significant digits tell any two finite floats apart; a long text such as
    // -1.17549435e-38 (0x80800000) is 28 characters and fits in 48.
    std::snprintf(text, sizeof text, "%.9g (0x%08X)", double(value), bits);
    return text;
}

uint64_t HashState(const GamePanel& game, std::string* log) {
    StateHash hash(log);
    addPanel(hash, game);
    hash.Add("scene", game.scene != nullptr);
    if (game.scene) game.scene->AddToHash(hash);
    hash.Add("boss", game.boss != nullptr);
    hash.Add("player", game.player != nullptr);
    if (game.player) game.player->AddToHash(hash);
    addList(hash, "enemyShots", game.enemyShots);
    addList(hash, "enemies", game.enemies);
    addList(hash, "playerShots", game.playerShots);
    addList(hash, "bombs", game.bombs);
    addList(hash, "items", game.items);
    // The layers share one log name; only their order tells them apart.
    for (const ObjectList<Effect>& layer : game.effectLayers)
        addList(hash, "effects", layer);
    return hash.value;
}

} // namespace Qor
