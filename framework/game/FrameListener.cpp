/*
 * Ties a registered listener's place in the Frame's list to its own lifetime.
 */
#include "FrameListener.h"

#include "Frame.h"

namespace Vesk::Game {

FrameListener::FrameListener(int32_t interval, bool registerWithFrame)
    : interval(interval), registered(registerWithFrame) {
    if (registered) Frame::GetInstance()->listeners.push_back(this);
}

FrameListener::~FrameListener() {
    // The list holds bare pointers, so the entry must go with the object.
    if (registered) Frame::GetInstance()->listeners.remove(this);
}

} // namespace Vesk::Game
