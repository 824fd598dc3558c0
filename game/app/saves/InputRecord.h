// The recorded input words of a run: one section per stage, one word per simulation step.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/AllocatorForSTL.h"

namespace Qor {

// One step's input: bit n is flag n (shot, slow, bomb, left, up, right, down); higher bits unused.
using InputWord = uint32_t;

constexpr InputWord kInputShot = 1u << 0;
constexpr InputWord kInputSlow = 1u << 1;
constexpr InputWord kInputBomb = 1u << 2;
constexpr InputWord kInputLeft = 1u << 3;
constexpr InputWord kInputUp = 1u << 4;
constexpr InputWord kInputRight = 1u << 5;
constexpr InputWord kInputDown = 1u << 6;
// The bits a word is played back with; the others are never recorded.
constexpr InputWord kInputMask = 0x7F;

using InputSection = std::vector<uint32_t, Vesk::AllocatorForSTL<uint32_t>>;
using InputRecord = std::vector<InputSection, Vesk::AllocatorForSTL<InputSection>>;

} // namespace Qor
