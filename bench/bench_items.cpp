// One step's work on 1,500 dream items flying at the player: each item's update, the pick-up
// test against the player's circle and each item's Draw into a real 2D context in list order,
// with the dream sheet from the generated data.dat. CPU time of the main thread per step, and a
// baseline that does the same arithmetic over a flat array of structs in the same run.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <SDL.h>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/VertexAccepter.h"
#include "framework/game/image/ImageSource.h"
#include "game/app/data/ArcInStream.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "platform_test.h"

namespace {

constexpr int kItems = 1500;
// Steps per round: at up to 10.2 pixels a step no item reaches the player from the ring.
constexpr int kRoundSteps = 30;
constexpr int kRounds = 40;
constexpr float kRingNear = 400.0f;
constexpr float kRingFar = 700.0f;
// Item circle plus pick-up circle.
constexpr float kTouch = 8.0f + 20.0f;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class BenchPlayer : public Qor::Player {
public:
    void Bomb() override {}
};

Qor::Player* makeShip(int) {
    return new BenchPlayer;
}

Vesk::Ptr<Vesk::InStream> openArchiveImage(const std::wstring& name) {
    return Vesk::MakePtr<Qor::ArcInStream>(name.c_str());
}

struct Spot {
    float x, y;
};

// Item i's start on the ring around (cx, cy).
Spot ringSpot(int i, float cx, float cy) {
    const float turn = float(i) * 2.39996323f;
    const float r = kRingNear + (kRingFar - kRingNear) * float(i % 97) / 97.0f;
    return {cx + r * std::cos(turn), cy + r * std::sin(turn)};
}

// Past their pop, homing at 8, with their circle.
void placeItems(Qor::GamePanel& game) {
    int i = 0;
    for (Qor::Item* item : game.items) {
        const Spot s = ringSpot(i++, game.player->x, game.player->y);
        item->x = s.x;
        item->y = s.y;
        item->popTimer = 1;
        item->homingSpeed = 8.0f;
        item->Update();
    }
}

struct Figures {
    double update = 0, pickup = 0, draw = 0, flush = 0;
    int taken = 0;
};

void measure(Qor::GamePanel& game, Figures& f) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    const Vesk::Ptr<Qor::Shape, 0> circle = game.player->GetPickupShape();
    const float px = game.player->x, py = game.player->y;
    for (int round = 0; round < kRounds; ++round) {
        placeItems(game);
        for (int step = 0; step < kRoundSteps; ++step) {
            const double start = threadSeconds();
            for (Qor::Item* item : game.items)
                if (item->alive) item->Update();
            const double updated = threadSeconds();
            for (Qor::Item* item : game.items) {
                Vesk::Ptr<Qor::Shape, 0> own = item->GetHitShape();
                if (own && Qor::TestHit(own, circle, item->x, item->y, px, py)) ++f.taken;
            }
            const double tested = threadSeconds();
            Vesk::Game::Graphics2D* g = graphics->CreateGraphics2D();
            for (Qor::Item* item : game.items)
                item->Draw(g);
            const double drawn = threadSeconds();
            delete g;
            const double flushed = threadSeconds();
            f.update += updated - start;
            f.pickup += tested - updated;
            f.draw += drawn - tested;
            f.flush += flushed - drawn;
        }
    }
}

struct Flat {
    float x, y, vx, vy, speed;
};

// The same per-item arithmetic over plain structs: the speed, the heading's normalisation, the
// move, the distance test and the quad's four corners written to an array.
double baselineSeconds(float px, float py, int& taken) {
    std::vector<Flat> items(kItems);
    std::vector<Vesk::Game::Vertex2D> out(size_t(kItems) * 4);
    double total = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kItems; ++i) {
            const Spot s = ringSpot(i, px, py);
            items[size_t(i)] = {s.x, s.y, 0, 0, 8.0f};
        }
        const double start = threadSeconds();
        for (int step = 0; step < kRoundSteps; ++step) {
            size_t n = 0;
            for (Flat& f : items) {
                if (f.speed < 10.0f) f.speed += 0.2f;
                const float dx = px - f.x, dy = py - f.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                f.vx = f.speed * (dx / length);
                f.vy = f.speed * (dy / length);
                f.x += f.vx;
                f.y += f.vy;
                const float ex = f.x - px, ey = f.y - py;
                if (ex * ex + ey * ey < kTouch * kTouch) ++taken;
                const float left = f.x - 4.5f, top = f.y - 4.5f;
                out[n++] = {left, top, 0, 1, 0xFFFFFFFF, 0, 0};
                out[n++] = {left + 8, top, 0, 1, 0xFFFFFFFF, 1, 0};
                out[n++] = {left, top + 8, 0, 1, 0xFFFFFFFF, 0, 1};
                out[n++] = {left + 8, top + 8, 0, 1, 0xFFFFFFFF, 1, 1};
            }
        }
        total += threadSeconds() - start;
    }
    return total / (kRounds * kRoundSteps);
}

} // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("bench_items: no display (run it under xvfb-run)\n");
        return 0;
    }
    std::filesystem::current_path(std::filesystem::path(KARVELLE_DATA_DAT).parent_path());
    Vesk::Game::ImageSource = openArchiveImage;
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->logicalWidth = 800;
    frame->logicalHeight = 600;
    frame->title = L"Item benchmark";
    frame->Initialize(SW_SHOWDEFAULT);
    IDirect3DDevice9* device = Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
    // Mesa's software vertex stage would run on this thread: the draws are counted, not made.
    PlatformTest::DiscardDraws(device, true);

    Qor::playHooks.makeShip = makeShip;
    Vesk::Ptr<Qor::GamePanel> game = Vesk::MakePtr<Qor::GamePanel>(0, 0);
    for (int i = 0; i < kItems; ++i)
        game->AddItem(new Qor::Item(0, 0, 0, 0, 3));
    Figures warm, f;
    measure(*game, warm);
    const uint64_t drawsBefore = PlatformTest::DrawCount(device);
    measure(*game, f);
    const double steps = kRounds * kRoundSteps;
    const double drawCalls = double(PlatformTest::DrawCount(device) - drawsBefore) / steps;
    int baselineTaken = 0;
    const double baseline = baselineSeconds(game->player->x, game->player->y, baselineTaken);
    PlatformTest::DiscardDraws(device, false);

    const double total = (f.update + f.pickup + f.draw + f.flush) / steps;
    std::printf("bench_items: %d homing dream items, %d steps\n", kItems, int(steps));
    std::printf("  main-thread CPU per step: %.3f ms (update %.3f, pick-up test %.3f, draw %.3f, "
                "flush %.3f); %.1f draw calls; %d picked up (%d in the baseline)\n",
                total * 1e3, f.update / steps * 1e3, f.pickup / steps * 1e3, f.draw / steps * 1e3,
                f.flush / steps * 1e3, drawCalls, f.taken, baselineTaken);
    std::printf("  baseline (the same arithmetic over a flat array): %.3f ms; items / baseline "
                "%.1fx\n",
                baseline * 1e3, total / baseline);
    std::printf("  goal, under 0.5 ms of CPU per step: %s\n", total < 0.0005 ? "met" : "missed");
    return 0;
}
