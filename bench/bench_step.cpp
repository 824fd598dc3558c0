// One simulation step of the real play screen at a busy moment: 5,000 enemy bullets (2% replaced
// every step), 200 player shots, 50 enemies, items and a bomb, every pass running. Thread CPU
// time per step (median and p99; updates, passes, deletion), against a flat-array loop doing the
// same moves and tests, measured in the same run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "StepMarks.h"
#include "framework/game/Frame.h"
#include "game/engine/Bomb.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/PShot.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shot.h"

namespace {

using namespace StepMarks;

// With a life of 50 steps, 5000 / 50 = 100 bullets expire and 100 arrive each step, so the load
// stays level.
constexpr int kBullets = 5000;
// Steps a bullet lives: 1/50 of them are replaced every step.
constexpr int kBulletLife = 50;
constexpr int kPlayerShots = 200;
constexpr int kEnemies = 50;
constexpr int kItems = 50;
constexpr int kWarmUp = 100;
constexpr int kSteps = 2000;
// Bullets stay in this box, clear of the ship, the bomb and the items.
constexpr float kLeft = 30.0f, kRight = 510.0f, kTop = 20.0f, kBottom = 500.0f;
// The ship sits 40 below the lowest bullet centre (540 against 500).
constexpr float kShipX = 270.0f, kShipY = 540.0f;

// The seed is fixed, so each run of the program draws the same sequence; the flat loop carries on
// from where the play screen left it.
uint32_t lcg = 1;
// The top 24 bits of the state, which a float holds exactly, are scaled by 2^-24 to a fraction
// from 0 up to but not including 1.
float nextFloat(float low, float high) {
    lcg = lcg * 1664525u + 1013904223u;
    return low + (high - low) * float(lcg >> 8) * (1.0f / 16777216.0f);
}

// Shifts by one box length only, so a step must be shorter than the box: 511 in 30 to 510 becomes
// 31. A value on an edge stays.
float wrap(float v, float low, float high) {
    if (v < low) return v + (high - low);
    if (v > high) return v - (high - low);
    return v;
}

// One shape is shared by all bullets and one by all player shots. main makes both before the first
// shot is built.
Vesk::Ptr<Qor::Shape, 0> bulletShape;
Vesk::Ptr<Qor::Shape, 0> pshotShape;

class Bullet : public Qor::Shot {
public:
    Bullet(float x, float y, int32_t age) : Qor::Shot(bulletShape, x, y) {
        vx = nextFloat(-2.0f, 2.0f);
        vy = nextFloat(-2.0f, 2.0f);
        frame = age;
        // With this off and the position wrapped in Update, age is what ends a bullet, which keeps
        // the count steady.
        offFieldRemoval = false;
    }
    void Update() override {
        // The base update goes first, so the wrap and the life test below work on this step's
        // position and age.
        Qor::Shot::Update();
        x = wrap(x, kLeft, kRight);
        y = wrap(y, kTop, kBottom);
        if (frame >= kBulletLife) Erase();
    }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

class Laser : public Qor::PShot {
public:
    Laser(float x, float y) : Qor::PShot(1, pshotShape, x, y) {
        vy = -12.0f;
        // Piercing shots outlast their hits, so the same 200 stay in play for the whole run.
        piercing = true;
        removeOffField = false;
    }
    void Update() override {
        Qor::PShot::Update();
        // Wraps down to the ship's height, not the bullets' lower edge: a shot at 25 moves to 13
        // and comes back at 533.
        y = wrap(y, kTop, kShipY);
    }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

class Target : public Qor::Enemy {
public:
    Target(float x, float y) : Qor::Enemy(1000, Vesk::MakePtr<Qor::Circle>(16.0f), x, y) {
        // Constant hits from the player shots must not thin out the 50 enemies.
        invincible = true;
    }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

class Blast : public Qor::Bomb {
public:
    // Its top edge is at 550, below the bullets' lowest centre plus radius (503), so it is tested
    // against them without clearing them.
    Blast() : Qor::Bomb(Vesk::MakePtr<Qor::Circle>(20.0f), 40.0f, 570.0f) { power = 1; }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

class Ship : public Qor::Player {
public:
    Ship() {
        x = kShipX;
        y = kShipY;
    }
    // Adds nothing, so the one bomb placed by fill stays the only one.
    void Bomb() override {}
};

// Every step the script replaces the bullets that expired.
class Barrage : public Qor::STGScene {
public:
    void Run() noexcept override {
        // Never returns: each pass adds one step's bullets and yields until the next step.
        for (;;) {
            for (int i = 0; i < kBullets / kBulletLife; ++i)
                gamePanel->AddEnemyShot(
                    new Bullet(nextFloat(kLeft, kRight), nextFloat(kTop, kBottom), 0));
            Yield();
        }
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

// Bullet ages run from 1 to 50, 100 of each, so expiry is spread evenly from the start instead of
// coming in one burst.
void fill(Qor::GamePanel& game) {
    for (int i = 0; i < kBullets; ++i)
        game.AddEnemyShot(
            new Bullet(nextFloat(kLeft, kRight), nextFloat(kTop, kBottom), i % kBulletLife + 1));
    for (int i = 0; i < kPlayerShots; ++i)
        game.AddPlayerShot(new Laser(nextFloat(kLeft, kRight), nextFloat(kTop, kShipY)));
    // Enemies stand 9.6 apart, from x 30 to about 500, across the path of the player shots, so
    // that pass meets real contacts.
    for (int i = 0; i < kEnemies; ++i)
        game.AddEnemy(new Target(kLeft + float(i) * 9.6f, 150.0f));
    // The items lie 230 to the right of the ship, out of its reach, so they remain to be tested
    // every step.
    for (int i = 0; i < kItems; ++i) {
        auto* item = new Qor::Item(500.0f, 570.0f, 0.0f, 0.0f, 3);
        item->SetShape(Vesk::MakePtr<Qor::Circle>(8.0f));
        game.AddItem(item);
    }
    game.AddBomb(new Blast);
    game.AddEffect(new UpdatesEnd);
}

// Seconds per step. The three parts share their boundary marks, so for each step they add up to
// total.
struct Figures {
    std::vector<double> total, updates, passes, deletion;
};

double at(std::vector<double> v, double fraction) {
    std::sort(v.begin(), v.end());
    return v[size_t(double(v.size() - 1) * fraction)];
}

Figures timeSteps() {
    // The hooks supply the stage and the ship, so they are set before the play screen is made.
    Qor::playHooks.makeStage = [](int) -> Qor::STGScene* { return new Barrage; };
    Qor::playHooks.makeShip = [](int) -> Qor::Player* { return new Ship; };
    Qor::playHooks.readClock = [] { return 1u; };
    Qor::playHooks.stepEnded = [](Qor::GamePanel& game) {
        // The end time is read before the next marker is allocated, which keeps that cost out of
        // the step.
        marks.ended = ThreadSeconds();
        game.enemyShots.push_front(new DeletionStart);
    };
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    Vesk::Ptr<Qor::GamePanel> run = Vesk::MakePtr<Qor::GamePanel>(0, 0);
    app->AddPanel(run);
    fill(*run);
    // The first step has no stepEnded before it, so its marker is put in by hand.
    run->enemyShots.push_front(new DeletionStart);
    Figures f;
    for (int i = 0; i < kWarmUp + kSteps; ++i) {
        marks.start = ThreadSeconds();
        run->Update();
        if (i < kWarmUp) continue;
        f.total.push_back(marks.ended - marks.start);
        f.updates.push_back(marks.updated - marks.start);
        f.passes.push_back(marks.tested - marks.updated);
        f.deletion.push_back(marks.ended - marks.tested);
    }
    std::printf("  lists after the run: %zu bullets, %zu player shots, %zu enemies\n",
                run->enemyShots.size(), run->playerShots.size(), run->enemies.size());
    // Drops the frame's panels, so the play screen can go with run at the return, before main
    // resets the shapes.
    app->panels.clear();
    return f;
}

// The same work on plain arrays: moves, the same circle test for every pair the passes try,
// the expired bullets compacted away and replaced.
struct Body {
    float x, y, vx, vy, r;
    int32_t frame;
    bool alive;
};

// A bounding-box test rejects most pairs before the squared distance. Touching circles do not
// count: radii 3 and 1 at offset (3, 3) pass the box, but 16 is not above 18.
bool circles(const Body& a, const Body& b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (dy - b.r > a.r || -a.r > dx + b.r || dx - b.r > a.r || -a.r > dy + b.r) return false;
    const float sum = a.r + b.r;
    return sum * sum > dx * dx + dy * dy;
}

std::vector<double> timeFlat() {
    std::vector<Body> bullets, shots, enemies, items;
    auto bullet = [](int32_t age) {
        const float x = nextFloat(kLeft, kRight);
        const float y = nextFloat(kTop, kBottom);
        const float vx = nextFloat(-2.0f, 2.0f);
        return Body{x, y, vx, nextFloat(-2.0f, 2.0f), 3.0f, age, true};
    };
    for (int i = 0; i < kBullets; ++i)
        bullets.push_back(bullet(i % kBulletLife + 1));
    for (int i = 0; i < kPlayerShots; ++i)
        shots.push_back({nextFloat(kLeft, kRight), nextFloat(kTop, kShipY), 0, -12, 15, 0, true});
    for (int i = 0; i < kEnemies; ++i)
        enemies.push_back({kLeft + float(i) * 9.6f, 150, 0, 0, 16, 0, true});
    for (int i = 0; i < kItems; ++i)
        items.push_back({500, 570, 0, 0, 8, 0, true});
    const Body body{kShipX, kShipY, 0, 0, 1, 0, true};
    const Body graze{kShipX, kShipY, 0, 0, 20, 0, true};
    const Body bomb{40, 570, 0, 0, 20, 0, true};
    std::vector<double> times;
    // Printed after the run, so the tests have a result that the optimiser cannot discard.
    int contacts = 0;
    for (int step = 0; step < kWarmUp + kSteps; ++step) {
        const double start = ThreadSeconds();
        // New bullets come before the moves, as age 0. Once settled, 4900 plus 100 are moved, 100
        // expire and 4900 remain.
        for (int i = 0; i < kBullets / kBulletLife; ++i)
            bullets.push_back(bullet(0));
        for (Body& b : bullets) {
            b.x = wrap(b.x + b.vx, kLeft, kRight);
            b.y = wrap(b.y + b.vy, kTop, kBottom);
            if (++b.frame >= kBulletLife) b.alive = false;
        }
        for (Body& s : shots)
            s.y = wrap(s.y + s.vy, kTop, kShipY);
        for (const Body& e : enemies)
            contacts += circles(e, body);
        for (const Body& b : bullets)
            contacts += b.alive && circles(b, body);
        // No bullet reaches the graze circle: the gap of at least 40 exceeds 20 + 3, so the first
        // comparison in circles rejects each one.
        for (const Body& b : bullets)
            contacts += b.alive && circles(b, graze);
        for (const Body& i : items)
            contacts += circles(i, graze);
        // 200 by 50 makes 10,000 pairs a step, against 14,700 tests in the three bullet passes
        // together.
        for (const Body& s : shots)
            for (const Body& e : enemies)
                contacts += circles(e, s);
        for (const Body& e : enemies)
            contacts += circles(e, bomb);
        for (const Body& b : bullets)
            contacts += b.alive && circles(b, bomb);
        // Expired bullets stay in the array until here, so the passes above must check alive.
        bullets.erase(
            std::remove_if(bullets.begin(), bullets.end(), [](const Body& b) { return !b.alive; }),
            bullets.end());
        if (step >= kWarmUp) times.push_back(ThreadSeconds() - start);
    }
    std::printf("  flat arrays: %zu bullets after the run, %d contacts\n", bullets.size(),
                contacts);
    return times;
}

} // namespace

int main() {
    bulletShape = Vesk::MakePtr<Qor::Circle>(3.0f);
    pshotShape = Vesk::MakePtr<Qor::Circle>(15.0f);
    std::printf("bench_step: %d bullets (%d new a step), %d player shots, %d enemies, %d items, "
                "a bomb; %d steps\n",
                kBullets, kBullets / kBulletLife, kPlayerShots, kEnemies, kItems, kSteps);
    const Figures f = timeSteps();
    const std::vector<double> flat = timeFlat();
    const double median = at(f.total, 0.5);
    const double flatMedian = at(flat, 0.5);
    std::printf("  play screen, thread CPU per step: median %.3f ms, p99 %.3f ms\n", median * 1e3,
                at(f.total, 0.99) * 1e3);
    // Each median is taken on its own, so the three need not add up to the median of the whole
    // step.
    std::printf("    medians: updates (script, ship, lists) %.3f ms, barrier and passes %.3f ms, "
                "deletion %.3f ms\n",
                at(f.updates, 0.5) * 1e3, at(f.passes, 0.5) * 1e3, at(f.deletion, 0.5) * 1e3);
    std::printf("  flat arrays, the same moves and tests: median %.3f ms, p99 %.3f ms; "
                "play screen / flat %.1fx\n",
                flatMedian * 1e3, at(flat, 0.99) * 1e3, median / flatMedian);
    // The goal is judged on the median; p99 is only printed.
    std::printf("  goal, a step under 1 ms: %s\n", median < 0.001 ? "met" : "missed");
    // Released here rather than during static destruction after main.
    bulletShape.Reset();
    pshotShape.Reset();
    return 0;
}
