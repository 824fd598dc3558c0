#include "DeviceLostListener.h"

#include "Graphics.h"

namespace Vesk::Game {

DeviceLostListener::DeviceLostListener() {
    Graphics::GetInstance()->lostListeners.push_back(this);
}

DeviceLostListener::~DeviceLostListener() {
    Graphics::GetInstance()->lostListeners.remove(this);
}

} // namespace Vesk::Game
