// The play screen's Update: the simulation step, the change of stage and scene, and the end of
// the run.
#include "game/engine/GamePanel.h"

#include <dinput.h>

#include "framework/game/Frame.h"
#include "game/app/config/Config.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/Bomb.h"
#include "game/engine/BossScene.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace Qor {

namespace {

// Steps of a frame while a replay is fast-forwarded.
constexpr int kFastForwardSteps = 4;

void push(GamePanel& game, PlayHooks::MakeScreen make) {
    if (make) Vesk::Game::Frame::GetInstance()->AddPanel(make(game));
}

void returnToTitle() {
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    app->CloseAllPanels();
    if (playHooks.makeTitle) app->AddPanel(playHooks.makeTitle());
}

// Unlinks and deletes, in list order, every object that is no longer alive.
template <class T> void deleteDeadOf(ObjectList<T>& list) {
    for (auto it = list.begin(); it != list.end();) {
        if ((*it)->alive) {
            ++it;
            continue;
        }
        delete *it;
        it = list.erase(it);
    }
}

// A pass reaches what its own updates append.
template <class T> void updateAll(ObjectList<T>& list) {
    for (T* object : list)
        object->Update();
}

} // namespace

void GamePanel::Update() {
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    if (closed || app->panels.empty() || app->panels.back().Get() != this) return;
    if (!scene || !player) {
        returnToTitle();
        return;
    }
    const Config& config = Config::GetInstance();
    if (IsKeyPressed(DIK_ESCAPE) || IsButtonPressed(config.pause)) {
        push(*this, playHooks.makePause);
        return;
    }
    const bool fastForward = replay && (IsKeyDown(DIK_X) || IsButtonDown(config.bomb));
    const int steps = fastForward ? kFastForwardSteps : 1;
    for (int i = 0; i < steps; ++i) {
        const bool goOn = step();
        if (playHooks.stepEnded) playHooks.stepEnded(*this);
        // A closed play screen (a replay's ship lost its last life) runs nothing further.
        if (!goOn || closed) return;
    }
}

bool GamePanel::step() {
    currentGamePanel = this;
    ClearStartedSounds();
    if (scene->finished && !changeStage()) return false;
    UpdateInput();
    ++frame;
    ++scene->frame;
    scene->Resume();
    player->Update();
    if (closed) return false;
    enemyInfos = EnemyInfoArray();
    updateObjects();
    raiseBarrier();
    bodyPass();
    grazePass();
    pickupPass();
    playerShotPass();
    bombPass();
    deleteDead();
    if (!scene->finished) return true;
    changeScene();
    return false;
}

// The finished scene was the last of its stage, and the result screen has closed.
bool GamePanel::changeStage() {
    delete scene;
    scene = nullptr;
    boss = nullptr;
    ++stage;
    frame = 0;
    itemsCollected = 0;
    grazeCount = 0;
    pointItemValue = kPointItemValue;
    if (stage >= kStages) {
        endRun();
        return false;
    }
    // Without a stage maker the next Update returns to the title.
    if (!playHooks.makeStage) return false;
    STGScene* next = playHooks.makeStage(stage);
    if (!next) return false;
    startScene(next);
    return true;
}

void GamePanel::endRun() {
    boss = nullptr;
    if (replay) {
        returnToTitle();
        return;
    }
    push(*this, playHooks.makeEndRoll);
    CopyScenarioText(L"text/BADEND.txt", L"シナリオ/BADEND.txt");
    if (!continued) CopyScenarioText(L"text/GOODEND.txt", L"シナリオ/GOODEND.txt");
}

// A null successor: the stage is cleared; the finished scene stays until the result screen
// has closed.
void GamePanel::changeScene() {
    STGScene* next = scene->CreateNext();
    if (!next) {
        push(*this, playHooks.makeResult);
        return;
    }
    // The old script is abandoned, never unwound.
    delete scene;
    startScene(next);
}

void GamePanel::startScene(STGScene* next) {
    scene = next;
    boss = scene->isBoss ? static_cast<BossScene*>(scene) : nullptr;
    scene->gamePanel = this;
    scene->Start(scriptStack->Top());
}

void GamePanel::updateObjects() {
    updateAll(enemies);
    if (boss) boss->Move();
    updateAll(playerShots);
    updateAll(bombs);
    updateAll(enemyShots);
    updateAll(items);
    for (ObjectList<Effect>& layer : effectLayers)
        updateAll(layer);
}

void GamePanel::deleteDead() {
    deleteDeadOf(enemyShots);
    deleteDeadOf(enemies);
    deleteDeadOf(playerShots);
    deleteDeadOf(bombs);
    deleteDeadOf(items);
    for (ObjectList<Effect>& layer : effectLayers)
        deleteDeadOf(layer);
}

} // namespace Qor
