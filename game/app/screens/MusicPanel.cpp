/*
 * Lists the tracks and plays the one decided on if its flag is set. The room fades the music out
 * when it opens and again when it starts to leave. The title track begins only once the room's own
 * fade has ended, in the update that closes it, while the parent was already told when that fade
 * began.
 */
#include "game/app/screens/MusicPanel.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/SoundHelpers.h"

namespace Qor {

// The position here is also the index of the heard flags, of the room's cursor and of the end
// roll's track 7, so these must change together.
const wchar_t* const kMusicTracks[kMusicTrackCount] = {
    L"sound/蝕(タイトル).ogg", L"sound/始(1面道中).ogg", L"sound/触(1面ボス).ogg",
    L"sound/追(2面道中).ogg",  L"sound/惑(2面ボス).ogg", L"sound/理(3面道中).ogg",
    L"sound/謳(3面ボス).ogg",  L"sound/覚(ED).ogg",
};

namespace {

// Sheet rows of 21 pixels: the titles from y 10, then the locked row; highlighted at x 170.
constexpr int32_t kRowX = 10, kHighlightedX = 170, kFirstRowY = 10, kLockedRowY = 178;
constexpr int32_t kRowWidth = 128, kRowHeight = 21;
constexpr float kListX = 100.0f, kListY = 160.0f, kListPitch = 35.0f;

} // namespace

TitlePanel::MusicPanel::MusicPanel(BackEffectPanel* parent)
    : parent(parent), sheet(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/music.png")) {
    FadeOutPlayingMusic();
}

void TitlePanel::MusicPanel::Update() {
    if (fade.Step()) {
        PlayMusic(kMusicTracks[0]);
        closed = 1;
    }
    if (!fade.Active()) return;
    if (IsMenuUpPressed() && --cursor < 0) cursor = kMusicTrackCount - 1;
    if (IsMenuDownPressed() && ++cursor >= kMusicTrackCount) cursor = 0;
    if (IsCancelPressed()) {
        fade.Leave();
        parent->OnBack();
        PlayCancelSound();
        FadeOutPlayingMusic();
        return;
    }
    // The cursor can rest on a locked track, but deciding there does nothing.
    if (IsDecidePressed() && LoadMusicRoomData().flag[cursor] != 0) PlayMusic(kMusicTracks[cursor]);
}

void TitlePanel::MusicPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    const float offset = fade.Apply(graphics, 1, 1);
    const MusicRoomData& heard = LoadMusicRoomData();
    for (int32_t n = 0; n < kMusicTrackCount; ++n) {
        // Track 3 is cut at 10 + 21 * 3 = 73. Unheard tracks share the locked row at 178, directly
        // below the eighth title.
        const int32_t sy = heard.flag[n] != 0 ? kFirstRowY + kRowHeight * n : kLockedRowY;
        sheet->DrawPart(graphics->GetAccepter(), n == cursor ? kHighlightedX : kRowX, sy, kRowWidth,
                        kRowHeight, kListX + offset, kListY + kListPitch * float(n), false);
    }
    graphics->SetAlpha(255);
}

} // namespace Qor
