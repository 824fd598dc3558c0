/*
 * Keeps the graphics singleton's listener list in step with a listener's life; the entries are raw
 * pointers, so the destructor must remove them.
 */
#include "DeviceLostListener.h"

#include "Graphics.h"

namespace Vesk::Game {

DeviceLostListener::DeviceLostListener(bool listenNow) {
    if (listenNow) StartListening();
}

DeviceLostListener::~DeviceLostListener() {
    Graphics::GetInstance()->lostListeners.remove(this);
}

void DeviceLostListener::StartListening() {
    Graphics::GetInstance()->lostListeners.push_back(this);
}

} // namespace Vesk::Game
