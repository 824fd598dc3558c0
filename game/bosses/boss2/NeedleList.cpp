/*
 * Pairs each needle with its record, so that the destructor tests the record before it follows the
 * raw needle pointer.
 */
#include "game/bosses/boss2/NeedleList.h"

namespace Qor {

NeedleList::~NeedleList() {
    for (const Entry& entry : entries)
        if (entry.info && entry.info->owner && entry.needle->alive) entry.needle->Erase();
}

void NeedleList::Add(GamePanelProxy& owner, Enemy* needle) {
    entries.push_back({needle->GetEnemyInfo(), needle});
    owner.AddEnemy(needle);
}

} // namespace Qor
