#include "StartPanel.h"

#include "game/app/ArcDirectory.h"

namespace Qor {

// A missing or damaged data.dat is reported here, through the error box.
StartPanel::StartPanel() {
    ArcDirectory::GetInstance();
}

} // namespace Qor
