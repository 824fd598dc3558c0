/*
 * Takes over the music, opens the boss to hits, then fires two rings every five steps for as long
 * as the phase lasts. One swing angle drives both: it is added to the first ring's heading and
 * taken from the second's, so they turn against each other.
 */
#include "game/bosses/boss2/Boss2_1.h"

#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/boss2/Boss2_2.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss2_1");
constexpr int32_t kBossTrack = 4;
constexpr int32_t kRingCount[] = {6, 10, 20};
constexpr int32_t kBulletKind = 150;

} // namespace

Boss2_1::Boss2_1() : Boss2Base(kRow) {}

void Boss2_1::Run() noexcept {
    MusicPrologue(*this);
    PlayMusic(L"sound/惑(2面ボス).ogg");
    LoadMusicRoomData().flag[kBossTrack] = 1;
    invincible = false;
    stop();
    const float r = gamePanel->NextUniform();
    Angle a0(360.0f * r);
    Angle sixty(60.0f);
    const Angle b = a0 + sixty;
    for (;;) {
        for (int32_t k = 0; k < 160; ++k) {
            // From 240 down to -240 and back over one pass.
            Angle swing(2.25f * float(k));
            // At k = 40 this is 0, and on EASY the two rings of six then share their headings, 60
            // degrees being their own spacing.
            Angle d(240.0f * swing.GetCos());
            const int32_t n = kRingCount[GetDifficulty()];
            ring(a0 + d, n, kBulletKind);
            Angle second = b;
            second -= d;
            ring(second, n, kBulletKind);
            PlaySound(L"sound/shot03.wav");
            Wait(5);
        }
    }
}

STGScene* Boss2_1::CreateNext() {
    return NextPhase<Boss2_2>();
}

} // namespace Qor
