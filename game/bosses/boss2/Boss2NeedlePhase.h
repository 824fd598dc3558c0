// The stage-2 boss's needle phases: the spiky enemies they spawn, which nothing can hit and which
// hit nothing, and the list through which a phase erases those still alive when it dies, so that
// its needles leave with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Ptr.h"
#include "framework/core/TlsfStaticAllocator.h"
#include "game/bosses/boss2/Boss2Base.h"
#include "game/engine/Angle.h"
#include "game/engine/NeedleBase.h"

namespace Qor {

// A needle at (x, y) on heading a: 1000 hit points that never fall, no shape, invincible, never
// removed off the field.
class Boss2Needle : public NeedleBase {
public:
    void AddToHash(StateHash& hash) const override;

    Angle a;

protected:
    Boss2Needle(const Angle& a, float x, float y);
    // m bullets from a random heading, where the needle stands.
    void fireRing(int32_t m);
};

class NeedleList {
public:
    NeedleList() = default;
    NeedleList(const NeedleList&) = delete;
    NeedleList& operator=(const NeedleList&) = delete;
    // Every needle whose record still names it and that is still alive is erased. An erased
    // needle keeps its record's owner until the deletion pass, hence both tests. Its hit points
    // never fall, so it leaves no explosion.
    ~NeedleList();

    // The needle's record kept, then the needle handed to owner's play screen.
    void Add(GamePanelProxy& owner, Enemy* needle);
    size_t Size() const { return entries.size(); }

private:
    struct Entry {
        Vesk::Ptr<EnemyInfo, 0> info;
        // Owned by the enemy list.
        Enemy* needle;
    };
    std::vector<Entry, Vesk::AllocatorForSTL<Entry, Vesk::TlsfStaticAllocator>> entries;
};

class Boss2NeedlePhase : public Boss2Base {
public:
    void AddToHash(StateHash& hash) const override;

    // Declared after the record: the needles go before it.
    NeedleList needles;

protected:
    // The row's constructor steps, then the enemy sheets the needles draw from registered.
    Boss2NeedlePhase(const PhaseRow& row, float x, float y);
    // Vulnerable and stopped, then a draw nothing uses (later draws depend on it).
    void openFire();
};

} // namespace Qor
