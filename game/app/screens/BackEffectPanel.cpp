/*
 * Counts a screen's fade and turns the count into an alpha and a sideways slide. The screens call
 * Step first in Update and Apply first in Draw2D.
 */
#include "game/app/screens/BackEffectPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/game/graphics/Graphics2D.h"
#include "game/engine/Angle.h"

namespace Qor {

namespace {} // namespace

bool ScreenFade::Step() {
    if (counter > 0) {
        --counter;
    } else if (counter < 0 && counter > -kFrames) {
        // The count stops at -30, so true comes back once, on the 29th step after Leave().
        --counter;
        return counter == -kFrames;
    }
    return false;
}

int32_t ScreenFade::Alpha() const {
    return std::clamp((kFrames - std::abs(counter)) * 255 / kFrames, 0, 255);
}

// Both directions follow a quarter sine: at 15 the entering offset is about 47 pixels, at -15 the
// leaving one about 113.
float ScreenFade::Offset(int enteringSign, int leavingSign) const {
    if (counter > 0)
        return float(enteringSign) * kSlide *
               (1.0f - std::sin(float(kFrames - counter) * kPi / 60.0f));
    if (counter < 0) return float(leavingSign) * kSlide * std::sin(float(-counter) * kPi / 60.0f);
    return 0.0f;
}

float ScreenFade::Apply(Vesk::Game::Graphics2D* graphics, int enteringSign, int leavingSign) const {
    if (Active()) return 0.0f;
    graphics->SetAlpha(Alpha());
    return Offset(enteringSign, leavingSign);
}

} // namespace Qor
