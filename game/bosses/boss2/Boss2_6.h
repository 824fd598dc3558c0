// The stage-2 boss's last phase: two lasers sweep the lower field like wipers, a needle riding
// beyond the tip of each, while the boss fires rings; then the closing scene.
#pragma once

#include "game/bosses/boss2/Boss2NeedlePhase.h"
#include "game/engine/Angle.h"
#include "game/engine/Laser.h"

namespace Qor {

class Boss2_6 final : public Boss2NeedlePhase {
public:
    // The handed record is dropped: every phase draws from its own.
    Boss2_6(float x, float y, RecordPtr handed);
    void Run() noexcept override;
    // The closing scene, which keeps this phase's record.
    STGScene* CreateNext() override;
};

namespace Boss2_6Classes {

// Lies from (270, 100) along 90 + 90 sin a degrees, 240 long; harmless for its first 60 updates.
class Laser1 final : public PutLaser {
public:
    explicit Laser1(const Angle& a);

    // The laser's update, then a turns by 1.2 and the laser to its swing.
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    Angle a;
};

// Cannot be hit or touched. Slides out from (270, 100) to 250 pixels over 60 steps on the same
// swing as the laser of its start angle, 10 pixels beyond that laser's tip.
class Needle1 final : public Boss2Needle {
public:
    explicit Needle1(const Angle& a);

    // The move, then past age 60 a ring at every multiple of 17 / 14 / 10, only while alive.
    void Update() override;
};

} // namespace Boss2_6Classes

} // namespace Qor
