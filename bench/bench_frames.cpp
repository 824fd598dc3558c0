// Whole frames of the densest scenes on HARD drawn for real through the device and presented
// (the rasteriser included), each at x1 (a step a frame) and x4 (four steps a frame), steps 600
// to 1200: wall and whole-process CPU per frame, the device's draw calls and the pixels shaded
// (the clipped screen area of every triangle drawn, counted in a second run of the same steps
// with the draws discarded). The title likewise, and paced to 60 frames a second as the main loop
// runs it. Beside them, in the same run, the floor: one full-screen textured quad with the
// cheapest state, and each scene's CPU per shaded pixel (beyond an empty frame's clear and
// Present) as a ratio to it. The rasteriser's
// threads are whatever LP_NUM_THREADS gives; --plain draws without the device's shortcuts.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchField.h"
#include "BenchPlay.h"
#include "framework/game/FPSControler.h"
#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/screens/TitlePanel.h"
#include "game/engine/PlayHooks.h"
#include "platform_test.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

using BenchField::Percentile;

constexpr int32_t kFrom = 600;
constexpr int32_t kTo = 1200;
constexpr int32_t kDifficulty = 2;
constexpr int32_t kSpeeds[] = {1, 4};
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// The title's lights live 200 frames: after these the screen holds its usual number.
constexpr int32_t kTitleWarmUp = 300;
constexpr int32_t kTitleFrames = 600;
constexpr int32_t kPacedFrames = 180;
constexpr int32_t kFloorFrames = 300;
// The last phase's frame at 1 rasteriser thread and at more.
constexpr double kOneThreadGoal = 33e-3;
constexpr double kThreadsGoal = 16.7e-3;
constexpr double kTitleCoresGoal = 1.0;
constexpr double kRatioGoal = 2.0;

struct Scene {
    const char* name;
    const char* label;
};
constexpr Scene kScenes[] = {{"Boss3_10", "final boss, last phase"},
                             {"Boss3_6", "final boss, sixth phase"},
                             {"Boss3_8", "final boss, eighth phase"},
                             {"Stage3", "stage 3"},
                             {"Stage2_2", "stage 2, second half"}};

double seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

IDirect3DDevice9* device() {
    return Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
}

struct Frames {
    std::vector<double> wall, cpu;
    double calls = 0;
    double pixels = 0;
};

// One timed frame: the update, the drawing and the Present.
template <class Work> void timeFrame(Frames& f, Work work) {
    const uint64_t calls = PlatformTest::DrawCount(device());
    const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    work();
    device()->Present(nullptr, nullptr, nullptr, nullptr);
    f.wall.push_back(seconds(CLOCK_MONOTONIC) - wall);
    f.cpu.push_back(seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu);
    f.calls += double(PlatformTest::DrawCount(device()) - calls);
}

void clearTarget() {
    device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
}

// Steps `speed` steps a frame from kFrom to kTo, drawing each frame; with count, the draws are
// discarded and their area summed instead of timed.
Frames runScene(const char* name, int32_t speed, bool count) {
    SceneTesting::SceneRunner runner(name, SceneTesting::RunOptions{.difficulty = kDifficulty});
    QuietRunner();
    Qor::GamePanel& game = runner.Game();
    Frames f;
    if (!runner.RunTo(kFrom - 1)) return f;
    PlatformTest::DiscardDraws(device(), count);
    PlatformTest::CountCoverage(device(), count);
    const double before = PlatformTest::CoveredPixels(device());
    int32_t frames = 0;
    bool running = true;
    while (running && runner.Steps() + speed <= kTo) {
        timeFrame(f, [&] {
            for (int32_t i = 0; i < speed && running; ++i)
                running = runner.Step();
            clearTarget();
            TimePlayDraw(game);
        });
        ++frames;
    }
    f.pixels = (PlatformTest::CoveredPixels(device()) - before) / std::max(frames, 1);
    PlatformTest::DiscardDraws(device(), false);
    PlatformTest::CountCoverage(device(), false);
    return f;
}

void drawTitle(Qor::TitlePanel& title) {
    clearTarget();
    std::unique_ptr<Vesk::Game::Graphics2D> g2(
        Vesk::Game::Graphics::GetInstance()->CreateGraphics2D());
    title.Draw2D(g2.get());
}

// The title as the start-up's return leaves it, its lights at their usual number; paced, each
// frame waits on the main loop's pacer before its Present.
Frames runTitle(bool count, bool paced) {
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->panels.clear();
    Vesk::Ptr<Qor::TitlePanel> title = Vesk::MakePtr<Qor::TitlePanel>(false);
    frame->AddPanel(title);
    for (int32_t i = 0; i < kTitleWarmUp; ++i)
        title->Update();
    PlatformTest::DiscardDraws(device(), count);
    PlatformTest::CountCoverage(device(), count);
    const double before = PlatformTest::CoveredPixels(device());
    Frames f;
    const int32_t frames = paced ? kPacedFrames : kTitleFrames;
    for (int32_t i = 0; i < frames; ++i) {
        timeFrame(f, [&] {
            title->Update();
            drawTitle(*title);
            if (paced) frame->pacer->Wait();
        });
    }
    f.pixels = (PlatformTest::CoveredPixels(device()) - before) / frames;
    PlatformTest::DiscardDraws(device(), false);
    PlatformTest::CountCoverage(device(), false);
    frame->panels.clear();
    return f;
}

// One full-screen quad a frame: opaque texture, point sampling, no blending, the texture's
// colour alone.
Frames runFloor(bool quad) {
    IDirect3DDevice9* d = device();
    IDirect3DTexture9* texture = nullptr;
    d->CreateTexture(kScreenWidth, kScreenHeight, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture,
                     nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    auto* texels = static_cast<uint32_t*>(locked.pBits);
    for (int32_t i = 0; i < kScreenWidth * kScreenHeight; ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    texture->UnlockRect(0);
    struct Vertex {
        float x, y, z, rhw, u, v;
    };
    const float w = kScreenWidth - 0.5f, h = kScreenHeight - 0.5f;
    const Vertex corners[4] = {{-0.5f, -0.5f, 0, 1, 0, 0},
                               {w, -0.5f, 0, 1, 1, 0},
                               {-0.5f, h, 0, 1, 0, 1},
                               {w, h, 0, 1, 1, 1}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    d->CreateVertexBuffer(sizeof corners, 0, D3DFVF_XYZRHW | D3DFVF_TEX1, D3DPOOL_MANAGED, &buffer,
                          nullptr);
    void* data = nullptr;
    buffer->Lock(0, 0, &data, 0);
    std::memcpy(data, corners, sizeof corners);
    buffer->Unlock();
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTexture(0, texture);
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    d->SetStreamSource(0, buffer, 0, sizeof(Vertex));
    Frames f;
    for (int32_t i = 0; i < kFloorFrames; ++i) {
        timeFrame(f, [&] {
            clearTarget();
            d->BeginScene();
            if (quad) d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
            d->EndScene();
        });
    }
    f.pixels = quad ? double(kScreenWidth) * kScreenHeight : 0.0;
    d->SetTexture(0, nullptr);
    d->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    texture->Release();
    // The sinks set their own states again; the ones the floor changed go back to the defaults.
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_BORDER);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_BORDER);
    return f;
}

// A frame's own fixed cost (the clear and the Present): the empty frame's median CPU.
double emptyFrame = 0;

// CPU beyond the empty frame's, per shaded pixel.
double nsPerPixel(const Frames& f) {
    return f.pixels > 0 ? (Percentile(f.cpu, 0.5) - emptyFrame) * 1e9 / f.pixels : 0.0;
}

void printRow(const char* label, const char* speed, const Frames& timed, double pixels,
              double floor, const char* goal) {
    if (timed.wall.empty()) {
        std::printf("  %-26s %-3s no frame ran\n", label, speed);
        return;
    }
    Frames f = timed;
    f.pixels = pixels;
    const double ratio = floor > 0 ? nsPerPixel(f) / floor : 0.0;
    std::printf("  %-26s %-3s wall %6.2f p99 %6.2f | cpu %6.2f p99 %6.2f | %5.0f calls | "
                "%5.2f Mpx (%4.2f screens) | %5.2f ns/px = %4.2fx floor%s | %s\n",
                label, speed, Percentile(f.wall, 0.5) * 1e3, Percentile(f.wall, 0.99) * 1e3,
                Percentile(f.cpu, 0.5) * 1e3, Percentile(f.cpu, 0.99) * 1e3,
                f.calls / double(f.wall.size()), pixels * 1e-6,
                pixels / (double(kScreenWidth) * kScreenHeight), nsPerPixel(f), ratio,
                ratio < kRatioGoal ? "" : " (over 2x)", goal);
}

const char* goalText(bool met) {
    return met ? "goal met" : "goal missed";
}

// With names given (scene names, or "title"), only those run; --plain is not a name.
bool chosen(int argc, char** argv, const char* name) {
    bool named = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--plain") continue;
        named = true;
        if (std::string(argv[i]) == name) return true;
    }
    return !named;
}

bool plain(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--plain") return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!SceneTesting::PrepareDisplay()) return 0;
    // --plain: the device's draws as the state reads, for a before-and-after in one build.
    PlatformTest::PlainDraws(device(), plain(argc, argv));
    const char* threads = std::getenv("LP_NUM_THREADS");
    const double frameGoal = threads && std::atoi(threads) == 1 ? kOneThreadGoal : kThreadsGoal;
    std::printf("bench_frames: HARD, steps %d to %d, whole frames presented; ms per frame "
                "(median, p99), LP_NUM_THREADS=%s%s\n",
                kFrom, kTo, threads ? threads : "(default)",
                plain(argc, argv) ? ", plain draws" : "");
    const Frames empty = runFloor(false);
    emptyFrame = Percentile(empty.cpu, 0.5);
    printRow("empty frame: clear, Present", "", empty, 0, 0, "");
    const Frames floorFrames = runFloor(true);
    const double floor = nsPerPixel(floorFrames);
    printRow("floor: full-screen quad", "", floorFrames, floorFrames.pixels, floor, "");
    for (const Scene& scene : kScenes) {
        if (!chosen(argc, argv, scene.name)) continue;
        for (int32_t speed : kSpeeds) {
            const Frames timed = runScene(scene.name, speed, false);
            const Frames counted = runScene(scene.name, speed, true);
            const bool last = std::string(scene.name) == "Boss3_10";
            char goal[64] = "";
            if (last && !timed.wall.empty())
                std::snprintf(goal, sizeof goal, "%s (%.1f ms)",
                              goalText(Percentile(timed.wall, 0.5) < frameGoal), frameGoal * 1e3);
            printRow(scene.label, speed == 1 ? "x1" : "x4", timed, counted.pixels, floor, goal);
        }
    }
    if (!chosen(argc, argv, "title")) {
        SceneTesting::ReleaseDisplay();
        return 0;
    }
    const Frames title = runTitle(false, false);
    const Frames titleCounted = runTitle(true, false);
    printRow("title", "x1", title, titleCounted.pixels, floor, "");
    const Frames paced = runTitle(false, true);
    double wall = 0, cpu = 0;
    for (size_t i = 0; i < paced.wall.size(); ++i)
        wall += paced.wall[i], cpu += paced.cpu[i];
    const double cores = wall > 0 ? cpu / wall : 0.0;
    std::printf("  %-26s %.1f frames a second, %.2f cores of process CPU: %s (under %.0f)\n",
                "title paced to 60 fps", paced.wall.size() / wall, cores,
                goalText(cores < kTitleCoresGoal), kTitleCoresGoal);
    SceneTesting::ReleaseDisplay();
    return 0;
}
