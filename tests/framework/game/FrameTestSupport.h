// A Frame initialised on the headless display, and panels and listeners that log what they see.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "framework/game/graphics/DeviceLostListener.h"

namespace FrameTesting {

// Gives the Frame tests one initialised Frame and scripted panels and listeners. Panels and frame
// listeners write to this one log, shared by all files that include the header, so the order
// across objects can be compared as a single list. The lost-device listener keeps its own list
// instead. Tests clear the log themselves before they use it.
inline std::vector<std::string> log;

// Initialises the Frame once for the whole test program, as the start-up does.
class FrameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
        // Size, icon and title are set before Initialize, which opens the window.
        frame->logicalWidth = 800;
        frame->logicalHeight = 600;
        frame->iconId = 101;
        frame->title = L"Frame test";
        frame->Initialize(SW_SHOWDEFAULT);
    }
};

// Logs "<name>.<call>"; `onUpdate` runs with the update count (from 1).
class RecordingPanel : public Vesk::Game::Panel {
public:
    RecordingPanel(std::string name, int closeAt, std::function<void(int)> onUpdate = {})
        : name(std::move(name)), closeAt(closeAt), onUpdate(std::move(onUpdate)) {}
    void Update() override {
        ++updates;
        log.push_back(name + ".update");
        // The callback runs after the log line and before the close test, so whatever it logs
        // follows this panel's update. An empty function would throw if called, hence the check.
        if (onUpdate) onUpdate(updates);
        if (updates == closeAt) closed = 1;
    }
    void Draw2D(Vesk::Game::Graphics2D*) override { log.push_back(name + ".draw"); }
    void OnTop() override { log.push_back(name + ".top"); }
    void OnCovered() override { log.push_back(name + ".covered"); }

    std::string name;
    // Compared for equality with a count that starts at 1, so 0 keeps the panel open until
    // something else closes it.
    int closeAt;
    int updates = 0;
    std::function<void(int)> onUpdate;
};

// Returns the base type; a test that reads the update count makes a RecordingPanel directly.
inline Vesk::Ptr<Vesk::Game::Panel> MakePanel(std::string name, int closeAt,
                                              std::function<void(int)> onUpdate = {}) {
    return Vesk::MakePtr<RecordingPanel>(std::move(name), closeAt, std::move(onUpdate));
}

class RecordingListener : public Vesk::Game::FrameListener {
public:
    explicit RecordingListener(int interval, std::string name = "listener")
        : FrameListener(interval), name(std::move(name)) {}
    void OnFrame() override {
        ++calls;
        log.push_back(name);
    }
    std::string name;
    int calls = 0;
};

class RecordingLostListener : public Vesk::Game::DeviceLostListener {
public:
    void OnLost() override { events.push_back("lost"); }
    void OnReset() override { events.push_back("reset"); }
    std::vector<std::string> events;
};

} // namespace FrameTesting
