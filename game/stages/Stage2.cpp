#include "game/stages/Stage2.h"

#include "game/bosses/midboss2/BossH2_1.h"

namespace Qor {

void Stage2::Run() noexcept {
    Finish();
}

STGScene* Stage2::CreateNext() {
    return new BossH2_1;
}

} // namespace Qor
