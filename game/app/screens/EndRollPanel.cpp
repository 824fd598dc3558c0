/*
 * Runs a staff roll of fixed length from a single counter. Update only advances it and files the
 * run at the end; Draw2D derives the rest from it: the background's fade in and out, the credit
 * whose span covers the counter and, after 1020, the closing line. The drawing steps share the
 * context's colour and alpha, so each puts back what it changed.
 */
#include "game/app/screens/EndRollPanel.h"

#include <algorithm>
#include <cmath>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/screens/MusicPanel.h"
#include "game/app/screens/TitleBackPanel.h"
#include "game/engine/Angle.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr int32_t kEndingTrack = 7;
constexpr int32_t kFadeFrames = 60;
// The closing line follows the last credit.
constexpr int32_t kClosingFrom = 1020;
constexpr int32_t kClosingFadeIn = 80;
// A credit arrives for 80 frames, rests until 160, then leaves.
constexpr int32_t kArriving = 80, kResting = 160, kLeft = 240;

struct Part {
    uint32_t x, y, width, height;
};

// A credit shows from its start until the next one's: the role and the name.
struct Credit {
    // The last counter value that still shows this credit; it equals the next credit's start.
    int32_t last;
    int32_t start;
    Part role;
    Part name;
};
constexpr Credit kCredits[] = {
    {.last = 300, .start = 60, .role = {8, 44, 120, 32}, .name = {8, 180, 48, 22}},
    {.last = 540, .start = 300, .role = {8, 44, 120, 32}, .name = {10, 204, 92, 26}},
    {.last = 780, .start = 540, .role = {8, 74, 92, 32}, .name = {10, 234, 90, 22}},
    {.last = 1020, .start = 780, .role = {8, 108, 120, 32}, .name = {10, 264, 60, 22}},
};

void setGrey(Vesk::Game::Graphics2D* graphics, int32_t v) {
    graphics->SetColor(v, v, v);
}

void resetToWhite(Vesk::Game::Graphics2D* graphics) {
    graphics->colour = 0xFFFFFFFF;
}

} // namespace

EndRollPanel::EndRollPanel(GamePanel* game)
    : game(game), background(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/スタッフロール背景.png")),
      sheet(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/スタッフロール.png")) {
    PlayMusicOnce(kMusicTracks[kEndingTrack]);
    LoadMusicRoomData().flag[kEndingTrack] = 1;
}

void EndRollPanel::Update() {
    if (++counter == kFrames) FileRun(*game);
}

void EndRollPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    const int32_t c = counter;
    // Grey darkens the background and heading towards black: at 30 the level is 127, about half
    // brightness.
    if (c < kFadeFrames) setGrey(graphics, c * 255 / kFadeFrames);
    if (c > kFrames - kFadeFrames) setGrey(graphics, (kFrames - c) * 255 / kFadeFrames);
    background->Draw(accepter, 0.0f, 0.0f, false);
    sheet->DrawPart(accepter, 8, 10, 166, 30, 317.0f, 50.0f, false);
    // Reset before the early return below, or the grey would stay on the context.
    resetToWhite(graphics);
    if (c < kFadeFrames) return;
    if (c > kClosingFrom) {
        drawClosingLine(graphics);
        return;
    }
    drawCredit(graphics);
}

void EndRollPanel::drawClosingLine(Vesk::Game::Graphics2D* graphics) {
    setGrey(graphics, (kFrames - counter) * 255 / kFadeFrames);
    // The line comes in over 80 updates: alpha 127 at 1060, full from 1100.
    graphics->SetAlpha(std::clamp((counter - kClosingFrom) * 255 / kClosingFadeIn, 0, 255));
    sheet->DrawPart(graphics->GetAccepter(), 0, 140, 414, 32, 193.0f, 270.0f, false);
    resetToWhite(graphics);
}

// The role slides in from the left, the name from the right, both up from below; they leave
// upwards together.
void EndRollPanel::drawCredit(Vesk::Game::Graphics2D* graphics) {
    // The search has no end test. It relies on Draw2D sending counters above 1020, where the last
    // credit ends, to the closing line.
    const Credit* credit = kCredits;
    while (counter > credit->last)
        ++credit;
    const int32_t t = counter - credit->start;
    float apart = 0.0f, rise = 0.0f;
    if (t < kArriving) {
        // At t 40 the sine is about 0.71: the role stands some 59 pixels left of its resting
        // place, the name as far right, both about 18 pixels low and at alpha 127.
        const float s = std::sin(float(t) * (kPi / 2.0f) / float(kArriving));
        apart = 200.0f * (1.0f - s);
        rise = -60.0f * (1.0f - s);
        graphics->SetAlpha(std::clamp(t * 255 / kArriving, 0, 255));
    } else if (t >= kResting) {
        // Climbs 1.5 pixels per update. At t 240 the credit is 120 pixels up and its alpha is 0,
        // just before the next one takes over.
        rise = 1.5f * float(t - kResting);
        graphics->SetAlpha(std::clamp((kLeft - t) * 255 / kArriving, 0, 255));
    }
    const auto part = [&](const Part& p) -> Vesk::Ptr<Vesk::Game::Image> {
        return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, p.x, p.y, p.width, p.height);
    };
    graphics->DrawCentered(part(credit->role), 300.0f - apart, 320.0f - rise);
    graphics->DrawCentered(part(credit->name), 500.0f + apart, 320.0f - rise);
    graphics->SetAlpha(255);
}

} // namespace Qor
