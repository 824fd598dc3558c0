// The play screen: the whole state of one run, from the first step of stage 1 to the ending or
// the last quit, with the lists of every play-field object and the spawn operations.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <random>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/NormalStaticAllocator.h"
#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/saves/InputRecord.h"
#include "game/app/saves/ReplayData.h"
#include "game/engine/Effect.h"
#include "game/engine/Enemy.h"
#include "game/engine/ScriptStack.h"

namespace Qor {

class BossScene;
class Bomb;
class Item;
class PShot;
class Player;
class STGScene;
class Shot;

// Appending is the only insertion, so a pass over a list reaches what is appended during it;
// only the deletion pass unlinks.
template <class T> using ObjectList = std::list<T*, Vesk::AllocatorForSTL<T*>>;

class GamePanel : public Vesk::Game::Panel {
public:
    using EnemyInfoArray = Vesk::Array<Vesk::Ptr<EnemyInfo, 0>, 0>;

    static constexpr int32_t kStages = 3;
    static constexpr int32_t kPointItemValue = 10000;

    // A live run, seeded from the clock. A difficulty or ship outside 0..2 gives a run without
    // a scene, which returns to the title at its first update.
    GamePanel(int32_t ship, int32_t difficulty);
    // Playback of a replay: difficulty, ship and seed come from the record; an unusable record
    // gives a run without a scene.
    explicit GamePanel(Vesk::Ptr<ReplayData> record);
    // Deletes every object without erasing it, then the scene (its script is never unwound).
    ~GamePanel();

    // One step per frame while on top, four in a fast-forwarded replay; Escape or the pad's
    // pause button pushes the pause screen instead.
    void Update() override;
    // The scene's scenery inside the play field.
    void Draw3D(Vesk::Game::Graphics3D* graphics) override;
    // The play field's sprites clipped to it, layer by layer, then the HUD and effect layer 7
    // over the whole screen. Changes no simulation state.
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;
    // value in the HUD's digits, 21 pixels high; a group mark before every third digit from the
    // right when asked. A negative value shows as 0.
    Vesk::Ptr<Vesk::Game::Image> MakeNumberImage(int32_t value, bool separators);

    // The game-over screen's continue: lives and bombs restored, the stage's counters and the
    // score reset, recording stopped.
    void Continue();
    // Empty in live play.
    Vesk::Ptr<ReplayData> GetReplay() const;
    // Emptied first once the run was continued: a continued run files no input.
    InputRecord& GetRecordedInputs();

    // The play screen owns what it is handed; a null pointer is ignored.
    void AddEnemyShot(Shot* shot);
    void AddEnemy(Enemy* enemy);
    // Into the list of the effect's layer (0..7).
    void AddEffect(Effect* effect);
    void AddItem(Item* item);
    void AddPlayerShot(PShot* shot);
    void AddBomb(Bomb* bomb);
    // Erases the cancellable enemy shots (all: every shot and every layer-5 effect), each
    // leaving a kind-8 item when toItems is set.
    void ClearEnemyShots(bool toItems, bool all);
    // Every cancellable shot strictly inside the circle becomes a kind-7 item.
    void ShotsToItemsInCircle(float x, float y, float r);
    // One record per listed enemy, in list order, rebuilt on every call; kept in enemyInfos.
    EnemyInfoArray GetEnemyInfos();

    // The next output of rng times 2^-32: the one random draw of the run. A forced value, when
    // one is queued, replaces the value of the output, which is still drawn.
    float NextUniform();
    // Every addition to score: saturated at 2^31 - 1, and hiScore follows.
    void AddScore(int64_t points);
    // This step's input word.
    void UpdateInput();

    // Steps since the current stage began.
    int32_t frame = 0;
    int32_t stage = 0;
    int32_t difficulty;
    int32_t ship;
    bool replay = false;
    Vesk::Ptr<ReplayData> replayData;
    std::mt19937 rng;
    // Draws taken from rng, for the state hash.
    uint64_t uniformDraws = 0;
    // Values the next draws give, front first; filled by tests only.
    std::deque<float> forcedDraws;
    uint32_t seed = 0;
    bool continued = false;
    InputRecord inputRecord;
    int32_t hiScore = 0;
    int32_t score = 0;
    int32_t grazeCount = 0;
    int32_t dreamGauge = 0;
    int32_t itemsCollected = 0;
    int32_t pointItemValue = kPointItemValue;
    InputWord prevInput = 0;
    InputWord curInput = 0;
    // Owned; from the plain heap.
    STGScene* scene = nullptr;
    std::optional<ScriptStack> scriptStack;
    // The scene while it is a boss phase; not owned.
    BossScene* boss = nullptr;
    ObjectList<Shot> enemyShots;
    ObjectList<Enemy> enemies;
    ObjectList<PShot> playerShots;
    ObjectList<Bomb> bombs;
    ObjectList<Item> items;
    Player* player = nullptr;
    ObjectList<Effect> effectLayers[kEffectLayers];
    Vesk::Ptr<Vesk::Game::Image> frameImage;
    Vesk::Ptr<Vesk::Game::Image> gaugeFrameImage;
    Vesk::Ptr<Vesk::Game::Image> gaugeBarImage;
    Vesk::Ptr<Vesk::Game::Image> lifeMarkerImage;
    Vesk::Ptr<Vesk::Game::Image> bombMarkerImage;
    Vesk::Ptr<Vesk::Game::Image> frameLetterImage;
    Vesk::Ptr<Vesk::Game::Image> frameDigitImage;
    // The array last built by GetEnemyInfos; released at the start of every step.
    EnemyInfoArray enemyInfos;

private:
    // Construction after the selection is known; recordedSeed is empty in live play.
    void build(std::optional<uint32_t> recordedSeed);
    bool playableSelection() const;
    void loadHudImages();
    int32_t readHiScore() const;

    // The simulation step; false when it changed the scene or ended the run, so the frame
    // runs no further step.
    bool step();
    // The next stage's first scene, or the end of the run after the last.
    bool changeStage();
    void endRun();
    void changeScene();
    void startScene(STGScene* next);
    void updateObjects();
    void deleteDead();

    void drawField(Vesk::Game::Graphics2D* graphics);
    void drawHud(Vesk::Game::Graphics2D* graphics);

    // The collision and pick-up passes, in the step's order.
    void raiseBarrier();
    void bodyPass();
    void grazePass();
    void pickupPass();
    void takeItem(int32_t kind, bool& pointItemTaken);
    void playerShotPass();
    void bombPass();
};

} // namespace Qor

// The play screen's block comes from the plain heap.
template <> struct Vesk::CounterAllocator<Qor::GamePanel, 0> {
    using Type = Vesk::NormalStaticAllocator;
};
