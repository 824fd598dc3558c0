/*
 * Builds and tears down the play screen, takes in spawned objects, turns shots into items, and
 * supplies the run's random numbers and score. Both constructors settle the selection and then
 * share build, which seeds the generator before the first scene is made and starts that scene
 * last. Objects handed over go to the end of their list and belong to the panel; clearing a shot
 * only erases it, and the list keeps it until the deletion pass. Random values come from one
 * generator, so the order of draws is part of a replay.
 */
#include "game/engine/GamePanel.h"

#include <mmsystem.h>

#include <algorithm>
#include <cassert>

#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/saves/ScoreData.h"
#include "game/engine/Bomb.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/BossScene.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"
#include "game/engine/ShotImageBank.h"

namespace Qor {

namespace {

constexpr int32_t kSelections = 3;
// Kind of the item a cleared shot leaves, and of one taken by a circle.
constexpr int32_t kClearedShotItem = 8;
constexpr int32_t kCircleShotItem = 7;

Vesk::Ptr<Vesk::Game::Image> fileImage(const wchar_t* name) {
    return Vesk::MakePtr<Vesk::Game::FileImage>(name);
}

Vesk::Ptr<Vesk::Game::Image> cell(const Vesk::Ptr<Vesk::Game::Image>& sheet, uint32_t x, uint32_t y,
                                  uint32_t width, uint32_t height) {
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, x, y, width, height);
}

template <class T> void deleteAll(ObjectList<T>& list) {
    for (T* object : list)
        delete object;
    list.clear();
}

// The hook runs once the object is listed, so it can already find it there. Player shots and bombs
// are added without this function and raise no hook.
template <class T> void append(GamePanel& game, ObjectList<T>& list, T* object) {
    if (!object) return;
    list.push_back(object);
    if (playHooks.objectAdded) playHooks.objectAdded(game, *object);
}

} // namespace

GamePanel::GamePanel(int32_t ship, int32_t difficulty) : difficulty(difficulty), ship(ship) {
    build(std::nullopt);
}

// Members initialise in declaration order, so difficulty and ship read the record before
// replayData takes it over. Without a record both are -1, which playableSelection refuses.
GamePanel::GamePanel(Vesk::Ptr<ReplayData> record)
    : difficulty(record ? int32_t(record->difficulty) : -1),
      ship(record ? int32_t(record->ship) : -1), replay(true), replayData(std::move(record)) {
    build(replayData ? std::optional<uint32_t>(replayData->seed) : std::nullopt);
}

void GamePanel::build(std::optional<uint32_t> recordedSeed) {
    draws3D = 1;
    currentGamePanel = this;
    if (playHooks.makeShip) player = playHooks.makeShip(ship);
    hiScore = readHiScore();
    loadHudImages();
    RegisterEnemyImages();
    if (recordedSeed)
        seed = *recordedSeed;
    else
        seed = playHooks.readClock ? playHooks.readClock() : timeGetTime();
    // Seeding has to come before makeStage and Start, so that draws made there begin at the head
    // of the sequence, in live play and playback alike.
    rng.seed(seed);
    scriptStack.emplace();
    // Without a player or a playable selection, scene stays null, inputRecord stays empty and the
    // Start below is skipped.
    if (player && playableSelection()) {
        if (playHooks.makeStage) scene = playHooks.makeStage(0);
        // A run starting on a boss phase fights it at once; a replay's first scene never does.
        if (scene && scene->isBoss && !replay) boss = static_cast<BossScene*>(scene);
        inputRecord.resize(kStages);
    }
    // Thirteen sheets load here, on the main stack, never inside a script.
    ShotImageBank::GetInstance();
    // Start comes after the player, seed, boss pointer and images are set, because the scene's
    // script can use them from its first instruction.
    if (scene) scene->Start(scriptStack->Top());
    prevInput = 0;
    curInput = 0;
}

// Anything else, from a damaged replay or a bad call, never reaches a script.
bool GamePanel::playableSelection() const {
    if (replay && !(replayData && replayData->usable)) return false;
    return difficulty >= 0 && difficulty < kSelections && ship >= 0 && ship < kSelections;
}

void GamePanel::loadHudImages() {
    frameImage = fileImage(L"img/フレーム.png");
    frameLetterImage = fileImage(L"img/フレーム文字.png");
    frameDigitImage = fileImage(L"img/フレーム数字.png");
    Vesk::Ptr<Vesk::Game::Image> markers = fileImage(L"img/Marker.png");
    lifeMarkerImage = cell(markers, 24, 0, 24, 24);
    bombMarkerImage = cell(markers, 0, 0, 24, 24);
    Vesk::Ptr<Vesk::Game::Image> gauge = fileImage(L"img/夢ゲージ.png");
    gaugeFrameImage = cell(gauge, 0, 0, 64, 8);
    gaugeBarImage = cell(gauge, 64, 2, 60, 4);
}

// A missing, damaged or unreadable score.dat gives 0.
int32_t GamePanel::readHiScore() const {
    Vesk::Ptr<ScoreData> table = LoadScoreData();
    return table ? table->HighScore(difficulty, ship) : 0;
}

GamePanel::~GamePanel() {
    delete player;
    player = nullptr;
    deleteAll(enemies);
    deleteAll(enemyShots);
    deleteAll(playerShots);
    deleteAll(bombs);
    deleteAll(items);
    for (ObjectList<Effect>& layer : effectLayers)
        deleteAll(layer);
    // The scene goes before scriptStack, on which its script was started. boss points at the same
    // object as scene, so it is nulled and not deleted.
    delete scene;
    scene = nullptr;
    boss = nullptr;
    scriptStack.reset();
    frameImage.Reset();
    frameLetterImage.Reset();
    frameDigitImage.Reset();
    lifeMarkerImage.Reset();
    bombMarkerImage.Reset();
    gaugeFrameImage.Reset();
    gaugeBarImage.Reset();
    enemyInfos = EnemyInfoArray();
    inputRecord.clear();
    replayData.Reset();
    // A retry builds the next play screen before this one goes.
    if (currentGamePanel == this) currentGamePanel = nullptr;
}

void GamePanel::Continue() {
    continued = true;
    if (player) {
        player->lives = 2;
        player->bombs = 3;
    }
    score = 0;
    itemsCollected = 0;
    grazeCount = 0;
    pointItemValue = kPointItemValue;
    // AddScore may have raised hiScore along with the score just dropped, so the saved value is
    // read again.
    hiScore = readHiScore();
}

Vesk::Ptr<ReplayData> GamePanel::GetReplay() const {
    return replayData;
}

InputRecord& GamePanel::GetRecordedInputs() {
    if (continued) inputRecord.clear();
    return inputRecord;
}

void GamePanel::AddEnemyShot(Shot* shot) {
    append(*this, enemyShots, shot);
}

void GamePanel::AddEnemy(Enemy* enemy) {
    append(*this, enemies, enemy);
}

void GamePanel::AddEffect(Effect* effect) {
    if (!effect) return;
    assert(effect->layer >= 0 && effect->layer < kEffectLayers);
    // Where assert is compiled out, the clamp keeps a bad layer inside the array: 9 would land in
    // layer 7.
    append(*this, effectLayers[std::clamp(effect->layer, 0, kEffectLayers - 1)], effect);
}

void GamePanel::AddItem(Item* item) {
    append(*this, items, item);
}

void GamePanel::AddPlayerShot(PShot* shot) {
    if (shot) playerShots.push_back(shot);
}

void GamePanel::AddBomb(Bomb* bomb) {
    if (bomb) bombs.push_back(bomb);
}

void GamePanel::ClearEnemyShots(bool toItems, bool all) {
    // AddItem appends to items and Erase does not unlink the shot, so enemyShots does not change
    // under this loop.
    for (Shot* shot : enemyShots) {
        if (!all && shot->uncancellable) continue;
        if (toItems) AddItem(new Item(shot->x, shot->y, 0.0f, 0.0f, kClearedShotItem));
        shot->Erase();
    }
    if (!all) return;
    for (Effect* effect : effectLayers[kShotEffectLayer]) {
        if (toItems) AddItem(new Item(effect->x, effect->y, 0.0f, 0.0f, kClearedShotItem));
        effect->Erase();
    }
}

// Shots erased earlier in the step are still listed and are taken the same way.
void GamePanel::ShotsToItemsInCircle(float x, float y, float r) {
    for (Shot* shot : enemyShots) {
        if (shot->uncancellable) continue;
        const float dx = shot->x - x;
        const float dy = shot->y - y;
        // Squares are compared to spare a root. A shot exactly on the edge stays: offsets 3 and 4
        // with r = 5 give 25 >= 25.
        if (dx * dx + dy * dy >= r * r) continue;
        AddItem(new Item(shot->x, shot->y, 0.0f, 0.0f, kCircleShotItem));
        shot->Erase();
    }
}

GamePanel::EnemyInfoArray GamePanel::GetEnemyInfos() {
    if (enemies.empty()) return enemyInfos;
    // Over 4096 bytes the array comes from the plain heap.
    EnemyInfoArray infos = Vesk::MakeArray<Vesk::Ptr<EnemyInfo, 0>>(uint32_t(enemies.size()));
    // If the allocation fails, the empty array is what gets kept and returned. Otherwise slot i
    // matches the i-th listed enemy; a dead one still fills its slot, with an ownerless record.
    if (infos) {
        uint32_t i = 0;
        for (Enemy* enemy : enemies)
            infos[i++] = enemy->GetEnemyInfo();
    }
    enemyInfos = infos;
    return enemyInfos;
}

float GamePanel::NextUniform() {
    ++uniformDraws;
    // The output is drawn before forcedDraws is looked at, so rng and uniformDraws advance equally
    // with or without a forced value.
    const uint32_t bits = uint32_t(rng());
    if (!forcedDraws.empty()) {
        const float forced = forcedDraws.front();
        forcedDraws.pop_front();
        return forced;
    }
    // The range includes 1: outputs close to 2^32 round up to 2^32 as a float, and the product is
    // then exactly 1.0. Code that turns the value into an index must allow for it.
    return float(bits) * 2.3283064e-10f;
}

void GamePanel::AddScore(int64_t points) {
    // The sum is formed in 64 bits, so it can pass the 32-bit range before being clamped:
    // 2147483000 + 1000 is stored as 2147483647. Negative points lower score but leave hiScore
    // where it was.
    const int64_t sum = std::clamp<int64_t>(int64_t(score) + points, INT32_MIN, INT32_MAX);
    score = int32_t(sum);
    if (score > hiScore) hiScore = score;
}

} // namespace Qor
