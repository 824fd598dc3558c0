/*
 * Runs the title from one countdown and one fade. While startDelay is above 0 Draw2D shows the
 * waving logo strip; at 0 the lights are spawned and the still logo is drawn over them. Each
 * Update advances the countdown, the fade and the lights, and reads the menu only once the fade is
 * active. Choosing an entry pushes a child panel and sends the fade out, and the child's OnBack
 * call brings it in again.
 */
#include "game/app/screens/TitlePanel.h"

#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/FileImage.h"
#include "game/app/screens/ConfigPanel.h"
#include "game/app/screens/DifficultyPanel.h"
#include "game/app/screens/ReplayPanel.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/config/MenuInput.h"
#include "game/app/screens/MusicPanel.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/screens/ScorePanel.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/Angle.h"

namespace Qor {

namespace {

constexpr wchar_t kTitleMusic[] = L"sound/蝕(タイトル).ogg";
constexpr int32_t kTitleMusicTrack = 0;
// The fade runs during the last frames of the opening, ending as the music starts.
constexpr int32_t kFadeDuringOpening = ScreenFade::kFrames;
// Each light is moved in the update that creates it and erased when its life reaches 0, so after
// an update lives run from 1 to 199 and the list settles at 398 lights.
constexpr int32_t kParticlesPerFrame = 2;
constexpr int32_t kParticleLife = 200;
// A light is opaque until its last frames.
constexpr int32_t kParticleFadeFrames = 30;
// The highlighted copy of each menu word lies this many rows further down the sheet.
constexpr int32_t kSheetHighlightRows = 512;
constexpr int32_t kStripRows = 30;

// The title's content slides to the left both ways.
constexpr int kTitleSign = -1;

// Menu slot -> row on screen; slot 1 has none.
int rowOf(int32_t slot) {
    // Slots 2 to 6 become rows 1 to 5, which closes the gap slot 1 would leave.
    return slot == 0 ? 0 : slot - 1;
}

Vesk::Ptr<Vesk::Game::Image> fileImage(const wchar_t* name) {
    return Vesk::MakePtr<Vesk::Game::FileImage>(name);
}

} // namespace

TitlePanel::TitlePanel(bool atStartup) : startDelay(atStartup ? kOpeningFrames : 0) {
    if (!atStartup) PlayMusic(kTitleMusic);
    background = fileImage(L"img/タイトル1.png");
    logo = fileImage(L"img/タイトル2.png");
    light = fileImage(L"img/光エフェクト.png");
    characterSheet = ImageRegistry::GetInstance().characterSet;
    randomState = timeGetTime();
    // Set on both paths, so at start-up the track is flagged before it has begun to play.
    LoadMusicRoomData().flag[kTitleMusicTrack] = 1;
}

// The constants of the classic C library generator, upper bits kept.
int32_t TitlePanel::NextRandom() {
    // The unsigned product wraps modulo 2^32, which the generator relies on. From state 1 the next
    // state is 2745024, and its upper bits give 41.
    randomState = randomState * 214013u + 2531011u;
    return int32_t(randomState >> 16 & 0x7FFF);
}

void TitlePanel::Update() {
    // Only the step from 1 to 0 starts the music; at 0 the first test fails, so it is not started
    // again.
    if (startDelay > 0 && --startDelay == 0) PlayMusic(kTitleMusic);
    if (startDelay < kFadeDuringOpening) fade.Step();
    if (startDelay == 0) spawnParticles();
    moveParticles();
    // The lights have already moved by now, so they keep rising while the menu slides and ignores
    // input.
    if (!fade.Active()) return;
    readMenu();
}

// Four draws per light, in this order: x, y, horizontal and vertical speed.
void TitlePanel::spawnParticles() {
    for (int i = 0; i < kParticlesPerFrame; ++i) {
        const int32_t r1 = NextRandom();
        const int32_t r2 = NextRandom();
        const int32_t r3 = NextRandom();
        const int32_t r4 = NextRandom();
        Particle p;
        // Lights start at y 620 to 639, just below the 600-row screen, and rise into view at 0.5
        // to 1 pixel per update. The sideways speed lies between -1 and 1.
        p.x = float(r1 % 800);
        p.y = float(r2 % 20) + 620.0f;
        p.vx = float(2 * r3) * (1.0f / 32767.0f) - 1.0f;
        p.vy = -(float(r4) * 0.5f * (1.0f / 32767.0f) + 0.5f);
        // The pull is against the starting speed: vx 1 gives ax -0.008, so the light stops
        // drifting sideways after 125 updates and then swings back, reaching about -0.59 by its
        // end.
        p.ax = p.vx * -0.01f * 0.8f;
        p.scale = 1.5f;
        p.life = kParticleLife;
        particles.push_back(p);
    }
}

void TitlePanel::moveParticles() {
    for (auto it = particles.begin(); it != particles.end();) {
        Particle& p = *it;
        if (--p.life == 0) {
            // erase returns the next light, so this branch must not reach the increment below.
            it = particles.erase(it);
            continue;
        }
        p.vx += p.ax;
        p.x += p.vx;
        p.y += p.vy;
        // 1.5 / 200 per update, so the size runs out together with the life.
        p.scale -= 0.0075f;
        ++it;
    }
}

// Cancel only moves to exit; a Decide in the same frame then exits at once.
void TitlePanel::readMenu() {
    // Slot 1 is stepped over in the direction of travel: Up from 2 lands on 0, Down from 0 lands
    // on 2. The ends wrap, Up from 0 to 6 and Down from 6 to 0.
    if (IsMenuUpPressed()) {
        if (--cursor < 0) cursor = kExitSlot;
        if (cursor == 1) cursor = kStartSlot;
    }
    if (IsMenuDownPressed()) {
        if (++cursor > kExitSlot) cursor = kStartSlot;
        if (cursor == 1) cursor = kReplaySlot;
    }
    if (IsCancelPressed()) {
        cursor = kExitSlot;
        PlayCancelSound();
    }
    if (IsDecidePressed()) decide();
}

void TitlePanel::decide() {
    switch (cursor) {
    case kStartSlot:
        openChild(Vesk::MakePtr<TitlePanel::DifficultyPanel>(this));
        return;
    case kReplaySlot:
        openChild(Vesk::MakePtr<ReplayPanel>(this));
        return;
    case kScoreSlot:
        openChild(Vesk::MakePtr<ScorePanel>(this));
        return;
    case kMusicSlot:
        openChild(Vesk::MakePtr<TitlePanel::MusicPanel>(this));
        return;
    case kConfigSlot:
        openChild(Vesk::MakePtr<ConfigPanel>(this));
        return;
    case kExitSlot:
        // Exit does not go through openChild, so it has neither the sound nor the slide.
        Vesk::Game::Frame::GetInstance()->CloseAllPanels();
        return;
    default:
        return;
    }
}

// The caller has already built the child with this title as its parent, which is how the child can
// call OnBack.
void TitlePanel::openChild(Vesk::Ptr<Vesk::Game::Panel> child) {
    Vesk::Game::Frame::GetInstance()->AddPanel(std::move(child));
    PlayOkSound();
    fade.Leave();
}

void TitlePanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    background->Draw(accepter, 0.0f, 0.0f, false);
    if (startDelay > 0)
        drawOpeningLogo(graphics);
    else
        drawParticlesAndLogo(graphics);
    drawMenu(graphics);
}

// The logo's top rows as a strip that waves less and less as it fades in.
void TitlePanel::drawOpeningLogo(Vesk::Game::Graphics2D* graphics) {
    // Multiplied before dividing, since the fraction alone would be 0 in integers: with 60 frames
    // left the alpha is 127.
    graphics->SetAlpha((kOpeningFrames - startDelay) * 255 / kOpeningFrames);
    // The swing shrinks from 40 pixels at 120 frames left to about 28 at 60 and to 0 at the end,
    // so the strip meets the still logo without a jump. The phase below runs through one full wave
    // every 60 frames.
    const float amplitude = 40.0f * std::sin(float(startDelay) * kPi / 240.0f);
    const float phase = float(startDelay) * kPi / 30.0f;
    Vesk::Game::Vertex2D strip[2 * kStripRows];
    for (int i = 0; i < kStripRows; ++i) {
        const float x = amplitude * std::sin(float(i) * kPi / 15.0f + phase);
        const float y = 10.0f * float(i);
        // The strip is drawn unscaled on a 600-row picture, so the texture row is y / 600; the
        // last pair of vertices lies at y 290.
        const float v = 10.0f * float(i) / 600.0f;
        strip[2 * i] = {x, y, 0.0f, 1.0f, 0xFFFFFFFF, 0.0f, v};
        strip[2 * i + 1] = {x + 800.0f, y, 0.0f, 1.0f, 0xFFFFFFFF, 1.0f, v};
    }
    // A strip of n vertices makes n - 2 triangles: 60 vertices, 58 triangles.
    logo->DrawVertices(graphics->GetAccepter(), strip, D3DPT_TRIANGLESTRIP, 2 * kStripRows - 2);
    graphics->SetAlpha(255);
}

void TitlePanel::drawParticlesAndLogo(Vesk::Game::Graphics2D* graphics) {
    for (const Particle& p : particles) {
        graphics->blend = Vesk::Game::kBlendAdditive;
        // Life 30 gives 255 and life 15 gives 127, so the light dims over its last 30 updates.
        graphics->SetAlpha(p.life * 255 / kParticleFadeFrames);
        light->DrawRotated(graphics->GetAccepter(), p.x, p.y, 0.0f, p.scale, false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    // Without this reset the logo would be drawn with the last light's alpha.
    graphics->SetAlpha(255);
    if (!fade.Active()) graphics->SetAlpha(fade.Alpha());
    logo->Draw(graphics->GetAccepter(), 0.0f, 0.0f, false);
}

void TitlePanel::drawMenu(Vesk::Game::Graphics2D* graphics) {
    const float offset = fade.Apply(graphics, kTitleSign, kTitleSign);
    graphics->blend = Vesk::Game::kBlendAdditive;
    for (int32_t slot = kStartSlot; slot <= kExitSlot; ++slot) {
        if (slot == 1) continue;
        const int row = rowOf(slot);
        // No entry is highlighted while the menu slides, matching the time in which input is
        // ignored.
        const bool highlighted = fade.Active() && slot == cursor;
        // Slot 3 is cut from row 98, or from row 610 when highlighted. It stands in row 2, so it
        // is drawn at x 68, y 333 plus the slide offset.
        const int32_t sy = 32 * slot + 2 + (highlighted ? kSheetHighlightRows : 0);
        characterSheet->DrawPart(graphics->GetAccepter(), 10, sy, 120, 32,
                                 50.0f + 9.0f * float(row) + offset, 265.0f + 34.0f * float(row),
                                 false);
    }
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
