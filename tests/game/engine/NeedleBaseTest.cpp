// The spiky enemy base: its sheet cell, its body and the vanish effect of a kill by damage.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "tests/game/app/ScreenTestSupport.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/NeedleBase.h"

namespace {

using namespace PlayTesting;

// Adds an entry to the log when it is destroyed and otherwise behaves as the base does.
class Needle : public Qor::NeedleBase {
public:
    Needle(int32_t hp, int32_t cell, float x, float y) : Qor::NeedleBase(hp, cell, x, y) {}
    ~Needle() override { Log().push_back("needle"); }
};

class NeedleBaseTest : public RunTest {
protected:
    void SetUp() override {
        // Registered ahead of the base SetUp, so the sheet is known before the run or any needle
        // is made.
        Qor::ImageRegistry::GetInstance().Register(Qor::kNeedleSheetId, L"img/とげとげ.png");
        RunTest::SetUp();
    }
    // The needle goes to the run; the tests keep the pointer to act on it and never delete it.
    Needle* spawn(int32_t hp, float x = 100.0f, float y = 100.0f) {
        auto* needle = new Needle(hp, 0, x, y);
        run->AddEnemy(needle);
        return needle;
    }
};

TEST_F(NeedleBaseTest, CellsComeFromTheSpikySheetThreePerRow) {
    // The column is the cell modulo 3 and the row the cell divided by 3, times 32 each: cell 5 is
    // column 2 of row 1, at (64, 32).
    struct Case {
        int32_t cell;
        uint32_t x, y;
    } cases[] = {{0, 0, 0}, {2, 64, 0}, {4, 32, 32}, {5, 64, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Needle needle(10, c.cell, 0, 0);
        auto* div = dynamic_cast<Vesk::Game::DivImage*>(needle.image.Get());
        ASSERT_NE(div, nullptr);
        EXPECT_EQ(div->x, c.x);
        EXPECT_EQ(div->y, c.y);
        EXPECT_EQ(div->width, 32u);
        EXPECT_EQ(div->height, 32u);
        EXPECT_EQ(static_cast<Qor::Circle*>(needle.hitShape.Get())->radius, 16.0f);
    }
}

TEST_F(NeedleBaseTest, OnlyAKillByDamageLeavesAVanishEffect) {
    Needle* killed = spawn(5, 120, 130);
    Needle* alsoKilled = spawn(5);
    Needle* erasedByScript = spawn(5);
    // One step of 2 takes it from 589 to 591, off the field.
    Needle* leftTheField = spawn(5, 589, 100);
    leftTheField->offFieldRemoval = true;
    leftTheField->vx = 2;

    // Damage of 10 against 5 hit points kills at once.
    killed->Damage(10);
    alsoKilled->Damage(10);
    erasedByScript->Erase();
    leftTheField->Update();
    EXPECT_FALSE(leftTheField->alive);

    const auto& layer = run->effectLayers[3];
    // Four needles end but only the two kills leave an effect. The first in the layer belongs to
    // the first kill, at (120, 130).
    ASSERT_EQ(layer.size(), 2u);
    auto* effect = dynamic_cast<Qor::EnemyVanishEffect*>(layer.front());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->x, 120.0f);
    EXPECT_EQ(effect->y, 130.0f);
    EXPECT_EQ(effect->layer, 3);
    EXPECT_EQ(effect->vanishFrame, 0);
    const auto& sounds = ScreenTesting::Sounds();
    // Both kills ask for the sound in the same step, and it is played once.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound/vanish.wav"), 1)
        << "heard once in a step";
}

} // namespace
