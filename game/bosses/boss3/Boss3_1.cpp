#include "game/bosses/boss3/Boss3_1.h"

#include <algorithm>

#include "framework/game/graphics/Graphics3D.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/bosses/boss3/Boss3_2.h"
#include "game/bosses/boss3/DrawBoss3Background.h"
#include "game/engine/DetMath.h"
#include "game/engine/GamePanel.h"
#include "game/stages/DrawStage3Tunnel.h"

namespace Qor {

namespace {

constexpr const PhaseRow& kRow = PhaseRowOf("Boss3_1");
constexpr int32_t kBossTrack = 6;
constexpr int32_t kArmKind = 101;
// Volleys between two moves.
constexpr int32_t kVolleysPerMove = 20;

// The tunnel's far clip, and the backdrop just in front of it.
constexpr float kTunnelFar = 1300.0f;
constexpr float kBackdropZ = 1199.0f;
constexpr float kBackdropReach = 100000.0f;
// Frames over which the backdrop turns from black to white.
constexpr int32_t kWhitening = 120;
// How far the tube slides toward the viewer by kTunnelEnd.
constexpr int32_t kTunnelSlide = 1200;
constexpr D3DCOLOR kTransparentWhite = 0x00FFFFFFu;
// Frames over which the overlay clears, ending at kWhiteEnd.
constexpr int32_t kOverlayFade = 80;

} // namespace

Boss3_1::Boss3_1() : Boss3Base(kRow) {
    vortex = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/渦.png");
    EnterPhase(*this, kRow);
}

void Boss3_1::Run() noexcept {
    entrance();
    for (int32_t c = 0;; ++c) {
        volley();
        PlaySound(L"sound/shot03.wav");
        Wait(6);
        if (c == kVolleysPerMove) {
            SwingAcross(*this);
            c = 0;
        }
    }
}

// Hangs over the field for 170 steps, then sinks 130 pixels at 1 a step while the stage music
// fades, and starts its own music 80 steps after it stops.
void Boss3_1::entrance() {
    Wait(170);
    vy = 1.0f;
    MusicPrologue(*this);
    Wait(70);
    LoadMusicRoomData().flag[kBossTrack] = 1;
    stop();
    Wait(80);
    PlayMusic(L"sound/謳(3面ボス).ogg");
    Wait(20);
    invincible = false;
}

// Four fans of difficulty + 4 shots, 5 degrees apart and each faster than the last; the arm
// heading turns by 0, 90, 180 and 270 degrees before each fan.
void Boss3_1::volley() {
    float arm = 1.2f * float(frame);
    const int32_t n = GetDifficulty() + 4;
    for (int32_t k = 0; k < 4; ++k) {
        arm += 90.0f * float(k);
        for (int32_t i = 0; i < n; ++i) {
            Angle heading(arm + 5.0f * float(i));
            AddAngleShot(heading, 3.5f + 0.5f * float(i), kArmKind, 0, x, y);
        }
    }
}

void Boss3_1::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    const int32_t f = frame;
    if (f < kTunnelEnd) {
        drawTunnelExit(graphics);
        return;
    }
    DrawBoss3Ground(graphics);
    if (f < kWhiteEnd) {
        const int32_t alpha = std::clamp((kWhiteEnd - f) * 255 / kOverlayFade, 0, 255);
        DrawBoss3WhiteOverlay(graphics, uint8_t(alpha));
        return;
    }
    if (f < kBareEnd) return;
    const float grow = f < kBareEnd + kGrowFrames
                           ? DetMath::Sin(float(f - kBareEnd) * kPi / float(2 * kGrowFrames))
                           : 1.0f;
    DrawBoss3Circles(graphics, circle1, circle2, gamePanel->frame, grow);
}

// The stage's tube held where its scroll stood as the stage ended, sliding toward the viewer and
// dissolving into a backdrop that whitens.
void Boss3_1::drawTunnelExit(Vesk::Game::Graphics3D* graphics) {
    const int32_t f = frame;
    SetStage3TunnelCamera(graphics, kTunnelFar);
    const D3DCOLOR c = D3DCOLOR(std::min(f * 255 / kWhitening, 255));
    const float r = kBackdropReach;
    const Vesk::Game::Vertex3D backdrop[4] = {{-r, -r, kBackdropZ, 0xFFFFFFFFu, 0.0f, 0.0f},
                                              {r, -r, kBackdropZ, 0xFFFFFFFFu, 0.0f, 0.0f},
                                              {-r, r, kBackdropZ, 0xFFFFFFFFu, 0.0f, 0.0f},
                                              {r, r, kBackdropZ, 0xFFFFFFFFu, 0.0f, 0.0f}};
    DrawBoss3Fill(graphics, backdrop, 0xFF000000u | c << 16 | c << 8 | c);
    const float scroll = Stage3TunnelScroll(gamePanel->frame - f);
    const int32_t slide = f * kTunnelSlide / kTunnelEnd;
    DrawStage3Tunnel(graphics, vortex, scroll, float(slide), kTransparentWhite);
}

STGScene* Boss3_1::CreateNext() {
    return NextPhase<Boss3_2>();
}

} // namespace Qor
