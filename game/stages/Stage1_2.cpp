#include "game/stages/Stage1_2.h"

#include "game/bosses/boss1/Boss1_1.h"

namespace Qor {

void Stage1_2::Run() noexcept {
    Finish();
}

STGScene* Stage1_2::CreateNext() {
    return new Boss1_1;
}

} // namespace Qor
