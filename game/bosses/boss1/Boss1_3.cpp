/*
 * Builds its pattern from three generations of shots, of which the script fires only the first.
 * One DivShot1 becomes 22 DivShot2, and these become up to 44 plain bullets. Each parent hands its
 * position and heading on to its children and then erases itself, so the script keeps no track of
 * them.
 */
#include "game/bosses/boss1/Boss1_3.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss1/Boss1_4.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_3");
constexpr int32_t kFanKind = 65;
constexpr int32_t kBurstKind = 64;
constexpr int32_t kSplitKind = 100;

} // namespace

namespace Boss1_3Classes {

DivShot1::DivShot1(const Angle& heading, float x, float y) : SimpleShot(heading, kFanKind, x, y) {
    SetSpeed(*this, 2.0f);
}

void DivShot1::Update() {
    SimpleShot::Update();
    // Tested for equality, so the burst happens once; a shot that died earlier leaves no children.
    if (!alive || frame != 20) return;
    for (int32_t j = 0; j <= 10; ++j) {
        // j = 0 gives 3 degrees and j = 10 gives 63. The two innermost bullets are 6 degrees apart
        // like the rest, which leaves the old heading itself free.
        const float spread = 3.0f + 6.0f * float(j);
        gamePanel->AddEnemyShot(new DivShot2(Turned(heading, spread), x, y));
        gamePanel->AddEnemyShot(new DivShot2(Turned(heading, -spread), x, y));
        PlaySound(L"sound/shot03.wav");
    }
    Erase();
}

DivShot2::DivShot2(const Angle& heading, float x, float y) : SimpleShot(heading, kBurstKind, x, y) {
    SetSpeed(*this, 2.5f);
}

void DivShot2::Update() {
    SimpleShot::Update();
    if (!alive || frame != 40) return;
    Angle right = Turned(heading, 45.0f);
    AddAngleShot(right, 1.8f, kSplitKind, 0, x, y);
    Angle left = Turned(heading, -45.0f);
    AddAngleShot(left, 1.8f, kSplitKind, 0, x, y);
    PlaySound(L"sound/shot03.wav");
    Erase();
}

} // namespace Boss1_3Classes

Boss1_3::Boss1_3(float x, float y, ImagePtr sheet, ImagePtr sky)
    : Boss1Base(kRow, x, y, std::move(sheet), std::move(sky)) {}

void Boss1_3::Run() noexcept {
    StandardPrologue(*this, kRow.reward, RewardAt::SecondClear);
    for (;;) {
        const int32_t d = GetDifficulty();
        for (int32_t k = 0; k <= d; ++k) {
            // Centres the fan on the player: 0 for difficulty 0, -30 and 30 for 1, and -60, 0 and
            // 60 for 2.
            const float offset = -30.0f * float(d) + 60.0f * float(k);
            gamePanel->AddEnemyShot(
                new Boss1_3Classes::DivShot1(Turned(AimAtPlayer(*this), offset), x, y));
            PlaySound(L"sound/shot02.wav");
        }
        // As long as a DivShot1 takes to burst, so the boss moves off at about that time.
        Wait(20);
        MoveRandomly(*this);
        Wait(60);
        stop();
    }
}

STGScene* Boss1_3::CreateNext() {
    return NextPhase<Boss1_4>();
}

} // namespace Qor
