#include "PlayTestSupport.h"

#include <filesystem>

#include "framework/game/Frame.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/PlayHooks.h"

namespace PlayTesting {

namespace {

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

void TestPlayer::Bomb() {
    log("bomb pressed");
}

TestEnemy::TestEnemy(std::string tag, int32_t hp, float x, float y, float radius)
    : Qor::Enemy(hp, Vesk::MakePtr<Qor::Circle>(radius), x, y), tag(std::move(tag)) {}
TestEnemy::~TestEnemy() {
    log(tag);
}

TestShot::TestShot(std::string tag, float x, float y, bool uncancellable)
    : Qor::Shot(Vesk::MakePtr<Qor::Circle>(3.0f), x, y), tag(std::move(tag)) {
    this->uncancellable = uncancellable;
}
TestShot::~TestShot() {
    log(tag);
}

TestPShot::TestPShot(std::string tag, float x, float y)
    : Qor::PShot(1, Vesk::MakePtr<Qor::Circle>(15.0f), x, y), tag(std::move(tag)) {}
TestPShot::~TestPShot() {
    log(tag);
}

TestBomb::TestBomb(std::string tag, float x, float y)
    : Qor::Bomb(Vesk::MakePtr<Qor::Circle>(100.0f), x, y), tag(std::move(tag)) {}
TestBomb::~TestBomb() {
    log(tag);
}

TestItem::TestItem(std::string tag, float x, float y, int32_t kind)
    : Qor::Item(x, y, 0.0f, 0.0f, kind), tag(std::move(tag)) {}
TestItem::~TestItem() {
    log(tag);
}

TestEffect::TestEffect(std::string tag, int32_t layer, float x, float y, Qor::Shot* owned)
    : Qor::Effect(x, y, layer), tag(std::move(tag)), owned(owned) {}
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
    };
    TestStage::settings = TestStage::Settings();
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

void PlayTest::TearDown() {
    Vesk::Game::Frame::GetInstance()->panels.clear();
    std::filesystem::remove_all("score.dat");
    Qor::currentGamePanel = nullptr;
}

void RunTest::SetUp() {
    PlayTest::SetUp();
    run = NewRun(0, 0);
}

void RunTest::TearDown() {
    run.Reset();
    PlayTest::TearDown();
}

} // namespace PlayTesting
