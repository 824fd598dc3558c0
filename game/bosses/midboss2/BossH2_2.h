// The stage-2 mid-boss's second phase: a flower of bullets curving apart in pairs, curved lasers
// tracing the same curves, then four rings of knives.
#pragma once

#include <cstdint>

#include "game/bosses/midboss2/BossH2Base.h"
#include "game/engine/CurvedLaser.h"
#include "game/engine/SimpleShot.h"

namespace Qor {

namespace BossH2_2Classes {

// Turns toward larger headings when N is 1, smaller ones when 0, by less and less until age 140;
// its new velocity moves it from the next update on. Uncancellable.
template <int N> class RotShot final : public AngleShot {
public:
    RotShot(Angle& heading, float x, float y);
    void Update() override;
};

// A cancellable curved laser whose head turns as a RotShot of the same N does.
template <int N> class RotLaser final : public CurvedLaser {
public:
    RotLaser(const Angle& heading, float x, float y);
    void Update() override;
    void AddToHash(StateHash& hash) const override;

    // Of the head.
    Angle heading;
};

extern template class RotShot<0>;
extern template class RotShot<1>;
extern template class RotLaser<0>;
extern template class RotLaser<1>;

} // namespace BossH2_2Classes

class BossH2_2 final : public BossH2Base {
public:
    BossH2_2(float x, float y, ImagePtr pumpkin, ImagePtr backdrop);
    void Run() noexcept override;
    STGScene* CreateNext() override;

private:
    void flower();
    void ring();
};

} // namespace Qor
