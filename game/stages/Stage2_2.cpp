#include "game/stages/Stage2_2.h"

#include "game/bosses/boss2/Boss2_1.h"

namespace Qor {

void Stage2_2::Run() noexcept {
    Finish();
}

STGScene* Stage2_2::CreateNext() {
    return new Boss2_1;
}

} // namespace Qor
