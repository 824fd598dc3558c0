// The ring a boss leaves where it died, under each boss's own class name: for 60 steps it grows
// to one and a half times its picture along a quarter sine while it fades out, on effect layer 1.
#pragma once

#include <cstdint>

#include "game/engine/Player.h"

namespace Qor {

class BossVanishRing : public RingEffect {
public:
    static constexpr int32_t kLife = 60;

    BossVanishRing(float x, float y);

    // Erased in the step its age reaches kLife.
    void Update() override;
    // Additive; the context's blend and alpha are set back, with or without a picture.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
};

class BossH1VanishEffect final : public BossVanishRing {
    using BossVanishRing::BossVanishRing;
};
class Boss1VanishEffect final : public BossVanishRing {
    using BossVanishRing::BossVanishRing;
};
class BossH2VanishEffect final : public BossVanishRing {
    using BossVanishRing::BossVanishRing;
};
class Boss2VanishEffect final : public BossVanishRing {
    using BossVanishRing::BossVanishRing;
};
class Boss3VanishEffect final : public BossVanishRing {
    using BossVanishRing::BossVanishRing;
};

} // namespace Qor
