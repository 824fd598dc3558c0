// The final boss's first phase: its entrance out of the stage-3 tunnel into the arena, hanging
// above the field, descending, silencing the stage music and starting its own; then a four-armed
// spiral every 6 steps and a swing across the middle every 120.
#pragma once

#include <cstdint>

#include "game/bosses/boss3/Boss3Base.h"

namespace Qor {

class Boss3_1 final : public Boss3Base {
public:
    // The last scene frame of the tunnel, of the white overlay, and of the bare ground; the
    // circles grow in over kGrowFrames after kBareEnd.
    static constexpr int32_t kTunnelEnd = 170;
    static constexpr int32_t kWhiteEnd = 350;
    static constexpr int32_t kBareEnd = 390;
    static constexpr int32_t kGrowFrames = 60;

    Boss3_1();
    void Run() noexcept override;
    // By the scene frame: out of the tunnel into white, the white cleared off the ground, the
    // circles grown in.
    void DrawBackground(Vesk::Game::Graphics3D* graphics) override;
    STGScene* CreateNext() override;

    ImagePtr vortex;

private:
    void entrance();
    void volley();
    void drawTunnelExit(Vesk::Game::Graphics3D* graphics);
};

} // namespace Qor
