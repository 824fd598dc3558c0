// The standard opening of a phase whose reward drops after its first wait: clear, wait 2, the
// reward, clear, wait 58, vulnerable.
#pragma once

#include "game/bosses/BossPhase.h"

namespace Qor {

void RewardPrologue(BossScene& boss, const PhaseRow::Reward& reward);

} // namespace Qor
