// The white flash over the whole play field that opens stages 1, 2 and 3, under each stage's own
// class name: opaque for 30 steps, then fading out until it is gone at age 120.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"

namespace Qor {

class WhiteFlash : public Effect {
public:
    static constexpr int32_t kLife = 120;

    // Erased in the step its age reaches kLife.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    // The alpha at an age: 255 until 30, down to 2 at 119.
    static int32_t AlphaAt(int32_t age);

    Vesk::Ptr<Vesk::Game::Image> image;

protected:
    WhiteFlash();
};

namespace Stage1Classes {
class WhiteEffect final : public WhiteFlash {};
} // namespace Stage1Classes

namespace Stage2Classes {
class WhiteEffect final : public WhiteFlash {};
} // namespace Stage2Classes

namespace Stage3Classes {
class WhiteEffect final : public WhiteFlash {};
} // namespace Stage3Classes

} // namespace Qor
