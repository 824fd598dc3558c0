// A scene whose script is a plain function, logging "<tag>@<frame> " per statement.
#pragma once

#include <string>

#include "game/engine/STGScene.h"

class ScriptScene : public Qor::STGScene {
public:
    using Script = void (*)(ScriptScene&);

    explicit ScriptScene(Script script) : script(script) {}

    void Run() noexcept override { script(*this); }
    Qor::STGScene* CreateNext() override { return nullptr; }

    // Also checks, from inside the script, that the running side's pointers are as they must be.
    void Log(const char* tag) {
        if (callerStackPointer == nullptr || scriptStackPointer != nullptr) brokenInside = true;
        log += tag;
        log += '@';
        log += std::to_string(frame);
        log += ' ';
    }

    // One simulation step as the play screen does it.
    void Step() {
        ++frame;
        Resume();
    }

    bool Suspended() const {
        return callerStackPointer == nullptr && scriptStackPointer != nullptr;
    }

    std::string log;
    bool brokenInside = false;
    void* data = nullptr;

private:
    Script script;
};
