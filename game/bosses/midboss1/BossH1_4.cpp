/*
 * A cycle fires a ring of Chn pairs, then two fan volleys that share one random offset. Run's loop
 * has no exit, so the phase has to be ended from outside it. The two Chn of a pair start on one
 * heading and overlap until age 50, when turnMode sends them opposite ways.
 */
#include "game/bosses/midboss1/BossH1_4.h"

#include "game/app/data/SoundHelpers.h"
#include "game/bosses/BossH1_fin.h"
#include "game/engine/GamePanel.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("BossH1_4");
constexpr int32_t kPairCount[] = {36, 40, 50};
constexpr int32_t kFanCount[] = {12, 16, 20};
constexpr int32_t kTurnAge = 50;

void pairRing(BossScene& boss) {
    const int32_t n = kPairCount[boss.GetDifficulty()];
    for (int32_t k = 0; k < n; ++k) {
        const Angle heading(360.0f * float(k) / float(n));
        boss.gamePanel->AddEnemyShot(new BossH1_4Classes::Chn(heading, boss.x, boss.y, 1));
        boss.gamePanel->AddEnemyShot(new BossH1_4Classes::Chn(heading, boss.x, boss.y, 0));
    }
    PlaySound(L"sound/shot01.wav");
}

// m fans of five shots 2 degrees apart, turned by r plus turn degrees.
void fans(BossScene& boss, float r, float turn) {
    const int32_t m = kFanCount[boss.GetDifficulty()];
    for (int32_t i = 0; i < m; ++i) {
        for (int32_t j = 0; j < 5; ++j) {
            // The five shots sit at 0, 2, 4, 6 and 8 degrees from the fan's base, to one side of
            // it rather than centred.
            Angle heading(360.0f * float(i) / float(m) + r + 2.0f * float(j) + turn);
            boss.AddAngleShot(heading, 1.7f, 42, 10, boss.x, boss.y);
        }
    }
    PlaySound(L"sound/shot03.wav");
}

} // namespace

BossH1_4::BossH1_4(float x, float y, ImagePtr eye, ImagePtr sky)
    : BossH1Base(kRow, x, y, std::move(eye), std::move(sky)) {}

void BossH1_4::Run() noexcept {
    StandardPrologue(*this);
    for (;;) {
        pairRing(*this);
        const float u = gamePanel->NextUniform();
        // One draw serves both volleys, which keeps the second exactly 15 degrees from the first.
        // With 12 fans, 30 degrees apart, that lands it midway between them; with 20 fans, 18
        // degrees apart, it falls 3 degrees short of the next fan.
        const float r = 45.0f * u;
        fans(*this, r, 0.0f);
        Wait(30);
        fans(*this, r, 15.0f);
        Wait(40);
    }
}

STGScene* BossH1_4::CreateNext() {
    return Closing<BossH1_fin>();
}

namespace BossH1_4Classes {

Chn::Chn(Angle heading, float x, float y, int32_t turnMode)
    : SimpleShot(heading, 162, x, y), travel(heading), turnMode(turnMode) {
    vx = 2.4f * travel.GetCos();
    vy = 2.4f * travel.GetSin();
}

void Chn::Update() {
    Shot::Update();
    // The test is for equality so that the turn happens once; a test for later ages would turn the
    // bullet again in each following step.
    if (!alive || frame != kTurnAge) return;
    Angle turn(60.0f);
    if (turnMode == 1)
        travel = travel + turn;
    else
        travel -= turn;
    vx = 1.4f * travel.GetCos();
    vy = 1.4f * travel.GetSin();
}

void Chn::AddToHash(StateHash& hash) const {
    SimpleShot::AddToHash(hash);
    // Both fields decide where the bullet goes at age 50, so they join the state hash.
    hash.AddAngle("travel", travel);
    hash.Add("turn mode", turnMode);
}

} // namespace BossH1_4Classes

} // namespace Qor
