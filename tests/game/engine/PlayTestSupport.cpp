/*
 * Swaps the game's play hooks for small test objects and drives panels by hand, so a test decides
 * what a run contains and can check the order of events. The hooks build the stage, ship and
 * screens, and the objects write to one shared list, largely from their destructors, which makes
 * deletion order testable. The hooks, that list, the stage settings, the step callbacks and the
 * clock value are global, so they are reset before a run is built through them.
 */
#include "PlayTestSupport.h"

#include <filesystem>
#include <sstream>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/PlayHooks.h"

namespace PlayTesting {

namespace {

// The variable exists for its initializer, which registers the environment before the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ScreenTesting::ScreenEnvironment());

Qor::STGScene* makeStage(int stage) {
    return new TestStage(stage);
}

Qor::Player* makeShip(int ship) {
    return new TestPlayer(ship);
}

uint32_t readClock() {
    return clockValue;
}

template <const char* Name> Vesk::Ptr<Vesk::Game::Panel> makeScreen(Qor::GamePanel&) {
    return Vesk::MakePtr<TestScreen>(Name);
}

constexpr char kPause[] = "pause";
constexpr char kResult[] = "result";
constexpr char kEndRoll[] = "end roll";
constexpr char kGameOver[] = "game over";

Vesk::Ptr<Vesk::Game::Panel> makeTitle() {
    return Vesk::MakePtr<TestScreen>("title");
}

void log(const std::string& text) {
    Log().push_back(text);
}

// Walks the live list, so a callback must not add to it or clear it: either could invalidate the
// loop's iterators.
void runStepCallbacks(Qor::GamePanel& game) {
    for (const auto& callback : StepCallbacks())
        callback(game);
}

Vesk::Ptr<Qor::Shape, 0> circleOrNone(float radius) {
    return radius > 0.0f ? Vesk::MakePtr<Qor::Circle>(radius) : Vesk::Ptr<Qor::Shape, 0>();
}

} // namespace

std::vector<std::string>& Log() {
    static std::vector<std::string> entries;
    return entries;
}

uint32_t clockValue = 0;

TestStage::Settings TestStage::settings;

TestStage::~TestStage() {
    log("scene");
}

// The setting is read again on each pass, so spawn can move the end. With finishAfter 2 it logs,
// spawns and waits twice, then calls Finish; with 0 it finishes without logging a step.
void TestStage::Run() noexcept {
    for (int32_t i = 0; i < settings.finishAfter; ++i) {
        log("stage " + std::to_string(stage) + " step " + std::to_string(frame));
        if (settings.spawn) settings.spawn(*this);
        Wait(1);
    }
    Finish();
}

Qor::STGScene* TestStage::CreateNext() {
    return settings.next ? settings.next() : nullptr;
}

TestPlayer::~TestPlayer() {
    log("player");
}

void TestPlayer::Update() {
    Qor::Player::Update();
    if (onUpdate) onUpdate(*this);
}

void TestPlayer::Bomb() {
    ++bombCalls;
    invincibleTimer = 120;
    bombTimer = 100;
    gamePanel->ClearEnemyShots(true, false);
}

TestBoss::TestBoss(int32_t hp, float radius, float x, float y,
                   std::function<void(TestBoss&)> script, Qor::STGScene* (*next)())
    : Qor::BossScene(hp, circleOrNone(radius), x, y), script(std::move(script)), next(next) {}

TestBoss::~TestBoss() {
    log("boss");
}

// The end of the script does not end the phase: the loop goes on yielding and Run does not return.
void TestBoss::Run() noexcept {
    if (script) script(*this);
    for (;;)
        Yield();
}

Qor::STGScene* TestBoss::CreateNext() {
    return next ? next() : nullptr;
}

void TestBoss::Move() {
    log("boss move");
    Qor::BossScene::Move();
}

TestClosing::~TestClosing() {
    log("closing");
}

// Makes a circle even for radius 0, unlike the objects that use circleOrNone; a shapeless enemy
// needs SetShape afterwards.
TestEnemy::TestEnemy(std::string tag, int32_t hp, float x, float y, float radius)
    : Qor::Enemy(hp, Vesk::MakePtr<Qor::Circle>(radius), x, y), tag(std::move(tag)) {}
TestEnemy::~TestEnemy() {
    log(tag);
}

TestShot::TestShot(std::string tag, float x, float y, bool uncancellable, float radius)
    : Qor::Shot(circleOrNone(radius), x, y), tag(std::move(tag)) {
    this->uncancellable = uncancellable;
}
TestShot::~TestShot() {
    log(tag);
}

TestPShot::TestPShot(std::string tag, float x, float y, int32_t power, float radius)
    : Qor::PShot(power, circleOrNone(radius), x, y), tag(std::move(tag)) {}
TestPShot::~TestPShot() {
    log(tag);
}

TestBomb::TestBomb(std::string tag, float x, float y, int32_t power, float radius)
    : Qor::Bomb(circleOrNone(radius), x, y), tag(std::move(tag)) {
    this->power = power;
}
TestBomb::~TestBomb() {
    log(tag);
}

TestItem::TestItem(std::string tag, float x, float y, int32_t kind, float radius)
    : Qor::Item(x, y, 0.0f, 0.0f, kind), tag(std::move(tag)) {
    SetShape(circleOrNone(radius));
}
TestItem::~TestItem() {
    log(tag);
}

TestEffect::TestEffect(std::string tag, int32_t layer, float x, float y, Qor::Shot* owned)
    : Qor::Effect(x, y, layer), tag(std::move(tag)), owned(owned) {}
// The tag is logged before the owned shot goes, so the log shows the effect first. Nothing else
// may delete that shot.
TestEffect::~TestEffect() {
    log(tag);
    delete owned;
}

void InstallHooks() {
    Qor::playHooks = Qor::PlayHooks{
        .makeStage = makeStage,
        .makeShip = makeShip,
        .readClock = readClock,
        .makePause = makeScreen<kPause>,
        .makeResult = makeScreen<kResult>,
        .makeEndRoll = makeScreen<kEndRoll>,
        .makeGameOver = makeScreen<kGameOver>,
        .makeTitle = makeTitle,
        .stepEnded = runStepCallbacks,
    };
    TestStage::settings = TestStage::Settings();
    StepCallbacks().clear();
}

std::vector<std::function<void(Qor::GamePanel&)>>& StepCallbacks() {
    static std::vector<std::function<void(Qor::GamePanel&)>> callbacks;
    return callbacks;
}

// Takes ownership of scene, which must be neither null nor the current one, since the old scene is
// deleted first. The cast relies on isBoss being set just for BossScene objects. The run's
// pointers are in place before Start, so the script can use them.
void UseScene(Qor::GamePanel& game, Qor::STGScene* scene) {
    delete game.scene;
    game.scene = scene;
    game.boss = scene->isBoss ? static_cast<Qor::BossScene*>(scene) : nullptr;
    scene->gamePanel = &game;
    scene->Start(game.scriptStack->Top());
}

// Logs with the lines x, y and x, z give "y | z". A log that ends early counts as different there,
// but a final newline in just one of them does not.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream inA(a);
    std::istringstream inB(b);
    std::string lineA;
    std::string lineB;
    while (true) {
        const bool gotA = bool(std::getline(inA, lineA));
        const bool gotB = bool(std::getline(inB, lineB));
        if (!gotA && !gotB) return "";
        if (!gotA || !gotB || lineA != lineB) return lineA + " | " + lineB;
    }
}

void RunFrame(const std::vector<int>& keys) {
    ScreenTesting::HoldKeys(keys);
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    for (auto it = frame->panels.begin(); it != frame->panels.end(); ++it)
        (*it)->Update();
    // Closed panels leave after the pass, not during it, so the iterator above stays valid when a
    // panel closes itself.
    frame->panels.remove_if([](const Vesk::Ptr<Vesk::Game::Panel>& p) { return p->closed != 0; });
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    Vesk::Game::Graphics2D* g2 = graphics->CreateGraphics2D();
    Vesk::Game::Graphics3D* g3 = graphics->CreateGraphics3D();
    for (auto it = frame->panels.begin(); it != frame->panels.end(); ++it) {
        Vesk::Ptr<Vesk::Game::Panel> panel = *it;
        if (panel->draws3D) panel->Draw3D(g3);
        panel->Draw2D(g2);
    }
    delete g2;
    delete g3;
}

// The first value covers the coming step, the callback the later ones. The callback compares
// addresses first, so other runs keep their own timers, and it stays installed until the list is
// cleared.
void Untouchable(Qor::GamePanel& game) {
    constexpr int32_t kHeld = 10000;
    game.player->invincibleTimer = kHeld;
    StepCallbacks().push_back([run = &game](Qor::GamePanel& stepped) {
        if (&stepped == run && stepped.player) stepped.player->invincibleTimer = kHeld;
    });
}

Vesk::Ptr<Qor::GamePanel> NewRun(int32_t ship, int32_t difficulty) {
    return Vesk::MakePtr<Qor::GamePanel>(ship, difficulty);
}

void PlayTest::SetUp() {
    InstallHooks();
    clockValue = 12345;
    Log().clear();
    ScreenTesting::Sounds().clear();
    Qor::ClearStartedSounds();
    std::filesystem::remove_all("score.dat");
    ScreenTesting::ReleaseInput();
}

// Panels go first, as they may hold a run; the pointer to the current run is cleared after them.
void PlayTest::TearDown() {
    Vesk::Game::Frame::GetInstance()->panels.clear();
    std::filesystem::remove_all("score.dat");
    Qor::currentGamePanel = nullptr;
}

// The base comes first: the run's stage and ship are made by the hooks it installs.
void RunTest::SetUp() {
    PlayTest::SetUp();
    run = NewRun(0, 0);
}

void RunTest::TearDown() {
    run.Reset();
    PlayTest::TearDown();
}

} // namespace PlayTesting
