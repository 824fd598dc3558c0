// Choosing a run from the title: the difficulty and ship screens driven by recorded keys over the
// Frame's update pass, and where the two draw their words.
#include "game/app/screens/DifficultyPanel.h"

#include "tests/framework/game/graphics/RecordingImage.h"
#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "game/app/screens/PlayerPanel.h"
#include "game/app/screens/TitlePanel.h"

namespace {

using namespace ScreenTesting;
using Qor::TitlePanel;

const std::string kOk = "sound/ok.wav";
const std::string kCancel = "sound/cancel.wav";

// Frames of keys that would act on any menu, every other frame.
std::string noise(int frames) {
    // A frame without keys follows each DZX, so the next DZX is a new press that a listening menu
    // would act on. An odd count ends with the keys down: after noise(29) the same keys need a
    // released frame before they can act again.
    std::string script;
    for (int i = 0; i < frames; ++i)
        script += i % 2 ? " . " : " DZX ";
    return script;
}

// Gives the first panel of type T in the list, or null if there is none. The list keeps ownership,
// so the pointer must not be used once the panel has been removed.
template <class T> T* find() {
    for (const auto& panel : App()->panels)
        if (auto* p = dynamic_cast<T*>(panel.Get())) return p;
    return nullptr;
}

class SelectionTest : public RunScreenTest {
protected:
    // A title returned to, one frame before it reads input.
    void openTitle() {
        // Leaves the title as the only panel, whatever the previous case ended with. After the 29
        // idle frames, the script's first key falls in the thirtieth.
        App()->panels.clear();
        App()->AddPanel(Vesk::MakePtr<TitlePanel>(false));
        Play("29.");
        Sounds().clear();
    }
};

TEST_F(SelectionTest, RecordedKeysChooseARun) {
    // The difficulty cursor starts at 1 and the ship cursor at 0, with three choices on each
    // screen. In the upward case two U take the difficulty from 1 to 0 and on to 2, and one U
    // takes the ship from 0 to 2. The key that opens a screen and 28 idle frames put the next key
    // in the thirtieth frame.
    struct Case {
        const char* name;
        std::string script;
        int difficulty;             // the difficulty screen's cursor; -1: no such screen
        int ship;                   // the ship screen's cursor; -1: none
        int runShip, runDifficulty; // -1: no run
        // The title makes 1, the difficulty screen 2 and the ship screen 3. A screen that is
        // fading out still counts until it closes, and a run replaces them all, which gives 1
        // again.
        size_t panels;
        std::vector<std::string> sounds;
    } cases[] = {
        {"NORMAL, ship 0", "Z 28. R 28. R", -1, -1, 0, 1, 1, {kOk, kOk}},
        {"HARD, ship 1", "Z 28. D . R 28. D . Z", -1, -1, 1, 2, 1, {kOk, kOk}},
        {"both wrap upwards", "Z 28. U . U . R 28. U . Z", -1, -1, 2, 2, 1, {kOk, kOk}},
        {"both wrap downwards", "Z 28. D . D . R 28. D . D . D . Z", -1, -1, 0, 0, 1, {kOk, kOk}},
        {"the hidden difficulty screen reads nothing",
         "Z 28. U . U . R 28. U . D . D",
         2,
         1,
         -1,
         -1,
         3,
         {kOk, kOk}},
        {"difficulty backs out", "Z 28. X", 1, -1, -1, -1, 2, {kOk, kCancel}},
        {"and closes 30 frames later", "Z 28. X 29.", -1, -1, -1, -1, 1, {kOk, kCancel}},
        {"ship backs out", "Z 28. R 28. X", 1, 0, -1, -1, 3, {kOk, kOk, kCancel}},
        {"back out and choose again: ship 0, difficulty kept",
         "Z 28. D . R 28. D . X 29. R 28. Z",
         -1,
         -1,
         0,
         2,
         1,
         {kOk, kOk, kCancel, kOk}},
        {"X+Z on the difficulty screen: cancel only", "Z 28. XZ", 1, -1, -1, -1, 2, {kOk, kCancel}},
        {"X+Z on the ship screen: cancel only",
         "Z 28. R 28. XZ",
         1,
         0,
         -1,
         -1,
         3,
         {kOk, kOk, kCancel}},
        {"keys in every fade change nothing",
         "Z" + noise(28) + " R" + noise(28) + " X" + noise(29) + " . U",
         0,
         -1,
         -1,
         -1,
         2,
         {kOk, kOk, kCancel}},
        {"keys in the fade-in after the ship's back-out",
         "Z 28. R 28. X" + noise(29) + " R 28. Z",
         -1,
         -1,
         0,
         1,
         1,
         {kOk, kOk, kCancel, kOk}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openTitle();
        Play(c.script);
        auto* difficulty = find<TitlePanel::DifficultyPanel>();
        auto* ship = find<TitlePanel::PlayerPanel>();
        auto* run = find<Qor::GamePanel>();
        EXPECT_EQ(difficulty ? difficulty->cursor : -1, c.difficulty);
        EXPECT_EQ(ship ? ship->cursor : -1, c.ship);
        EXPECT_EQ(run ? run->ship : -1, c.runShip);
        EXPECT_EQ(run ? run->difficulty : -1, c.runDifficulty);
        EXPECT_EQ(App()->panels.size(), c.panels);
        EXPECT_EQ(Sounds(), c.sounds);
        // The covered difficulty screen stays in the list, fully faded out. That is how its cursor
        // is kept when the ship screen is cancelled.
        if (difficulty && ship && ship->fade.Active()) {
            EXPECT_EQ(difficulty->fade.counter, -Qor::ScreenFade::kFrames) << "waits under";
        }
    }
}

TEST_F(SelectionTest, TheRunIsAlone) {
    openTitle();
    Play("Z 28. D . R 28. D . Z");
    ASSERT_EQ(App()->panels.size(), 1u);
    auto* run = PanelAt<Qor::GamePanel>();
    ASSERT_NE(run, nullptr);
    auto* player = static_cast<PlayTesting::TestPlayer*>(run->player);
    EXPECT_EQ(player->ship, 1) << "the ship hook was asked for the ship first";
    EXPECT_FALSE(run->replay);
}

// The header's left edge for each counter and back flag: going forward the screens slide from
// right to left, going back from left to right; the ship screen always slides to the right.
TEST(SelectionDrawTest, SlidesTurnWithTheBackFlag) {
    // 15 is halfway in and -15 halfway out. The distances are 160 * (1 - sqrt(1/2)) = 46.86 and
    // 160 * sqrt(1/2) = 113.14, and the flag turns their sign.
    struct Case {
        int counter;
        uint8_t backFlag;
        float offset;
    } cases[] = {
        {15, 0, 46.862915f},   {15, 1, -46.862915f}, {-15, 0, -113.137085f},
        {-15, 1, 113.137085f}, {0, 0, 0.0f},         {0, 1, 0.0f},
    };
    TitlePanel::DifficultyPanel difficulty(nullptr);
    TitlePanel::PlayerPanel ship(nullptr, 0);
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.counter << " flag " << int(c.backFlag));
        auto sheet = Vesk::MakePtr<GraphicsTesting::RecordingImage>(1024, 1024);
        // Both panels draw from one sheet, so its list holds the difficulty screen's calls 0 to 3,
        // a header and three words, and then the ship screen's calls 4 to 10, a header and two
        // words for each of three ships.
        difficulty.characterSheet = sheet;
        difficulty.fade.counter = c.counter;
        difficulty.backFlag = c.backFlag;
        ship.characterSheet = sheet;
        ship.fade.counter = c.counter;
        Vesk::Game::Graphics2D* g = graphics->CreateGraphics2D();
        difficulty.Draw2D(g);
        ship.Draw2D(g);
        delete g;
        ASSERT_EQ(sheet->calls.size(), 4u + 7u);
        EXPECT_NEAR(sheet->calls[0].vertices[0].x, 225.0f + c.offset - 0.5f, 1e-3);
        EXPECT_EQ(sheet->calls[0].blend, Vesk::Game::kBlendAdditive);
        EXPECT_NEAR(sheet->calls[4].vertices[0].x, 225.0f + std::abs(c.offset) - 0.5f, 1e-3);
        // The cursor's words are highlighted only while still: the difficulty's NORMAL, both
        // words of ship 0.
        const float lift = c.counter == 0 ? 512.0f : 0.0f;
        // Highlighted words lie 512 rows lower in the sheet, so NORMAL moves from row 80 to 592.
        // Call 7 belongs to the next ship, which the cursor isn't on, and stays at row 297 for
        // every counter.
        EXPECT_NEAR(sheet->calls[2].vertices[0].v * 1024.0f, 80.0f + lift, 1e-2);
        EXPECT_NEAR(sheet->calls[5].vertices[0].v * 1024.0f, 260.0f + lift, 1e-2);
        EXPECT_NEAR(sheet->calls[6].vertices[0].v * 1024.0f, 260.0f + lift, 1e-2);
        EXPECT_NEAR(sheet->calls[7].vertices[0].v * 1024.0f, 297.0f, 1e-2);
    }
}

} // namespace
