// The stage-result sheet over a real play screen: the clear bonus, its count-up into the score,
// the music fade, and the number images it draws.
#include "game/app/screens/ResultPanel.h"

#include "tests/game/app/screens/RunScreenTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "framework/game/sound/SoundManager.h"
#include "game/engine/GamePanel.h"

namespace {

using namespace ScreenTesting;
using Vesk::Game::SoundManager;

// Runs the tests on a real play screen and resets the sound manager on both sides of them. The
// manager is a singleton, so music left playing or a fadeFrames left above 0 would carry over into
// the next test and upset the fade checks.
class ResultPanelTest : public PlayTesting::RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        sound()->StopBGM();
        sound()->fadeFrames = 0;
    }
    void TearDown() override {
        sound()->StopBGM();
        sound()->fadeFrames = 0;
        RunTest::TearDown();
    }
    static SoundManager* sound() { return SoundManager::GetInstance(); }
};

TEST_F(ResultPanelTest, BonusOfTheStage) {
    // The rows agree with (10000000 + 5000000 * stage + 1000 * items + pointValue * grazes / 50)
    // times 1, 1.5 or 2 for difficulty 0, 1 or 2. The worked example is 10000000 + 120000 + 120000
    // = 10240000, times 1.5 = 15360000. In the rounding row the sum 17010201 lies above 2^24,
    // where a float can't hold odd integers, so the result is 17010200 * 1.5 = 25515300.
    struct Case {
        const char* name;
        int32_t stage, items, pointValue, grazes, difficulty;
        // In the product row 100000 * 21475 = 2147500000 no longer fits an int32_t; divided by 50
        // it adds 42950000, so a wrapped product would show up here.
        int32_t bonus;
    } cases[] = {
        {"the worked example", 0, 120, 20000, 300, 1, 15360000},
        {"EASY", 0, 120, 20000, 300, 0, 10240000},
        {"HARD", 0, 120, 20000, 300, 2, 20480000},
        {"float rounding: 17 010 201 is held as 17 010 200", 1, 2000, 10001, 51, 1, 25515300},
        {"point value times grazes past 2^31 - 1", 0, 0, 100000, 21475, 0, 52950000},
        {"saturated", 2, 0, 1000000, 200000, 2, INT32_MAX},
        {"nothing taken on the first stage", 0, 0, 10000, 0, 0, 10000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->stage = c.stage;
        run->itemsCollected = c.items;
        run->pointItemValue = c.pointValue;
        run->grazeCount = c.grazes;
        run->difficulty = c.difficulty;
        EXPECT_EQ(Qor::StageClearBonus(*run), c.bonus);
        // The panel takes its bonus from the run while it is built, so the run has to be filled in
        // first.
        EXPECT_EQ(Vesk::MakePtr<Qor::ResultPanel>(run.Get())->bonus, c.bonus);
    }
}

// Updates 140 ... 179 add left / (180 - counter): a fortieth first, the rest at 179.
TEST_F(ResultPanelTest, CountsTheBonusInAndCloses) {
    struct Case {
        const char* name;
        int32_t score, hiScore;
        // Update 140 adds 10000000 / 40 = 250000. That leaves a high score of 5000000 alone, but
        // 2000000 + 250000 passes 2000000 and pulls the high score along.
        int32_t after140, hiAfter140, after179, hiAfter179;
    } cases[] = {
        {"the high score follows once passed", 0, 5000000, 250000, 5000000, 10000000, 10000000},
        {"the high score follows at once", 2000000, 2000000, 2250000, 2250000, 12000000, 12000000},
        {"near 2^31 - 1 the score stops there", INT32_MAX - 100, INT32_MAX - 100, INT32_MAX,
         INT32_MAX, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Vesk::MakePtr<Qor::ResultPanel>(run.Get());
        // Replaces the bonus worked out at construction, so the steps don't depend on the run's
        // items or grazes.
        result->bonus = 10000000;
        run->score = c.score;
        run->hiScore = c.hiScore;
        for (int i = 0; i < 139; ++i)
            result->Update();
        EXPECT_EQ(run->score, c.score) << "nothing before 140";
        result->Update();
        EXPECT_EQ(run->score, c.after140);
        EXPECT_EQ(run->hiScore, c.hiAfter140);
        // The share leaves the bonus even when the score is pinned at INT32_MAX, so the bonus
        // still runs out at 179.
        EXPECT_EQ(result->bonus, 10000000 - 250000);
        for (int i = 141; i <= 179; ++i)
            result->Update();
        EXPECT_EQ(run->score, c.after179);
        EXPECT_EQ(run->hiScore, c.hiAfter179);
        EXPECT_EQ(result->bonus, 0);
        // The total stands still for the 40 updates 180 to 219, and the next one closes the panel.
        for (int i = 180; i < 220; ++i)
            result->Update();
        EXPECT_EQ(run->score, c.after179);
        EXPECT_FALSE(result->closed) << "open at 219";
        result->Update();
        EXPECT_TRUE(result->closed) << "closed at 220";
    }
}

TEST_F(ResultPanelTest, FadesOnlyPlayingMusic) {
    // The panel is a temporary and gone after this statement; a fade it asked for would remain in
    // the sound manager.
    Vesk::MakePtr<Qor::ResultPanel>(run.Get());
    EXPECT_EQ(sound()->fadeFrames, 0) << "no music";
    Qor::PlayMusic(L"sound/始(1面道中).ogg");
    ASSERT_EQ(sound()->bgm.GetState(), Vesk::Game::SoundPlayer::State::Playing);
    Vesk::MakePtr<Qor::ResultPanel>(run.Get());
    EXPECT_EQ(sound()->fadeFrames, SoundManager::kFadeFrames);
}

// Each cell's source x on the digits sheet and its offset in the image.
TEST_F(ResultPanelTest, NumberImages) {
    // Digits 1 to 9 are cut from x = 1 + 11 * (digit - 1) and 0 follows the 9 at 100, so 7 comes
    // from 67. A negative number is drawn as a single 0.
    struct Case {
        int n;
        std::vector<uint32_t> sourceX;
    } cases[] = {
        {0, {100}},
        {7, {67}},
        {10, {1, 100}},
        {1234567, {1, 12, 23, 34, 45, 56, 67}},
        {99999999, {89, 89, 89, 89, 89, 89, 89, 89}},
        {-5, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Vesk::Ptr<Vesk::Game::Image> image = Qor::MakeResultNumberImage(c.n);
        auto* plural = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
        ASSERT_NE(plural, nullptr);
        EXPECT_EQ(plural->GetWidth(), 11 * c.sourceX.size());
        EXPECT_EQ(plural->GetHeight(), 32u);
        // Must hold before the members are indexed below.
        ASSERT_EQ(plural->members.Count(), c.sourceX.size());
        for (size_t i = 0; i < c.sourceX.size(); ++i) {
            auto* cell = dynamic_cast<Vesk::Game::DivImage*>(plural->members[i].image.Get());
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->x, c.sourceX[i]) << "cell " << i;
            EXPECT_EQ(cell->y, 0u);
            EXPECT_EQ(cell->width, 11u);
            EXPECT_EQ(cell->height, 32u);
            EXPECT_EQ(plural->members[i].x, 11 * i) << "cell " << i;
            EXPECT_EQ(plural->members[i].y, 0);
        }
    }
}

} // namespace
