// The ships' tests: a run of a real ship on top of the Frame over a stage that never ends, with
// the ship's own step, whole steps, and the objects a step added.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayTestSupport.h"
#include "framework/game/Frame.h"
#include "game/engine/Bomb.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PShot.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "game/engine/Shape.h"
#include "tests/game/app/ScreenTestSupport.h"

namespace ShipTesting {

inline int SoundCount(const std::string& name) {
    const std::vector<std::string>& sounds = ScreenTesting::Sounds();
    return int(std::count(sounds.begin(), sounds.end(), name));
}

// The radius of a circle shape; -1 for an empty or other shape.
inline float RadiusOf(const Vesk::Ptr<Qor::Shape, 0>& shape) {
    auto* circle = dynamic_cast<Qor::Circle*>(shape.Get());
    return circle ? circle->radius : -1.0f;
}

// The objects of type T in a list, in order, from index `from`.
template <class T, class List> std::vector<T*> OfType(const List& list, size_t from = 0) {
    std::vector<T*> found;
    size_t i = 0;
    for (auto* object : list)
        if (i++ >= from)
            if (auto* t = dynamic_cast<T*>(object)) found.push_back(t);
    return found;
}

class ShipTest : public PlayTesting::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        PlayTesting::TestStage::settings.finishAfter = 100000;
        Qor::playHooks.makeShip = Qor::MakeShip;
    }
    void TearDown() override {
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        PlayTest::TearDown();
    }

    // A new run of the ship on top of the Frame, on EASY, no sound heard yet.
    Qor::Player& start(int32_t ship) {
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        run = PlayTesting::NewRun(ship, 0);
        Vesk::Game::Frame::GetInstance()->AddPanel(run);
        ScreenTesting::Sounds().clear();
        return *run->player;
    }
    // The ship's own step with the word held, as the play screen hands it over; nothing else
    // moves.
    void shipStep(Qor::InputWord word = 0) {
        run->prevInput = run->curInput;
        run->curInput = word;
        run->player->Update();
    }
    // A whole step with the keys held.
    void step(const std::vector<int>& keys = {}) {
        ScreenTesting::HoldKeys(keys);
        run->Update();
    }
    Qor::Player& ship() { return *run->player; }
    Qor::GamePanel& game() { return *run; }

    Vesk::Ptr<Qor::GamePanel> run;
};

} // namespace ShipTesting
