// The image registry's ids of the enemy sheets the stage and boss classes cut their cells from.
#pragma once

#include "game/engine/EnemyVanishEffect.h"
#include "game/engine/NeedleBase.h"

namespace Qor {

constexpr int kMagicCircleSheetId = 101;
constexpr int kWingEyeSheetId = 102;
constexpr int kEyeSheetId = 103;
constexpr int kSpinSpinSheetId = 104;
constexpr int kDarkBallSheetId = 105;
constexpr int kSmallDarkBallSheetId = 106;
constexpr int kFlameSheetId = 108;

} // namespace Qor
