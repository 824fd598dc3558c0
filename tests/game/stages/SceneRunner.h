// The scene runner: a real play screen started on one scene of the catalogue, headless over the
// generated data.dat, live from a fixed seed with no keys or playing back an in-memory replay of
// empty input. It logs by step every object handed to the play screen's enemy, effect,
// enemy-shot and item lists, and every sound and track started; it draws frames on demand.
//
// Link stage_test_support and engine_play_test_support (its environment sets up the display and
// the scratch folder for a test program; tools call PrepareDisplay instead).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/Ptr.h"
#include "game/engine/GamePanel.h"

namespace SceneTesting {

// One object as it was handed over. step: the run's simulation step that handed it over, the
// first being 1.
struct Added {
    int32_t step;
    // "enemy", "effect", "shot" or "item".
    std::string list;
    // The class with its namespaces, "Qor::Stage1Classes::firstEnem".
    std::string type;
    float x, y, vx, vy;
    // Enemies only; 0 for everything else.
    int32_t hp;
};

struct Heard {
    int32_t step;
    // The member name, UTF-8.
    std::string name;
};

struct RunOptions {
    int32_t difficulty = 0;
    int32_t ship = 0;
    uint32_t seed = 12345;
    // Runs as a playback: a record of this seed, its input words empty unless given below.
    bool replay = false;
    // With replay: the words played back instead of none. Not owned.
    const Qor::InputRecord* inputs = nullptr;
    // The ship cannot be hit, grazed or given the barrier.
    bool untouchable = true;
    // Told of every object as it is logged, from the run's construction on.
    std::function<void(const Qor::Sprite& object, const Added& added)> onAdded = {};
};

// The class with its namespaces, as Added::type gives it.
std::string TypeName(const std::type_info& type);

class SceneRunner {
public:
    // The run's first scene is the catalogue's scene of that name (a test failure and no run
    // for an unknown one). Installs the play screen's hooks (the real ships, stand-in screens).
    explicit SceneRunner(const std::string& scene, RunOptions options = {});
    // Closes the run if still open and takes the hooks and watchers back.
    ~SceneRunner();
    SceneRunner(const SceneRunner&) = delete;
    SceneRunner& operator=(const SceneRunner&) = delete;

    // One frame's update of the play screen, which runs one simulation step while it is on top;
    // false when no step ran (a screen over it: the stage was cleared or the run ended).
    bool Step();
    // Steps until `step` steps have run or a step fails to run; false in the latter case.
    bool RunTo(int32_t step);
    // The frame as the main loop draws it (scenery, then the field and the HUD), read back as
    // 800x600 D3DCOLOR pixels, rows top first. sceneryOnly: the scenery alone, without the field
    // and the HUD.
    std::vector<uint32_t> DrawFrame(bool sceneryOnly = false);
    // Deletes the play screen with everything on its field.
    void Close();

    Qor::GamePanel& Game() const { return *run; }
    // Steps run so far.
    int32_t Steps() const { return steps; }
    // What was added of one list, in order.
    std::vector<Added> AddedTo(const std::string& list) const;
    // What was added of one class, in order.
    std::vector<Added> AddedOf(const std::string& type) const;
    // The steps in which name was started.
    std::vector<int32_t> StepsHeard(const std::string& name) const;

    std::vector<Added> added;
    std::vector<Heard> heard;

    std::function<void(const Qor::Sprite&, const Added&)> onAdded;

private:
    Vesk::Ptr<Qor::GamePanel> run;
    int32_t steps = 0;
};

// For a program without the test environment: the headless display and a scratch folder with
// data.dat, as the tests have them. Returns false, saying why on standard error, on failure.
bool PrepareDisplay();
// Removes the scratch folder; the program stays in it, so that its exit-time writers write
// nothing.
void ReleaseDisplay();

} // namespace SceneTesting
