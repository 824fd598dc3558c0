// Scene base: a stage or boss script run as a stackful coroutine on the play screen's script
// stack, resumed once per simulation step.
#pragma once

#include <cstdint>

#include "framework/core/Noncopyable.h"
#include "game/engine/GamePanelProxy.h"

namespace Vesk::Game {
class Graphics2D;
class Graphics3D;
} // namespace Vesk::Game

namespace Qor {

class StateHash;

class STGScene : public GamePanelProxy, private Vesk::Noncopyable {
public:
    STGScene() = default;
    ~STGScene() override;

    // The script. Nothing may be thrown out of it: there is no caller on its stack to catch.
    virtual void Run() noexcept = 0;
    virtual void DrawBackground(Vesk::Game::Graphics3D* graphics);
    // Drawn under every sprite of the play field.
    virtual void DrawOverlay(Vesk::Game::Graphics2D* graphics);
    // The next scene of the chain, new from the plain heap and owned by the caller; null when
    // the stage is cleared.
    virtual STGScene* CreateNext() = 0;
    // The scene's simulation fields, its type first; a scene with fields of its own adds them.
    virtual void AddToHash(StateHash& hash) const;

    // Sets the script up on the stack below top (a ScriptStack's Top()) and returns without
    // running any of it. Any script left on that stack is abandoned.
    void Start(void* top);
    // Runs the script from its last yield to its next one.
    void Resume();
    // Script side only: gives the step back to the pending Start or Resume.
    void Yield();
    // Sets finished; from inside the running script it also yields at once.
    void Finish();
    // n yields; none for n <= 0.
    void Wait(int n);

    // Steps since the scene started; the play screen adds 1 before every Resume.
    std::int32_t frame = 0;
    bool finished = false;
    // Set exactly while the script is suspended.
    void* scriptStackPointer = nullptr;
    // Set exactly while the script runs.
    void* callerStackPointer = nullptr;
    bool isBoss = false;

private:
    // Entry of every coroutine: yield, run the script, then yield forever.
    [[noreturn]] static void RunScript(STGScene* scene) noexcept;
};

} // namespace Qor
