// The staff roll over a real play screen: the ending music and its music-room flag, the hand-over
// to the filing at its last update, and its fades and credits as drawn.
#include "game/app/screens/EndRollPanel.h"

#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/RecordingImage.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/TitleBackPanel.h"

namespace {

using namespace ScreenTesting;
using GraphicsTesting::RecordingImage;
using PlayTesting::TestStage;

class EndRollPanelTest : public RunScreenTest {
protected:
    void SetUp() override {
        RunScreenTest::SetUp();
        TestStage::settings.finishAfter = 1 << 20;
    }
    void TearDown() override {
        run.Reset();
        Vesk::Game::SoundManager::GetInstance()->StopBGM();
        RunScreenTest::TearDown();
    }

    Vesk::Ptr<Qor::GamePanel> run;
};

TEST_F(EndRollPanelTest, PlaysTheEndingAndMarksItHeard) {
    Qor::LoadMusicRoomData().flag[7] = 0;
    Sounds().clear();
    auto roll = Vesk::MakePtr<Qor::EndRollPanel>(nullptr);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/覚(ED).ogg"});
    EXPECT_EQ(Qor::LoadMusicRoomData().flag[7], 1);
}

// The run's values go to the filing, which acts in the same frame: the score ranks in an empty
// score.dat, so the name entry is asked for.
TEST_F(EndRollPanelTest, HandsTheRunToTheFilingAtItsLastUpdate) {
    for (bool continued : {false, true}) {
        SCOPED_TRACE(continued ? "continued" : "live");
        SetUp();
        run = PlayTesting::NewRun(1, 2);
        App()->AddPanel(run);
        Play("3.");
        if (continued) run->Continue();
        run->score = 1234;
        const Qor::InputRecord recorded = run->GetRecordedInputs();
        EXPECT_EQ(recorded.empty(), continued);
        App()->AddPanel(Vesk::MakePtr<Qor::EndRollPanel>(run.Get()));
        Play("1199.");
        ASSERT_EQ(App()->panels.size(), 2u);
        EXPECT_EQ(run->frame, 3) << "the run stands still below the roll";
        UpdateFrame();
        ASSERT_EQ(App()->panels.size(), 2u) << "every other panel closed";
        EXPECT_NE(PanelAt<Qor::NameEntryPanel>(), nullptr);
        auto* filing = PanelAt<Qor::TitleBackPanel>(1);
        ASSERT_NE(filing, nullptr);
        EXPECT_EQ(filing->score, 1234u);
        EXPECT_EQ(filing->difficulty, 2);
        EXPECT_EQ(filing->ship, 1);
        EXPECT_EQ(filing->seed, PlayTesting::clockValue);
        EXPECT_EQ(filing->record, recorded);
        TearDown();
    }
}

class EndRollDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        roll->background = background;
        roll->sheet = sheet;
    }
    void draw(int32_t counter) {
        background->calls.clear();
        sheet->calls.clear();
        roll->counter = counter;
        Vesk::Game::Graphics2D* g = Vesk::Game::Graphics::GetInstance()->CreateGraphics2D();
        roll->Draw2D(g);
        EXPECT_EQ(g->colour, 0xFFFFFFFFu) << "white, opaque";
        delete g;
    }
    // The sheet part a call drew, its top-left corner on the screen, and the context's colour.
    struct Drawn {
        float sx, sy, x, y;
        D3DCOLOR colour;
    };
    Drawn sheetCall(size_t i) {
        const RecordingImage::Call& call = sheet->calls.at(i);
        const Vesk::Game::Vertex2D& v = call.vertices[0];
        return {v.u * 512.0f, v.v * 512.0f, v.x + 0.5f, v.y + 0.5f, call.colour};
    }

    Vesk::Ptr<RecordingImage> background = Vesk::MakePtr<RecordingImage>(800, 600);
    Vesk::Ptr<RecordingImage> sheet = Vesk::MakePtr<RecordingImage>(512, 512);
    Vesk::Ptr<Qor::EndRollPanel> roll = Vesk::MakePtr<Qor::EndRollPanel>(nullptr);
};

TEST_F(EndRollDrawTest, FadesCreditsAndTheClosingLine) {
    draw(30);
    ASSERT_EQ(background->calls.size(), 1u);
    EXPECT_EQ(background->calls[0].colour, 0xFF7F7F7Fu) << "half way out of black";
    ASSERT_EQ(sheet->calls.size(), 1u) << "the heading only";
    EXPECT_EQ(sheetCall(0).colour, 0xFF7F7F7Fu);

    draw(200); // credit 1 at rest: 120 x 32 centred at (300, 320), 48 x 22 at (500, 320)
    EXPECT_EQ(background->calls.at(0).colour, 0xFFFFFFFFu);
    ASSERT_EQ(sheet->calls.size(), 3u);
    const Drawn heading = sheetCall(0), role = sheetCall(1), name = sheetCall(2);
    EXPECT_FLOAT_EQ(heading.x, 317.0f);
    EXPECT_FLOAT_EQ(heading.y, 50.0f);
    EXPECT_FLOAT_EQ(role.sx, 8.0f);
    EXPECT_FLOAT_EQ(role.sy, 44.0f);
    EXPECT_FLOAT_EQ(role.x, 240.0f);
    EXPECT_FLOAT_EQ(role.y, 304.0f);
    EXPECT_FLOAT_EQ(name.sx, 8.0f);
    EXPECT_FLOAT_EQ(name.sy, 180.0f);
    EXPECT_FLOAT_EQ(name.x, 476.0f);
    EXPECT_FLOAT_EQ(name.y, 309.0f);
    EXPECT_EQ(role.colour, 0xFFFFFFFFu);

    draw(340); // credit 2 arriving, t = 40: alpha 127, from the left and below
    ASSERT_EQ(sheet->calls.size(), 3u);
    EXPECT_FLOAT_EQ(sheetCall(2).sy, 204.0f);
    EXPECT_EQ(sheetCall(1).colour, 0x7FFFFFFFu);
    EXPECT_LT(sheetCall(1).x, 300.0f - 60.0f);
    EXPECT_GT(sheetCall(2).x, 500.0f - 46.0f);
    EXPECT_GT(sheetCall(1).y, 320.0f - 16.0f);

    draw(1100); // the closing line, fully in
    ASSERT_EQ(sheet->calls.size(), 2u);
    const Drawn closing = sheetCall(1);
    EXPECT_FLOAT_EQ(closing.sx, 0.0f);
    EXPECT_FLOAT_EQ(closing.sy, 140.0f);
    EXPECT_FLOAT_EQ(closing.x, 193.0f);
    EXPECT_FLOAT_EQ(closing.y, 270.0f);
    EXPECT_EQ(closing.colour, 0xFFFFFFFFu);

    draw(1180); // into black: 20 frames left of 60
    EXPECT_EQ(background->calls.at(0).colour, 0xFF555555u);
    EXPECT_EQ(sheetCall(1).colour, 0xFF555555u);
}

} // namespace
