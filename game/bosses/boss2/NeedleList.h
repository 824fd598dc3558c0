// The needles a needle phase has spawned, followed through their records: the phase erases those
// still alive when it dies, so its needles leave with it.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Ptr.h"
#include "framework/core/TlsfStaticAllocator.h"
#include "game/engine/Enemy.h"

namespace Qor {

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

} // namespace Qor
