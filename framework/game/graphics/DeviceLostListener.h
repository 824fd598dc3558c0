// Objects holding default-pool device resources, released and rebuilt around a device reset.
#pragma once

namespace Vesk::Game {

class DeviceLostListener {
public:
    // Release every resource in the default pool.
    virtual void OnLost() = 0;
    // Create them again.
    virtual void OnReset() = 0;

protected:
    // Appends itself to the graphics singleton's listener list, unless told to wait until it
    // holds something (then StartListening does it).
    explicit DeviceLostListener(bool listenNow = true);
    // Removes every entry equal to itself.
    ~DeviceLostListener();
    void StartListening();
};

} // namespace Vesk::Game
