/*
 * Runs an endless five-step loop that turns a six-way ring and adds aimed shots when the player is
 * close or the difficulty is HARD. Run only launches the ring shots; each one then goes by its own
 * age in Update and sends its side shots from wherever it has got to. The loop has no exit of its
 * own, and CreateNext supplies the closing scene.
 */
#include "game/bosses/boss1/Boss1_6.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/Boss1_fin.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss1_6");
constexpr int32_t kRingKind = 74;
constexpr int32_t kAimedKind = 47;
constexpr int32_t kHardAimedKind = 148;
constexpr int32_t kRightKind = 76;
constexpr int32_t kLeftKind = 66;

} // namespace

namespace Boss1_6Classes {

DivShot::DivShot(const Angle& heading, float x, float y) : SimpleShot(heading, kRingKind, x, y) {
    SetSpeed(*this, 2.5f);
}

// EASY turns right at age 20, NORMAL left at 70, HARD both, at 40 and 70.
void DivShot::Update() {
    SimpleShot::Update();
    // A shot the base update has just removed must not fire from where it ended.
    if (!alive) return;
    const int32_t d = GetDifficulty();
    if ((d == 0 && frame == 20) || (d == 2 && frame == 40)) {
        Angle right = Turned(heading, 90.0f);
        AddAngleShot(right, 2.5f, kRightKind, 0, x, y);
        PlaySound(L"sound/shot04.wav");
    }
    if (d != 0 && frame == 70) {
        Angle left = Turned(heading, -90.0f);
        AddAngleShot(left, 2.5f, kLeftKind, 0, x, y);
        PlaySound(L"sound/shot04.wav");
    }
}

} // namespace Boss1_6Classes

Boss1_6::Boss1_6(float x, float y, ImagePtr sheet, ImagePtr sky)
    : Boss1Base(kRow, x, y, std::move(sheet), std::move(sky)) {}

void Boss1_6::Run() noexcept {
    // Vulnerable in the step the move starts.
    StandardPrologue(*this);
    MoveTo(270.0f, 120.0f, 80);
    const float r = gamePanel->NextUniform();
    float base = 90.0f * r;
    bool extraShot = true;
    for (;;) {
        // Only heights are compared, so a player above the boss counts at any distance; with the
        // boss at y 120 the limit is 230.
        if (gamePanel->player->y <= y + 110.0f) {
            Angle aim = AimAtPlayer(*this);
            AddAngleShot(aim, 5.0f, kAimedKind, 0, x, y);
            PlaySound(L"sound/shot04.wav");
        }
        if (GetDifficulty() == 2) {
            if (extraShot) {
                Angle aim = AimAtPlayer(*this);
                AddAngleShot(aim, 3.0f, kHardAimedKind, 0, x, y);
            }
            extraShot = !extraShot;
        }
        ring(base);
        Wait(5);
        // Twelve passes add 61.2 degrees, 1.2 past the next spoke, so the ring drifts instead of
        // repeating.
        base += 5.1f;
    }
}

void Boss1_6::ring(float base) {
    for (int32_t k = 0; k < 6; ++k) {
        gamePanel->AddEnemyShot(new Boss1_6Classes::DivShot(Angle(60.0f * float(k) + base), x, y));
        PlaySound(L"sound/shot03.wav");
    }
}

STGScene* Boss1_6::CreateNext() {
    return Closing<Boss1_fin>();
}

} // namespace Qor
