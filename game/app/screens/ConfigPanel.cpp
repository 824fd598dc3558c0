/*
 * Edits the process's Config through eight rows and a wrapping cursor. Update steps the fade first
 * and reads input only while it is at rest. A change goes straight into Config, and a changed
 * number also rebuilds its value image, so Draw2D only draws stored images. The exit row is the
 * way out: leave() starts the fade, wakes the parent and applies the window mode, and the panel
 * closes once the fade has ended.
 */
#include "game/app/screens/ConfigPanel.h"

#include <dinput.h>

#include <algorithm>
#include <string>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "framework/game/input/Joystick.h"
#include "framework/game/input/Keyboard.h"
#include "framework/game/sound/SoundManager.h"
#include "game/app/config/Config.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/config/MenuInput.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/data/SoundHelpers.h"

namespace Qor {

namespace {

// Sheet labels: the highlighted form of each lies kHighlightX to the right.
constexpr int32_t kHighlightX = 251;
constexpr float kValueX = 400.0f;

struct Label {
    int32_t sx, sy, width, height;
    float x, y;
};

// Rows 0 ... 6, in row order.
constexpr Label kRowLabels[ConfigPanel::kExitRow] = {
    {8, 14, 85, 34, 200, 60},    {8, 45, 85, 34, 200, 100},   {8, 78, 180, 34, 100, 140},
    {60, 208, 90, 32, 200, 260}, {60, 240, 90, 32, 200, 300}, {60, 270, 90, 32, 200, 340},
    {60, 304, 90, 32, 200, 380},
};
// This option and the next light up by the chosen mode, not by the cursor. Full screen stands left
// and window right, matching the left and right presses in Update.
constexpr Label kFullScreenOption = {90, 112, 155, 32, 240, 180};
constexpr Label kWindowOption = {90, 142, 155, 32, 440, 180};
constexpr Label kJoystickHeading = {8, 176, 160, 32, 100, 220};
// The title's exit word, from the character-set sheet; highlighted 512 pixels lower.
constexpr Label kExitWord = {10, 194, 120, 32, 120, 420};
constexpr int32_t kExitHighlightY = 512;

// Highlighting moves only the source rectangle: the first row's label is cut at x 8, or at 259
// when selected.
void drawLabel(Vesk::Game::Image* sheet, Vesk::Game::VertexAccepter* accepter, const Label& l,
               bool highlighted, float offset) {
    sheet->DrawPart(accepter, l.sx + (highlighted ? kHighlightX : 0), l.sy, l.width, l.height,
                    l.x + offset, l.y, false);
}

// True only in the frame the key goes down: DirectInput sets bit 0x80 while a key is held, so it
// must be set now and clear in the previous snapshot.
bool keyPressed(int code) {
    const Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    return (k->current[code] & 0x80) && !(k->previous[code] & 0x80);
}

int32_t clampVolume(int32_t v) {
    return std::max(std::min(v, 100), 0);
}

float volumeScale(int32_t v) {
    return float(v) * 0.01f;
}

} // namespace

Vesk::Ptr<Vesk::Game::Image> MakeVolumeTextImage(int32_t volume) {
    return MakeNameTextImage(std::to_wstring(volume) + L"%", true);
}

Vesk::Ptr<Vesk::Game::Image> MakeButtonTextImage(int32_t button) {
    // Button 9 is shown as 10 and button 30 as 31. The remainders keep each digit to one
    // character, so from 100 up only the last two digits would appear.
    const int32_t shown = button + 1;
    const wchar_t digits[] = {wchar_t(L'0' + shown / 10 % 10), wchar_t(L'0' + shown % 10)};
    return MakeNameTextImage(std::wstring_view(digits, 2), true);
}

// The setting follows the real window mode, which Alt+Enter may have changed.
ConfigPanel::ConfigPanel(BackEffectPanel* parent)
    : parent(parent), sheet(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/コンフィグ.png")) {
    Config& config = Config::GetInstance();
    musicValue = MakeVolumeTextImage(config.BGM);
    effectValue = MakeVolumeTextImage(config.SE);
    config.FullScreen = Vesk::Game::Frame::GetInstance()->windowed ? 0 : 1;
    shotValue = MakeButtonTextImage(config.shot);
    bombValue = MakeButtonTextImage(config.bomb);
    slowValue = MakeButtonTextImage(config.slow);
    pauseValue = MakeButtonTextImage(config.pause);
}

// Returns a reference into Config, so assigning through it changes the setting at once. Rows other
// than shot, bomb and slow fall to pause, which is right only because Update captures on the four
// button rows alone.
int32_t& ConfigPanel::buttonSetting(int32_t row) {
    Config& config = Config::GetInstance();
    switch (row) {
    case kShotRow:
        return config.shot;
    case kBombRow:
        return config.bomb;
    case kSlowRow:
        return config.slow;
    default:
        return config.pause;
    }
}

Vesk::Ptr<Vesk::Game::Image>& ConfigPanel::buttonValue(int32_t row) {
    switch (row) {
    case kShotRow:
        return shotValue;
    case kBombRow:
        return bombValue;
    case kSlowRow:
        return slowValue;
    default:
        return pauseValue;
    }
}

// The mode is switched only when the chosen one differs from the window's.
void ConfigPanel::leave() {
    fade.Leave();
    parent->OnBack();
    PlayCancelSound();
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    const bool chosenWindowed = Config::GetInstance().FullScreen == 0;
    if (chosenWindowed != frame->windowed) frame->SetWindowed(chosenWindowed);
}

// Update calls this on each left or right press, whatever the row; outside the two volume rows it
// changes nothing.
void ConfigPanel::changeVolume(int32_t step) {
    Config& config = Config::GetInstance();
    Vesk::Game::SoundManager* sound = Vesk::Game::SoundManager::GetInstance();
    if (cursor == kMusicRow) {
        // Clamped before it is shown or heard: 98 plus 5 gives 100, and the sound manager receives
        // 1.0.
        config.BGM = clampVolume(config.BGM + step);
        musicValue = MakeVolumeTextImage(config.BGM);
        // A running fade ends on the new volume.
        sound->SetBGMVolume(volumeScale(config.BGM));
    } else if (cursor == kEffectRow) {
        config.SetSEVolume(config.SE + step);
        effectValue = MakeVolumeTextImage(config.SE);
        sound->SetSEVolume(volumeScale(config.SE));
    }
}

// The lowest button that went down this frame.
void ConfigPanel::captureButton() {
    const Vesk::Game::Joystick* pad = Vesk::Game::Joystick::GetInstance();
    for (int i = 0; i < kCapturedButtons; ++i) {
        // A button already held in the previous frame is passed over, so one press assigns once.
        if (!(pad->current[i] & 0x80) || (pad->previous[i] & 0x80)) continue;
        buttonSetting(cursor) = std::clamp(i, 0, 31);
        buttonValue(cursor) = MakeButtonTextImage(buttonSetting(cursor));
        return;
    }
}

void ConfigPanel::Update() {
    if (fade.Step()) closed = 1;
    if (!fade.Active()) return;
    if (IsMenuUpPressed() && --cursor < 0) cursor = kExitRow;
    if (IsMenuDownPressed() && ++cursor > kExitRow) cursor = kMusicRow;
    // The pad's cancel button may be the one being assigned: only the keyboard cancels here.
    if (keyPressed(DIK_X) || keyPressed(DIK_ESCAPE)) {
        // Cancel only moves to the exit row; it takes a decide press there to leave.
        cursor = kExitRow;
        PlayCancelSound();
    }
    // The lines after leave() still run in this frame, but with the cursor on the exit row none of
    // them changes a setting.
    if (IsDecidePressed() && cursor == kExitRow) leave();
    Config& config = Config::GetInstance();
    if (IsMenuLeftPressed()) {
        changeVolume(-kVolumeStep);
        if (cursor == kScreenModeRow) config.FullScreen = 1;
    }
    if (IsMenuRightPressed()) {
        changeVolume(kVolumeStep);
        if (cursor == kScreenModeRow) config.FullScreen = 0;
    }
    if (cursor >= kShotRow && cursor <= kPauseRow) captureButton();
}

void ConfigPanel::drawLabels(Vesk::Game::VertexAccepter* accepter, float offset) {
    for (int32_t row = 0; row < kExitRow; ++row)
        drawLabel(sheet.Get(), accepter, kRowLabels[row], row == cursor, offset);
    const bool fullScreen = Config::GetInstance().FullScreen == 1;
    drawLabel(sheet.Get(), accepter, kFullScreenOption, fullScreen, offset);
    drawLabel(sheet.Get(), accepter, kWindowOption, !fullScreen, offset);
    drawLabel(sheet.Get(), accepter, kJoystickHeading, false, offset);
    // Indexed by row. The window-mode row has no number, so its entry is null and the draw loop
    // skips it.
    const Vesk::Ptr<Vesk::Game::Image>* values[kExitRow] = {
        &musicValue, &effectValue, nullptr, &shotValue, &bombValue, &slowValue, &pauseValue};
    for (int32_t row = 0; row < kExitRow; ++row)
        if (values[row]) (*values[row])->Draw(accepter, kValueX + offset, kRowLabels[row].y, false);
}

void ConfigPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    // Apply comes first because it sets the alpha that the labels are drawn with. Both signs are
    // +1, so the screen comes in from the right and leaves to the right again.
    const float offset = fade.Apply(graphics, 1, 1);
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    graphics->blend = Vesk::Game::kBlendAlpha;
    drawLabels(accepter, offset);
    graphics->blend = Vesk::Game::kBlendAdditive;
    const Label& w = kExitWord;
    ImageRegistry::GetInstance().characterSet->DrawPart(
        accepter, w.sx, w.sy + (cursor == kExitRow ? kExitHighlightY : 0), w.width, w.height,
        w.x + offset, w.y, false);
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
