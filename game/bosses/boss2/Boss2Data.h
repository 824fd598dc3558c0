// The stage-2 boss's record of its two pictures, the sprite sheet and the corridor's texture; each
// phase and the closing scene hold one of their own, the textures shared by name.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"

namespace Qor {

struct Boss2Data {
    // A record from its pool with both pictures loaded, the sheet first.
    static Vesk::Ptr<Boss2Data> Create();

    // Released background first, then sheet.
    Vesk::Ptr<Vesk::Game::Image> sheet;
    Vesk::Ptr<Vesk::Game::Image> background;
};

} // namespace Qor

// Records are small and made by every phase: their blocks come from the pool that fits them.
template <> struct Vesk::CounterAllocator<Qor::Boss2Data, 0> {
    using Type = Vesk::CounterPoolAllocator<Qor::Boss2Data>;
};
