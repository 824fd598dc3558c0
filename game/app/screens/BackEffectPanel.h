// A screen that a child screen hands control back to, and the fade-and-slide counter that the
// title and the screens opened from it share.
#pragma once

#include <cstdint>

#include "framework/game/Panel.h"

namespace Qor {

class BackEffectPanel : public Vesk::Game::Panel {
public:
    // Called by a child screen as it starts to leave: this screen fades in again.
    virtual void OnBack() = 0;

protected:
    BackEffectPanel() = default;
    ~BackEffectPanel() = default;
};

// 30 down to 0 while entering, 0 while active, -1 down to -30 while leaving.
struct ScreenFade {
    static constexpr int32_t kFrames = 30;
    // Horizontal slide, in pixels, at the far end of the fade.
    static constexpr float kSlide = 160.0f;

    // Once per update, first. True in the update in which the counter has just reached -30.
    bool Step();
    // Input is read only while active.
    bool Active() const { return counter == 0; }
    void Leave() { counter = -1; }
    void Enter() { counter = kFrames; }
    // (30 - |c|) * 255 / 30; meaningful while the counter is not 0.
    int32_t Alpha() const;
    // The content's horizontal offset; each sign is +1 or -1 for the screen and direction.
    float Offset(int enteringSign, int leavingSign) const;
    // While the counter is not 0: the context's alpha set to Alpha(), and the offset returned;
    // while active 0, the alpha unchanged.
    float Apply(Vesk::Game::Graphics2D* graphics, int enteringSign, int leavingSign) const;

    int32_t counter = kFrames;
};

} // namespace Qor
