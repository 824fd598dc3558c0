// The recorded input words of a run: one section per stage, one word per simulation step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/StdAllocator.h"

namespace Qor {

using InputSection = std::vector<uint32_t, Vesk::StdAllocator<uint32_t>>;
using InputRecord = std::vector<InputSection, Vesk::StdAllocator<InputSection>>;

} // namespace Qor
