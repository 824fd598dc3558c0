/*
 * Alternates aimed lines and a full ring in a cycle of 170 steps, once the opening prologue has
 * returned. Each volley is fired whole within one step, as the two helpers never wait. Drawing
 * runs beside this on the frame counter alone: the eye is stretched open at first, then left to
 * the base class.
 */
#include "game/bosses/midboss1/BossH1_1.h"

#include "framework/game/graphics/Graphics2D.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/midboss1/BossH1_2.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("BossH1_1");
constexpr int32_t kOpeningFrames = 50;
// Indexed by difficulty, 0 to 2; the shots stand 15, 12 or 9 degrees apart.
constexpr int32_t kRingCount[] = {24, 30, 40};

// d + 2 lines of eight, each a little further clockwise, from 3 degrees left of the player.
void aimedLines(BossScene& boss) {
    const int32_t d = boss.GetDifficulty();
    for (int32_t i = 0; i < d + 2; ++i) {
        for (int32_t j = 0; j < 8; ++j) {
            Angle aim = AimAtPlayer(boss);
            // With d = 0 the lines lie at -3 and 0 degrees, with d = 2 at -3, -1.5, 0 and 1.5; +3
            // is not reached. The speeds in a line run from 1.3 to 4.8, which draws it out in
            // flight.
            Angle offset(-3.0f + 6.0f * float(i) / float(d + 2));
            Angle heading = aim + offset;
            boss.AddAngleShot(heading, 1.3f + 0.5f * float(j), 32, 12, boss.x, boss.y);
        }
        PlaySound(L"sound/shot01.wav");
    }
}

void ring(BossScene& boss) {
    const float u = boss.gamePanel->NextUniform();
    // Drawn once a ring, so the five speeds share their headings and the shots follow each other
    // in spokes.
    const float r = 45.0f * u;
    const int32_t n = kRingCount[boss.GetDifficulty()];
    for (int32_t k = 0; k < n; ++k) {
        Angle heading(360.0f * float(k) / float(n) + r);
        boss.AddAngleShot(heading, 1.2f, 37, 12, boss.x, boss.y);
        boss.AddAngleShot(heading, 1.5f, 23, 12, boss.x, boss.y);
        boss.AddAngleShot(heading, 1.8f, 37, 12, boss.x, boss.y);
        boss.AddAngleShot(heading, 2.1f, 23, 12, boss.x, boss.y);
        boss.AddAngleShot(heading, 2.4f, 37, 12, boss.x, boss.y);
    }
}

} // namespace

BossH1_1::BossH1_1() : BossH1Base(kRow) {}

void BossH1_1::Run() noexcept {
    EyeOpeningPrologue(*this, 30.0f);
    for (;;) {
        aimedLines(*this);
        Wait(70);
        ring(*this);
        PlaySound(L"sound/shot07.wav");
        Wait(100);
    }
}

void BossH1_1::DrawBoss(Vesk::Game::Graphics2D* graphics) {
    if (frame >= kOpeningFrames) {
        BossH1Base::DrawBoss(graphics);
        return;
    }
    if (!sheet) return;
    Angle aim = AimAtPlayer(*this);
    const float c = aim.GetCos();
    const float s = aim.GetSin();
    // Half the drawn width: 16 at frame 25 and 32 at frame 50, where it meets the base class's
    // full cell without a jump. The 0.02 is one over kOpeningFrames, so the two must change
    // together.
    const float w = float(frame) * 32.0f * 0.02f;
    const float pupilX = x + kLook * c * float(frame) * 0.02f;
    const float pupilY = y + kLook * s;
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    sheet->DrawPartStretched(accepter, 0, 0, kCell, kCell, x - w, y - 32.0f, x + w, y + 32.0f);
    sheet->DrawPartStretched(accepter, 0, kPupilY, kCell, kCell, pupilX - w, pupilY - 32.0f,
                             pupilX + w, pupilY + 32.0f);
}

STGScene* BossH1_1::CreateNext() {
    return NextPhase<BossH1_2>();
}

} // namespace Qor
