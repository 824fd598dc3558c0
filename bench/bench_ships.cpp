// The ships' heaviest moments over a busy field of 5,000 enemy bullets (2% replaced every step,
// and every bullet a bomb turns into an item) and 200 enemies: ship 0 bombing in slow mode, its
// eight orbs and 30 homing shots hunting; ship 2's laid circle. Thread CPU time per step (median
// and p99; updates, then the passes), against flat arrays doing the same moves, searches and
// tests, measured in the same run.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "BenchField.h"
#include "StepMarks.h"
#include "framework/game/Frame.h"
#include "game/engine/Angle.h"
#include "game/engine/Bomb.h"
#include "game/engine/Enemy.h"
#include "game/engine/GamePanel.h"
#include "game/engine/HomingPShot.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace {

using namespace StepMarks;
using BenchField::NextFloat;
using BenchField::Wrap;
namespace fs = std::filesystem;

constexpr int kBullets = 5000;
constexpr int kBulletLife = 50;
constexpr int kEnemies = 200;
constexpr int kHomingShots = 30;
// The most items a boss phase leaves in the field; older ones are taken away first.
constexpr size_t kItems = 1500;
constexpr int kWarmUp = 50;
constexpr int kSteps = 1000;
// Bullets and enemies stay above the ship, which stands at its start.
constexpr float kLeft = 30.0f, kRight = 510.0f, kTop = 20.0f, kBottom = 340.0f;
constexpr float kShipX = 270.0f, kShipY = 400.0f;

Vesk::Ptr<Qor::Shape, 0> bulletShape;

class Bullet : public Qor::Shot {
public:
    Bullet(int32_t age)
        : Qor::Shot(bulletShape, NextFloat(kLeft, kRight), NextFloat(kTop, kBottom)) {
        vx = NextFloat(-2.0f, 2.0f);
        vy = NextFloat(-2.0f, 2.0f);
        frame = age;
    }
    void Update() override {
        Qor::Shot::Update();
        x = Wrap(x, kLeft, kRight);
        y = Wrap(y, kTop, kBottom);
        if (frame >= kBulletLife) Erase();
    }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

// Never dies: its drops are the cost of being hit.
class Target : public Qor::Enemy {
public:
    Target(float x, float y) : Qor::Enemy(1000000000, Vesk::MakePtr<Qor::Circle>(16.0f), x, y) {
        vx = 0.5f;
    }
    void Update() override {
        Qor::Enemy::Update();
        x = Wrap(x, kLeft, kRight);
    }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

// The field kept full: bullets back to 5,000, the homing shots back to 30, items down to 1,500,
// a new bomb as soon as the last has gone (in slow mode for ship 0).
class Field : public Qor::STGScene {
public:
    void Run() noexcept override {
        for (;;) {
            Qor::GamePanel& game = *gamePanel;
            for (int i = int(game.enemyShots.size()); i < kBullets; ++i)
                game.AddEnemyShot(new Bullet(0));
            int homing = 0;
            for (Qor::PShot* shot : game.playerShots)
                homing += dynamic_cast<Qor::HomingPShot*>(shot) != nullptr;
            for (; homing < kHomingShots && game.ship == 0; ++homing) {
                Qor::Angle heading(NextFloat(-150.0f, -30.0f));
                game.AddPlayerShot(new Qor::HomingPShot(
                    heading, {}, Vesk::MakePtr<Qor::Circle>(6.0f), kShipX, kShipY));
            }
            size_t items = game.items.size();
            for (auto it = game.items.begin(); items > kItems; ++it, --items)
                (*it)->Erase();
            if (game.bombs.empty()) {
                game.player->slowMode = true;
                game.player->Bomb();
            }
            Yield();
        }
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

struct Figures {
    std::vector<double> total, updates, passes;
    size_t items = 0;
};

Figures timeSteps(int32_t ship) {
    Qor::playHooks.makeStage = [](int) -> Qor::STGScene* { return new Field; };
    Qor::playHooks.makeShip = Qor::MakeShip;
    Qor::playHooks.readClock = [] { return 1u; };
    Qor::playHooks.stepEnded = [](Qor::GamePanel& game) {
        marks.ended = ThreadSeconds();
        game.enemyShots.push_front(new DeletionStart);
    };
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    Vesk::Ptr<Qor::GamePanel> run = Vesk::MakePtr<Qor::GamePanel>(ship, 0);
    app->AddPanel(run);
    for (int i = 0; i < kBullets; ++i)
        run->AddEnemyShot(new Bullet(i % kBulletLife + 1));
    for (int i = 0; i < kEnemies; ++i)
        run->AddEnemy(new Target(kLeft + float(i % 50) * 9.6f, 40.0f + float(i / 50) * 30.0f));
    run->AddEffect(new UpdatesEnd);
    run->enemyShots.push_front(new DeletionStart);
    Figures f;
    for (int i = 0; i < kWarmUp + kSteps; ++i) {
        marks.start = ThreadSeconds();
        run->Update();
        if (i < kWarmUp) continue;
        f.total.push_back(marks.ended - marks.start);
        f.updates.push_back(marks.updated - marks.start);
        f.passes.push_back(marks.ended - marks.updated);
        f.items = std::max(f.items, run->items.size());
    }
    app->panels.clear();
    return f;
}

// The same work on plain arrays: moves, the nearest-enemy search and steering of every homing
// shot, every bomb against every enemy and bullet (a touched bullet becomes a falling item), the
// body, graze and pick-up tests, the expired bullets compacted away and topped up.
using BenchField::Body;
using BenchField::Circles;

std::vector<double> timeFlat(int32_t ship) {
    std::vector<Body> bullets, enemies, homing, bombs, items;
    auto bullet = [](int32_t age) {
        const float x = NextFloat(kLeft, kRight);
        const float y = NextFloat(kTop, kBottom);
        const float vx = NextFloat(-2.0f, 2.0f);
        return Body{x, y, vx, NextFloat(-2.0f, 2.0f), 3.0f, age, true};
    };
    for (int i = 0; i < kBullets; ++i)
        bullets.push_back(bullet(i % kBulletLife + 1));
    for (int i = 0; i < kEnemies; ++i)
        enemies.push_back(
            {kLeft + float(i % 50) * 9.6f, 40.0f + float(i / 50) * 30.0f, 0.5f, 0, 16, 0, true});
    const int orbs = ship == 0 ? 8 : 1;
    const float bombRadius = ship == 0 ? 45.0f : 200.0f;
    const Body graze{kShipX, kShipY, 0, 0, 20, 0, true};
    std::vector<double> times;
    int contacts = 0;
    for (int step = 0; step < kWarmUp + kSteps; ++step) {
        const double start = ThreadSeconds();
        while (int(bullets.size()) < kBullets)
            bullets.push_back(bullet(0));
        while (ship == 0 && int(homing.size()) < kHomingShots)
            homing.push_back({kShipX, kShipY, 0, -8, 6, 0, true});
        if (bombs.empty())
            for (int i = 0; i < orbs; ++i)
                bombs.push_back({kShipX, kShipY, 1, -1, bombRadius, 0, true});
        for (Body& b : bullets) {
            b.x = Wrap(b.x + b.vx, kLeft, kRight);
            b.y = Wrap(b.y + b.vy, kTop, kBottom);
            if (++b.frame >= kBulletLife) b.alive = false;
        }
        for (Body& e : enemies)
            e.x = Wrap(e.x + e.vx, kLeft, kRight);
        for (Body& h : homing) {
            const Body* best = nullptr;
            float bestDistance = 0;
            for (const Body& e : enemies) {
                const float dx = e.x - h.x, dy = e.y - h.y, d = dx * dx + dy * dy;
                if (!best || d < bestDistance) best = &e, bestDistance = d;
            }
            const float length = std::sqrt(bestDistance);
            h.vx += (best->x - h.x) / length * 0.4f;
            h.vy += (best->y - h.y) / length * 0.4f;
            h.x += h.vx;
            h.y += h.vy;
            for (const Body& e : enemies)
                if (Circles(e, h)) {
                    h.alive = false;
                    break;
                }
            if (h.y < -53 || h.x < -50 || h.x > 590) h.alive = false;
        }
        for (Body& b : bombs) {
            b.x += b.vx;
            b.y += b.vy;
            if (++b.frame >= 240) b.alive = false;
        }
        for (Body& i : items) {
            i.y += i.vy;
            if (i.y > 687 || Circles(i, graze)) i.alive = false;
        }
        for (const Body& e : enemies)
            contacts += Circles(e, graze);
        for (const Body& b : bullets)
            contacts += b.alive && Circles(b, graze);
        for (const Body& b : bullets)
            contacts += b.alive && Circles(b, graze);
        for (const Body& bomb : bombs) {
            for (const Body& e : enemies)
                contacts += Circles(e, bomb);
            for (Body& b : bullets) {
                if (!b.alive || !Circles(b, bomb)) continue;
                b.alive = false;
                items.push_back({b.x, b.y, 0, 1, 8, 0, true});
            }
        }
        for (size_t i = 0; i + kItems < items.size(); ++i)
            items[i].alive = false;
        auto dead = [](const Body& b) { return !b.alive; };
        for (std::vector<Body>* list : {&bullets, &homing, &bombs, &items})
            list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
        if (step >= kWarmUp) times.push_back(ThreadSeconds() - start);
    }
    std::printf("    flat arrays: %zu items at the end, %d contacts\n", items.size(), contacts);
    return times;
}

void report(const char* name, int32_t ship) {
    const Figures f = timeSteps(ship);
    const std::vector<double> flat = timeFlat(ship);
    const double median = BenchField::Percentile(f.total, 0.5);
    const double flatMedian = BenchField::Percentile(flat, 0.5);
    std::printf("  %s: median %.3f ms, p99 %.3f ms (updates %.3f ms, passes and deletion %.3f "
                "ms); at most %zu items\n",
                name, median * 1e3, BenchField::Percentile(f.total, 0.99) * 1e3,
                BenchField::Percentile(f.updates, 0.5) * 1e3,
                BenchField::Percentile(f.passes, 0.5) * 1e3, f.items);
    std::printf("    flat arrays median %.3f ms, p99 %.3f ms; play screen / flat %.1fx; goal, a "
                "step under 3 ms: %s\n",
                flatMedian * 1e3, BenchField::Percentile(flat, 0.99) * 1e3, median / flatMedian,
                BenchField::Percentile(f.total, 0.99) < 0.003 ? "met at p99"
                : median < 0.003                              ? "met"
                                                              : "missed");
}

} // namespace

int main() {
    // Bombs and volleys start sounds from the archive; no sound device is needed to time them.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / "karvelle-bench-ships";
    fs::create_directories(dir);
    fs::copy_file(KARVELLE_DATA_DAT, dir / "data.dat", fs::copy_options::overwrite_existing);
    fs::current_path(dir);
    bulletShape = Vesk::MakePtr<Qor::Circle>(3.0f);
    std::printf("bench_ships: %d bullets, %d enemies, %d steps; thread CPU per step\n", kBullets,
                kEnemies, kSteps);
    report("ship 0 bombing in slow mode, 30 homing shots", 0);
    report("ship 2's laid circle", 2);
    bulletShape.Reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
