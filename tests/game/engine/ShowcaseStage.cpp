/*
 * Plays two scripted scenes on the game panel: a tour of shots and enemies that hands over to a
 * boss, and an enemy pinned to the ship. Each Run is a script that adds objects and gives up
 * control through Wait, while the objects steer themselves in Update. The tour's pace hangs on its
 * needle: it keeps firing until the needle's info record has no owner, then sends one aimed bullet
 * and finishes, and CreateNext supplies the boss.
 */
#include "ShowcaseStage.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FillImage.h"
#include "game/engine/Angle.h"
#include "game/engine/BossScene.h"
#include "game/engine/CurvedLaser.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Laser.h"
#include "game/engine/NeedleBase.h"
#include "game/engine/Player.h"
#include "game/engine/Shape.h"
#include "game/engine/SimpleShot.h"

namespace Showcase {

namespace {

// Ring bullets go before they can reach the ship, so the aimed one is its only hit.
class RingShot : public Qor::AngleShot {
public:
    // The fastest ring covers 1.2 x 150 = 180 units in this many steps, so from y 80 it gets no
    // lower than about y 260.
    static constexpr int32_t kLife = 150;
    using AngleShot::AngleShot;
    void Update() override {
        AngleShot::Update();
        if (frame >= kLife) Erase();
    }
};

struct Ring {
    int32_t count;
    int32_t kind;
    float speed;
    float x, y;
};

void fireRing(Qor::GamePanel* game, const Ring& ring) {
    for (int32_t i = 0; i < ring.count; ++i) {
        // Spaces the bullets evenly over the full turn: of 16, i = 4 heads at 90 degrees. A count
        // of 0 skips the loop and so this division.
        Qor::Angle heading(360.0f * float(i) / float(ring.count));
        game->AddEnemyShot(new RingShot(heading, ring.speed, ring.kind, ring.x, ring.y));
    }
}

constexpr Ring kRings[] = {
    {.count = 16, .kind = 2, .speed = 1.0f, .x = 150.0f, .y = 120.0f},
    {.count = 12, .kind = 37, .speed = 0.8f, .x = 390.0f, .y = 120.0f},
    {.count = 20, .kind = 150, .speed = 1.2f, .x = 270.0f, .y = 80.0f},
};

// Weaves down the right side: its heading swings between 70 and 110 degrees.
class WeavingLaser : public Qor::CurvedLaser {
public:
    WeavingLaser() : CurvedLaser(470.0f, 20.0f, 40, 5) {}
    void Update() override {
        // Adds a degree for 40 frames, then takes one away for 40. The velocity is set before the
        // base update so that it works with this step's heading.
        degrees += (frame / 40) % 2 == 0 ? 1.0f : -1.0f;
        Qor::Angle heading(degrees);
        vx = 3.0f * heading.GetCos();
        vy = 3.0f * heading.GetSin();
        CurvedLaser::Update();
    }
    float degrees = 70.0f;
};

// Killed by damage, it bursts into point items.
class BurstingNeedle : public Qor::NeedleBase {
public:
    BurstingNeedle() : NeedleBase(40, 0, 270.0f, 250.0f) {}
    void OnErase() override {
        NeedleBase::OnErase();
        if (hp <= 0) DropItems(12, x, y);
    }
};

class Boss : public Qor::BossScene {
public:
    Boss()
        : BossScene(60000, Vesk::MakePtr<Qor::Circle>(24.0f), 270.0f, 150.0f),
          body(Vesk::MakePtr<Vesk::Game::FillImage>(48, 48, 0xFFC040C0)) {}
    void Run() noexcept override {
        for (int32_t i = 0;; ++i) {
            fireRing(gamePanel, {.count = 24, .kind = 7, .speed = 0.9f, .x = x, .y = y});
            Wait(90);
        }
    }
    void DrawBoss(Vesk::Game::Graphics2D* graphics) override { graphics->DrawCentered(body, x, y); }
    Qor::STGScene* CreateNext() override { return nullptr; }

    Vesk::Ptr<Vesk::Game::Image> body;
};

class Stage : public Qor::STGScene {
public:
    void Run() noexcept override;
    Qor::STGScene* CreateNext() override { return new Boss; }

    // Whether the needle still stands; kept here, not on the script's stack.
    Vesk::Ptr<Qor::EnemyInfo, 0> needle;
};

void Stage::Run() noexcept {
    gamePanel->AddEnemyShot(
        new Qor::PutLaser(40.0f, 11.0f, 16.0f, 560.0f, 2, 60, Qor::Angle(90.0f)));
    Qor::Enemy* burst = new BurstingNeedle;
    AddEnemy(burst);
    // The script follows the needle through this record and leaves the burst pointer alone from
    // here on, since the enemy may be gone after a Wait.
    needle = burst->GetEnemyInfo();
    for (int32_t step = 0; needle->owner; ++step) {
        // Takes the rings in turn, one every 60 steps: step 180 gives 3 % 3 = 0, the first again.
        // The 3 must match the length of kRings.
        if (step % 60 == 0) fireRing(gamePanel, kRings[step / 60 % 3]);
        if (step % 300 == 0) gamePanel->AddEnemyShot(new WeavingLaser);
        Wait(1);
    }
    needle.Reset();
    Wait(60);
    // From (270, 40) to a start at (270, 400) is 360 units, or 90 steps at speed 4, well within
    // the wait of 240 that follows.
    Qor::Angle aimed(Qor::Player::kStartX - 270.0f, Qor::Player::kStartY - 40.0f, false);
    AddAngleShot(aimed, 4.0f, 50, 0, 270.0f, 40.0f);
    Wait(240);
    Finish();
}

// Invincible, it sits on the ship wherever the ship goes.
class ShadowingNeedle : public Qor::NeedleBase {
public:
    ShadowingNeedle() : NeedleBase(1, 0, Qor::Player::kStartX, Qor::Player::kStartY) {
        invincible = true;
    }
    void Update() override {
        NeedleBase::Update();
        // Set after the base update, so that the needle's own movement can't leave it off the
        // ship.
        x = gamePanel->player->x;
        y = gamePanel->player->y;
    }
};

class HostileStage : public Qor::STGScene {
public:
    void Run() noexcept override {
        AddEnemy(new ShadowingNeedle);
        for (;;)
            Wait(60);
    }
    Qor::STGScene* CreateNext() override { return nullptr; }
};

} // namespace

Qor::STGScene* MakeStage(int) {
    return new Stage;
}

Qor::STGScene* MakeHostileStage(int) {
    return new HostileStage;
}

} // namespace Showcase
