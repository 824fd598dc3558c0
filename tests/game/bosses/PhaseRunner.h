// The phase runner: the scene runner started on a boss phase or closing scene of the catalogue,
// with the player pinned at a point (and untouchable) or free and real. It logs by step every
// object handed over with its kind, heading, speed and delay, and the run's state after each
// step: the scene, the boss, the music fade, the music-room bytes, the draws taken and the state
// hash. Kill hits the boss through the real collision pass; ForceDraws queues the values of the
// next draws.
//
// Link phase_test_support.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/app/saves/MusicRoomData.h"
#include "game/engine/BossScene.h"
#include "tests/game/stages/SceneRunner.h"

namespace PhaseTesting {

// One object as it was handed over, with what the boss tests look at.
struct Spawn {
    SceneTesting::Added added;
    // The bullet kind of a shot or pending shot, the kind of an item; -1 otherwise.
    int32_t kind = -1;
    // Degrees, shots and pending shots only.
    float heading = 0.0f;
    // The speed of an AngleShot, pending or not; 0 otherwise.
    float speed = 0.0f;
    // A pending shot's steps before it enters play; 0 for everything else.
    int32_t delay = 0;
};

// The run after one step.
struct StepRecord {
    int32_t step;
    // The current scene's class, without Qor::.
    std::string scene;
    // The boss fields, while the scene is a boss phase.
    bool boss = false;
    float x = 0.0f;
    float y = 0.0f;
    int32_t hp = 0;
    bool invincible = false;
    bool shape = false;
    int32_t fadeFrames = 0;
    std::array<uint8_t, Qor::kMusicTrackCount> musicRoom{};
    // Outputs taken from the generator in the step.
    int64_t draws = 0;
    uint64_t hash = 0;
};

struct Point {
    float x, y;
};

struct PhaseOptions {
    int32_t difficulty = 0;
    int32_t ship = 0;
    uint32_t seed = 12345;
    // Held there, set again after every step; empty leaves the ship to itself.
    std::optional<Point> pin = Point{270.0f, 400.0f};
    // The ship cannot be hit, grazed or given the barrier.
    bool untouchable = true;
    // Runs as a playback: a record of this seed whose every input word is empty.
    bool replay = false;
};

class PhaseRunner {
public:
    // The run's first scene is the catalogue's scene of that name.
    explicit PhaseRunner(const std::string& phase, PhaseOptions options = {});

    bool Step() { return scene.Step(); }
    bool RunTo(int32_t step) { return scene.RunTo(step); }
    int32_t Steps() const { return scene.Steps(); }
    Qor::GamePanel& Game() const { return scene.Game(); }
    // The current phase; null while the scene is no boss.
    Qor::BossScene* Boss() const { return Game().boss; }
    // The current scene's class, without Qor::.
    std::string SceneName() const;

    // A player shot of that power on the boss, hit in the next step's collision pass; nothing
    // without a boss.
    void Kill(int32_t power);
    // The next draws give these values, in order; the generator still advances.
    void ForceDraws(std::vector<float> values);
    // A new position for the pinned ship, from the next step on.
    void Pin(Point at);

    // The objects handed over in one step, the run's construction counting as step 1; filtered
    // by class when type is given, by pending shots (delay > 0) when pending is set.
    std::vector<Spawn> SpawnsAt(int32_t step, const std::string& type = "",
                                bool pending = false) const;
    // The record of a step that ran.
    const StepRecord& At(int32_t step) const;

    // Before the scene runner, which logs into it while it builds the run.
    std::vector<Spawn> spawns;
    std::vector<StepRecord> steps;
    // Draws the first scene's construction took.
    int64_t constructionDraws = 0;
    SceneTesting::SceneRunner scene;

private:
    void stepEnded(Qor::GamePanel& game);
    // Advances the copy to the run's generator.
    int64_t drawsSince();

    std::optional<Point> pin;
    std::mt19937 rng;
};

} // namespace PhaseTesting
