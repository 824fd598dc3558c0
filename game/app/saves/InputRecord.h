// The recorded input words of a run: one section per stage, one word per simulation step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/AllocatorForSTL.h"

namespace Qor {

// One step's input: bit n is flag n (shot, slow, bomb, left, up, right, down); higher bits unused.
using InputWord = uint32_t;

using InputSection = std::vector<uint32_t, Vesk::AllocatorForSTL<uint32_t>>;
using InputRecord = std::vector<InputSection, Vesk::AllocatorForSTL<InputSection>>;

} // namespace Qor
