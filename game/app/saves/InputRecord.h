// The recorded input words of a run: one section per stage, one word per simulation step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/AllocatorForSTL.h"

namespace Qor {

using InputSection = std::vector<uint32_t, Vesk::AllocatorForSTL<uint32_t>>;
using InputRecord = std::vector<InputSection, Vesk::AllocatorForSTL<InputSection>>;

} // namespace Qor
