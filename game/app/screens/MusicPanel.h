// The music room: the eight tracks of the game, each playable once it has been heard.
#pragma once

#include <cstdint>

#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/screens/TitlePanel.h"

namespace Qor {

// Archive members of the tracks, in room order (the flags of score2.dat follow it).
extern const wchar_t* const kMusicTracks[kMusicTrackCount];

class TitlePanel::MusicPanel : public Vesk::Game::Panel {
public:
    // parent is told when the room starts to leave; it outlives the room.
    explicit MusicPanel(BackEffectPanel* parent);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    BackEffectPanel* parent;
    Vesk::Ptr<Vesk::Game::Image> sheet;
    int32_t cursor = 0;
    ScreenFade fade;
};

} // namespace Qor

template <> struct Vesk::CounterAllocator<Qor::TitlePanel::MusicPanel, 0> {
    using Type = Vesk::CounterPoolAllocator<Qor::TitlePanel::MusicPanel>;
};
