/*
 * Maps a zero-based stage number to a newly allocated opening scene, which the caller then has to
 * own.
 */
#include "game/stages/MakeStage.h"

#include "game/stages/Stage1.h"
#include "game/stages/Stage2.h"
#include "game/stages/Stage3.h"

namespace Qor {

STGScene* MakeStage(int stage) {
    switch (stage) {
    case 0:
        return new Stage1;
    case 1:
        return new Stage2;
    case 2:
        return new Stage3;
    default:
        return nullptr;
    }
}

} // namespace Qor
