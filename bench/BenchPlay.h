// What the play-screen benchmarks share: one frame's drawing of a run, timed.
#pragma once

#include <memory>

#include "BenchClock.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PlayHooks.h"

// The scene runner without its logs: nothing but the play screen's own work is timed.
inline void QuietRunner() {
    Qor::playHooks.objectAdded = nullptr;
    Qor::soundWatcher = nullptr;
}

// Thread CPU seconds of the run's scenery, then its field and HUD, through the real batching.
inline double TimePlayDraw(Qor::GamePanel& game) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    const double start = ThreadSeconds();
    std::unique_ptr<Vesk::Game::Graphics3D> g3(graphics->CreateGraphics3D());
    game.Draw3D(g3.get());
    g3.reset();
    std::unique_ptr<Vesk::Game::Graphics2D> g2(graphics->CreateGraphics2D());
    game.Draw2D(g2.get());
    g2.reset();
    return ThreadSeconds() - start;
}
