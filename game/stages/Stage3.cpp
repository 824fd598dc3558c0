#include "game/stages/Stage3.h"

#include "game/bosses/boss3/Boss3_1.h"

namespace Qor {

void Stage3::Run() noexcept {
    Finish();
}

STGScene* Stage3::CreateNext() {
    return new Boss3_1;
}

} // namespace Qor
