// Enemy bullets and lasers on the real play screen under the headless display: per simulation
// step the updates, the collision passes against the ship and the deletion pass (one
// GamePanel::Update), then the drawing of the enemy shots and of effect layer 5 in list order
// through a real Graphics2D and its batching. A baseline does the same arithmetic on flat arrays
// into a plain vertex array, measured in the same run.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "BenchClock.h"
#include "StepMarks.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/ImageSource.h"
#include "game/app/data/ArcInStream.h"
#include "game/engine/CurvedLaser.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/Effect.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shape.h"
#include "game/engine/SimpleShot.h"
#include "platform_test.h"

namespace {

namespace fs = std::filesystem;

// Both constants count drawn frames, not steps. At four steps a frame the warm-up is 480 steps and
// the measured part 800.
constexpr int kWarmUp = 120;
constexpr int kFrames = 200;
constexpr float kCentreX = 270.0f;
constexpr float kCentreY = 250.0f;

// Holds still outside the off-field box, where no shot ever reaches it: every shot is still
// tested against its body and its graze circle in every step.
class BenchShip : public Qor::Player {
public:
    // baselineSeconds tests against the same point, so a change here must be made there too.
    BenchShip() {
        x = -100.0f;
        y = 300.0f;
    }
    void Update() override {}
    void Bomb() override {}
};

// A script bullet with a step of its own: it turns a little every step.
class TurningShot : public Qor::AngleShot {
public:
    TurningShot(Qor::Angle& heading, float speed, int32_t kind, float turn)
        : AngleShot(heading, speed, kind, kCentreX, kCentreY), turn(Qor::Angle::FromRadians(turn)) {
    }
    // The velocity is worked out before the base step runs, so that step already uses the new
    // heading.
    void Update() override {
        heading += turn;
        vx = speed * heading.GetCos();
        vy = speed * heading.GetSin();
        AngleShot::Update();
    }
    Qor::Angle turn;
};

// A petal of a flower: the head circles at 3.5 pixels a step.
class PetalLaser : public Qor::CurvedLaser {
public:
    // At 3.5 pixels a step, a turn of 0.015 radians gives a circle of about 233 pixels radius, and
    // 0.012 one of about 292. The sign of the turn sets the direction.
    PetalLaser(int32_t n, int32_t kind, float direction, float turn)
        : CurvedLaser(kCentreX, kCentreY, n, kind), course(Qor::Angle::FromRadians(direction)),
          turn(Qor::Angle::FromRadians(turn)) {}
    void Update() override {
        course += turn;
        vx = 3.5f * course.GetCos();
        vy = 3.5f * course.GetSin();
        CurvedLaser::Update();
    }
    Qor::Angle course;
    Qor::Angle turn;
};

// The scene of the measured scenario: it tops the lists up in every step.
std::function<void(Qor::GamePanel&, Qor::GamePanelProxy&)> topUp;

class BenchScene : public Qor::STGScene {
public:
    // Tops up once, then yields until the scene is resumed. The loop has no exit, so CreateNext
    // has no scene to offer. An exception from topUp would end the program, because Run is
    // noexcept.
    void Run() noexcept override {
        for (;;) {
            topUp(*gamePanel, *this);
            Yield();
        }
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

// Shots still waiting behind their spawn glow are effects, not yet enemy shots, so the top-ups
// have to count them separately.
size_t pending(Qor::GamePanel& game) {
    return game.effectLayers[Qor::kShotEffectLayer].size();
}

// Steps a generator that wraps at 32 bits and keeps its top 24, which a float holds exactly, so
// the result is at least 0 and below 1. A seed of 1 becomes 1015568748, which gives about 0.2365.
float uniformOf(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) * (1.0f / 16777216.0f);
}

// Rings of 100 from four sheets; each ring one kind, or the kinds alternating shot by shot.
// Every fourth ring waits 20 steps behind its spawn glow.
void topUpRings(Qor::GamePanel& game, Qor::GamePanelProxy& proxy, size_t target, bool interleaved) {
    static const int32_t kinds[] = {5, 21, 37, 118};
    static uint32_t seed = 1;
    static int32_t ring = 0;
    // Pending shots count towards the target; otherwise every delayed ring would be spawned again
    // in each step of its wait. Only whole rings are added, so the total can pass the target by up
    // to 99.
    while (game.enemyShots.size() + pending(game) < target) {
        const float speed = 1.0f + 2.0f * uniformOf(seed);
        // Turns the ring by less than the 3.6 degrees between its shots, so that successive rings
        // don't line up.
        const float offset = 3.6f * uniformOf(seed);
        const int32_t delay = ring % 4 == 0 ? 20 : 0;
        for (int32_t i = 0; i < 100; ++i) {
            Qor::Angle dir(offset + 3.6f * float(i));
            const int32_t kind = interleaved ? kinds[i % 4] : kinds[ring % 4];
            proxy.AddAngleShot(dir, speed, kind, delay, kCentreX, kCentreY);
        }
        ++ring;
    }
}

void topUpFlower(Qor::GamePanel& game, Qor::GamePanelProxy& proxy) {
    static uint32_t seed = 2;
    size_t lasers = 0;
    for (Qor::Shot* shot : game.enemyShots)
        if (dynamic_cast<PetalLaser*>(shot)) ++lasers;
    // Only the missing petals are added. On the first call i runs from 0 to 119, which gives 80
    // lasers of 80 points and then 40 of 100.
    for (size_t i = lasers; i < 120; ++i) {
        const float direction = 6.2831853f * uniformOf(seed);
        const bool large = i >= 80;
        game.AddEnemyShot(
            new PetalLaser(large ? 100 : 80, large ? 5 : 0, direction, large ? -0.012f : 0.015f));
    }
    // The sizes are unsigned, so this relies on the loop above having brought the list to at least
    // 120; with fewer, the difference would wrap to a huge number and no bullets would be added.
    while (game.enemyShots.size() - 120 < 1000) {
        const float offset = 3.6f * uniformOf(seed);
        for (int32_t i = 0; i < 100; ++i) {
            Qor::Angle dir(offset + 3.6f * float(i));
            proxy.AddAngleShot(dir, 1.5f, 37, 0, kCentreX, kCentreY);
        }
    }
}

// Every shot has its own step; 60 shots wait behind their glow; one sheet.
void topUpFinal(Qor::GamePanel& game, Qor::GamePanelProxy& proxy) {
    static uint32_t seed = 3;
    while (game.enemyShots.size() < 1600) {
        const float speed = 1.0f + 2.0f * uniformOf(seed);
        // Between -0.01 and 0.01 radians a step, at most about 0.57 degrees either way. The 80
        // shots of a ring share one turn and one speed.
        const float turn = 0.02f * (uniformOf(seed) - 0.5f);
        for (int32_t i = 0; i < 80; ++i) {
            // A named variable, because TurningShot's constructor takes the angle by non-const
            // reference and a temporary would not bind to it.
            Qor::Angle dir(4.5f * float(i));
            game.AddEnemyShot(new TurningShot(dir, speed, int32_t(i % 16), turn));
        }
    }
    // Each call must add to the pending list for this loop to end, so the delay of 30 can't be 0.
    while (pending(game) < 60) {
        Qor::Angle dir(360.0f * uniformOf(seed));
        proxy.AddAngleShot(dir, 2.0f, int32_t(pending(game) % 16), 30, kCentreX, kCentreY);
    }
}

// Deletes its Graphics2D before returning, so the caller's timing includes the flush.
void drawShots(Qor::GamePanel& game, Vesk::Game::Graphics* graphics) {
    Vesk::Game::Graphics2D* g = graphics->CreateGraphics2D();
    for (Qor::Shot* shot : game.enemyShots)
        shot->Draw(g);
    for (Qor::Effect* effect : game.effectLayers[Qor::kShotEffectLayer])
        effect->Draw(g);
    delete g; // the flush
}

// What the baseline does per step: one object moved and tested against two circles per hit
// circle, one quad of six vertices per drawn piece.
struct Counts {
    size_t objects = 0, circles = 0, quads = 0;
};

Counts countOf(Qor::GamePanel& game) {
    Counts counts;
    for (Qor::Shot* shot : game.enemyShots) {
        ++counts.objects;
        if (auto* laser = dynamic_cast<Qor::CurvedLaser*>(shot)) {
            // A laser that is still growing counts only the points up to its head: head 9 means 10
            // circles and 10 quads, while a full laser of 80 points counts 80 of each.
            const int32_t points = laser->full ? laser->pointCount : laser->head + 1;
            counts.circles += size_t(points);
            counts.quads += size_t(points);
        } else {
            ++counts.circles;
            ++counts.quads;
        }
    }
    // A waiting shot is stepped and drawn but adds no circle, since it can't hit anything yet.
    counts.objects += pending(game);
    counts.quads += pending(game);
    return counts;
}

struct Flat {
    float x, y, vx, vy, c, s, r;
    bool alive;
};

// The same arithmetic on flat arrays: moves, off-field flags, two circle tests, turned quads.
double baselineSeconds(const Counts& counts, int steps) {
    // The moves index by object and the tests by circle, so the array has to cover the larger
    // count. One full laser is 1 object but 80 circles or more.
    std::vector<Flat> flat(std::max(counts.circles, counts.objects));
    for (size_t i = 0; i < flat.size(); ++i) {
        const float a = 0.01f * float(i);
        // Headings are 0.01 radians apart and each body moves one pixel a step. c and s repeat the
        // heading for turning the quad.
        flat[i] = {kCentreX,    kCentreY,    std::cos(a), std::sin(a),
                   std::cos(a), std::sin(a), 4.0f,        true};
    }
    // Allocated before the clock starts and refilled from the front in every step, so no
    // allocation is timed.
    std::vector<Vesk::Game::Vertex2D> out(counts.quads * 6);
    const float px = -100.0f, py = 300.0f;
    uint64_t touched = 0;
    const double start = ThreadSeconds();
    for (int step = 0; step < steps; ++step) {
        for (size_t i = 0; i < counts.objects; ++i) {
            Flat& f = flat[i];
            f.x += f.vx;
            f.y += f.vy;
            f.alive = !(f.x < -50.0f || f.x > 590.0f || f.y < -53.0f || f.y > 651.0f);
            // Bodies that leave go back to the centre instead of being removed, so every step does
            // the same amount of work.
            if (!f.alive) {
                f.x = kCentreX;
                f.y = kCentreY;
            }
        }
        for (size_t i = 0; i < counts.circles; ++i) {
            const Flat& f = flat[i];
            const float dx = f.x - px, dy = f.y - py, d = dx * dx + dy * dy;
            // Two tests per circle, against radii of 1 and 20 around the ship's point. The
            // comparisons are added up rather than branched on.
            touched += (d < (f.r + 1.0f) * (f.r + 1.0f)) + (d < (f.r + 20.0f) * (f.r + 20.0f));
        }
        size_t n = 0;
        for (size_t i = 0; i < counts.quads; ++i) {
            // Waiting shots add quads but no circles, so there can be more quads than bodies; the
            // remainder reuses bodies from the start.
            const Flat& f = flat[i % flat.size()];
            // Half the side is 8. At heading 0, a is 0 and b is 8, which puts the corners at (8,
            // -8), (8, 8), (-8, -8) and (-8, 8).
            const float a = -f.s * 8.0f, b = f.c * 8.0f;
            const float xs[4] = {-a + b, a + b, -a - b, a - b},
                        ys[4] = {-b - a, b - a, -b + a, b + a};
            // Two triangles that share the edge between corners 1 and 2, both wound the same way.
            static const int order[6] = {0, 1, 2, 3, 2, 1};
            for (int k : order)
                out[n++] = {f.x + xs[k], f.y + ys[k], 0, 1, 0xFFFFFFFF, 0, 0};
        }
    }
    const double seconds = (ThreadSeconds() - start) / steps;
    // Printing depends on touched, so the compiler can't drop the circle loop as dead code. Live
    // bodies stay at least 50 pixels from the ship's point and the wider test reaches 24, so the
    // sum is 0.
    if (touched == 1) std::printf(" "); // keeps the tests
    return seconds;
}

struct Scenario {
    const char* name;
    std::function<void(Qor::GamePanel&, Qor::GamePanelProxy&)> topUp;
    // Steps per drawn frame: 4 for a fast-forwarded replay.
    int stepsPerFrame;
    double goalMs;
};

using StepMarks::marks;

// The step's time by part, summed over the measured steps.
struct Parts {
    double updates = 0, passes = 0, deletion = 0;
};
// Filled by stepEnded and read by run. It gathers warm-up steps as well, so run clears it when
// measuring begins.
Parts parts;

// Closes one step and prepares the next. The marks are set in the order start, updated, tested,
// ended, and each part is the gap between two neighbours.
void stepEnded(Qor::GamePanel& game) {
    marks.ended = ThreadSeconds();
    parts.updates += marks.updated - marks.start;
    parts.passes += marks.tested - marks.updated;
    parts.deletion += marks.ended - marks.tested;
    // In a frame of several steps the next one starts where this one ended. For the first step of
    // a frame, run sets the start itself, so drawing isn't charged to the updates.
    marks.start = marks.ended;
    // The deletion pass destroys the marker in every step, so a new one goes to the head of the
    // list, where that pass meets it first.
    game.enemyShots.push_front(new StepMarks::DeletionStart);
}

void run(const Scenario& scenario) {
    // Must be set before the panel is first updated: BenchScene calls it, and calling an empty
    // std::function throws.
    topUp = scenario.topUp;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    IDirect3DDevice9* device = graphics->GetDevice().Get();
    auto game = Vesk::MakePtr<Qor::GamePanel>(0, 2);
    frame->AddPanel(game);
    game->AddEffect(new StepMarks::UpdatesEnd);
    // stepEnded only supplies the marker for the following step, so the first one is added here.
    // Without it the first step would have no tested time.
    game->enemyShots.push_front(new StepMarks::DeletionStart);
    double stepSeconds = 0, drawSeconds = 0;
    size_t shots = 0;
    for (int i = 0; i < kWarmUp + kFrames; ++i) {
        if (i == kWarmUp) parts = Parts();
        const double start = ThreadSeconds();
        marks.start = start;
        for (int s = 0; s < scenario.stepsPerFrame; ++s)
            game->Update();
        const double stepped = ThreadSeconds();
        PlatformTest::DiscardDraws(device, true);
        drawShots(*game, graphics);
        const double drawn = ThreadSeconds();
        if (i < kWarmUp) continue;
        stepSeconds += stepped - start;
        drawSeconds += drawn - stepped;
        shots += game->enemyShots.size();
    }
    // One more draw, untimed and with discarding off; the change in the device's counter gives the
    // draw calls of a frame.
    PlatformTest::DiscardDraws(device, false);
    const uint64_t drawsBefore = PlatformTest::DrawCount(device);
    drawShots(*game, graphics);
    const uint64_t draws = PlatformTest::DrawCount(device) - drawsBefore;
    // Counts and pending shots are read while the panel still exists, since it is released just
    // below.
    const Counts counts = countOf(*game);
    const size_t delayed = pending(*game);
    const double baseline = baselineSeconds(counts, kFrames * scenario.stepsPerFrame);
    // The frame's reference goes first, then this function's own, so the next scenario starts with
    // a panel of its own.
    frame->panels.clear();
    game.Reset();

    // Step times are divided by steps and draw times by frames. With four steps a frame that is
    // 800 against 200.
    const double steps = double(kFrames) * scenario.stepsPerFrame;
    const double perStep = stepSeconds / steps;
    const double draw = drawSeconds / kFrames;
    std::printf("%s: %.0f shots on average, %zu pending delays at the end\n", scenario.name,
                double(shots) / kFrames, delayed);
    std::printf("  CPU per step: %.3f ms (updates with the script's spawns %.3f, passes %.3f, "
                "deletion %.3f); drawing %.3f ms per frame\n",
                perStep * 1e3, parts.updates / steps * 1e3, parts.passes / steps * 1e3,
                parts.deletion / steps * 1e3, draw * 1e3);
    if (scenario.stepsPerFrame > 1)
        std::printf("  a fast-forward frame (%d steps, 1 draw): %.3f ms\n", scenario.stepsPerFrame,
                    (stepSeconds + drawSeconds) / kFrames * 1e3);
    std::printf("  draw calls per frame: %llu\n", static_cast<unsigned long long>(draws));
    std::printf("  baseline (flat arrays, %zu objects, %zu circles, %zu quads): %.3f ms per step; "
                "step + draw / baseline %.1fx\n",
                counts.objects, counts.circles, counts.quads, baseline * 1e3,
                (perStep + draw) / baseline);
    // The goal is in milliseconds and the measured times are in seconds.
    std::printf("  goal, under %.0f ms per step including drawing: %s\n", scenario.goalMs,
                perStep + draw < scenario.goalMs * 1e-3 ? "met" : "missed");
}

Qor::STGScene* makeStage(int) {
    return new BenchScene();
}

Qor::Player* makeShip(int) {
    return new BenchShip();
}

Vesk::Ptr<Vesk::InStream> openArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<Qor::ArcInStream>(name.c_str());
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_bullets: no display (run it under xvfb-run)\n");
        // Returns 0, so a machine without a display doesn't count as a failure.
        return 0;
    }
    const fs::path data = KARVELLE_DATA_DAT;
    const fs::path dir = fs::temp_directory_path() / "karvelle-bench-bullets";
    fs::create_directories(dir);
    // Overwriting lets a run succeed when an earlier one left its copy behind.
    fs::copy_file(data, dir / "data.dat", fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    Vesk::Game::ImageSource = openArchiveImage;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->title = L"Bullet benchmark";
    frame->Initialize(SW_SHOWDEFAULT);
    // The hooks have to be in place before run creates the first panel, so that it gets the
    // bench's stage and ship.
    Qor::playHooks.makeStage = makeStage;
    Qor::playHooks.makeShip = makeShip;
    Qor::playHooks.stepEnded = stepEnded;

    std::printf("bench_bullets: %d frames after %d of warm-up; drawing timed in the device layer "
                "without the rasteriser\n",
                kFrames, kWarmUp);
    // The lambdas fit topUpRings to the two arguments of a scenario. The top-ups keep their seeds
    // in static variables, so (a') and (b') carry on the sequences of (a) and (b), and changing
    // the order changes the shots.
    const Scenario scenarios[] = {
        {"(a) 5,000 angle shots, rings of one sheet each",
         [](Qor::GamePanel& g, Qor::GamePanelProxy& p) { topUpRings(g, p, 5000, false); }, 1, 2},
        {"(a') 5,000 angle shots, sheets interleaved shot by shot",
         [](Qor::GamePanel& g, Qor::GamePanelProxy& p) { topUpRings(g, p, 5000, true); }, 1, 2},
        {"(b) 80 curved lasers of 80 points, 40 of 100, 1,000 bullets", topUpFlower, 1, 3},
        {"(b') the same, fast-forwarded", topUpFlower, 4, 3},
        {"(c) 1,600 shots with their own step, 60 delays, one sheet", topUpFinal, 1, 2},
    };
    for (const Scenario& scenario : scenarios)
        run(scenario);
    // Leaves the directory before deleting it, as some systems refuse to remove the current one.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
