// The final boss's bullet tests: a play screen whose stand-in stage only waits, the ship
// untouchable at its start, for bullets updated by hand; and the shots they left pending.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/game/Frame.h"
#include "game/engine/Angle.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/SimpleShot.h"
#include "tests/game/bosses/boss3/Boss3TestSupport.h"
#include "tests/game/engine/PlayTestSupport.h"

namespace Boss3Testing {

// Degrees of a heading in [0, 360).
inline float DegreesOf(Qor::Angle heading) {
    const float d = std::atan2(heading.GetSin(), heading.GetCos()) * 180.0f / Qor::kPi;
    return d < 0.0f ? d + 360.0f : d;
}

inline std::vector<Qor::DelayEffect*> Pending(const Qor::GamePanel& game) {
    std::vector<Qor::DelayEffect*> found;
    for (Qor::Effect* effect : game.effectLayers[Qor::kShotEffectLayer])
        if (auto* d = dynamic_cast<Qor::DelayEffect*>(effect)) found.push_back(d);
    return found;
}

class QuietField : public PlayTesting::PlayTest {
protected:
    void start(int32_t difficulty) {
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        PlayTesting::TestStage::settings.finishAfter = 1 << 30;
        run = PlayTesting::NewRun(0, difficulty);
        Vesk::Game::Frame::GetInstance()->AddPanel(run);
        PlayTesting::Untouchable(*run);
    }
    // The object's own updates until its age reaches age.
    template <class T> void age(T& object, int32_t age) {
        while (object.frame < age)
            object.Update();
    }
    void TearDown() override {
        Vesk::Game::Frame::GetInstance()->panels.clear();
        run.Reset();
        PlayTesting::PlayTest::TearDown();
    }

    Vesk::Ptr<Qor::GamePanel> run;
};

} // namespace Boss3Testing
