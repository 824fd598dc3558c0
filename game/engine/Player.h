// The player ship's shared part: lives, bombs, the timers of invincibility, death and bombing,
// the barrier and the options. Each ship adds its shots and its bomb.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Character.h"
#include "game/engine/Effect.h"

namespace Qor {

class Player : public Character {
public:
    static constexpr float kStartX = 270.0f;
    static constexpr float kStartY = 400.0f;

    ~Player() override;

    // The base step: timers, barrier, movement, options, the bomb button and the death
    // sequence. Each ship calls it first, then fires.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    // The ship is never killed.
    void OnErase() override {}
    // The ship's bomb; called after a bomb was taken from the stock.
    virtual void Bomb() = 0;
    void AddToHash(StateHash& hash) const override;
    // Slow mode as the shots and bombs see it: never while dying.
    bool IsSlow() const { return slowMode && deathTimer <= 0; }

    // One contact with the body: nothing while invincible; with the barrier up the barrier
    // breaks; otherwise the death sequence starts.
    void Hit();
    // Called by the death sequence: a life, full bombs, and the end of the run below 0 lives.
    void LoseLife();

    // The radius-20 circle while not invincible, else empty.
    Vesk::Ptr<Shape, 0> GetGrazeShape() const;
    // The same circle while not dying, else empty.
    Vesk::Ptr<Shape, 0> GetPickupShape() const;

    Vesk::Ptr<Shape, 0> grazeShape;
    Vesk::Ptr<Vesk::Game::Image> idleImage;
    Vesk::Ptr<Vesk::Game::Image> leftImage;
    Vesk::Ptr<Vesk::Game::Image> rightImage;
    Vesk::Ptr<Vesk::Game::Image> optionImage;
    Vesk::Ptr<Vesk::Game::Image> barrierImage;
    Vesk::Ptr<Vesk::Game::Image> ringImage;
    // Spare lives; the run ends when it falls below 0.
    int32_t lives = 2;
    int32_t bombs = 3;
    // The slow flag of the current step.
    bool slowMode = false;
    // Each option stands at (x +- optionOffsetX, y + optionOffsetY).
    float optionOffsetX = 40.0f;
    float optionOffsetY = 0.0f;
    // 0..10: how far the options have moved in.
    int32_t slowLevel = 0;
    // Above 0 while the ship fires.
    int32_t shotTimer = 0;
    int32_t invincibleTimer = 0;
    // Steps left of the death sequence.
    int32_t deathTimer = 0;
    bool barrierOn = false;
    // Falls from 1 to 0 while the barrier is up.
    float barrierScale = 0.0f;
    // No new bomb while above 0.
    int32_t bombTimer = 0;
    int32_t bombLockout = 0;

protected:
    // At the start point with a radius-1 body, its pictures loaded and its slow-mode aura added.
    Player();

private:
    void breakBarrier();
    void runBarrier();
    // Speed, velocity and the lean animations' restarts from the direction flags.
    void steer(uint32_t input);
    void moveOptions();
    void pressBomb(uint32_t input);
    void followDeathSequence();
    void drawShip(Vesk::Game::Graphics2D* graphics);
    void drawSqueeze(Vesk::Game::Graphics2D* graphics);
};

// The aura of slow mode around the ship, on layer 2. It grows while slow mode lasts and shrinks
// after; the size is drawing state, changed by Draw.
class SlowEffect : public Effect {
public:
    // The owner outlives it in the step but not in the play screen's teardown: only Draw reads it.
    explicit SlowEffect(const Player* owner);
    void Draw(Vesk::Game::Graphics2D* graphics) override;

    const Player* owner;
    Vesk::Ptr<Vesk::Game::Image> image;
    // 0..15.
    int32_t level = 0;
};

// The two rings the ship leaves on layer 1, ageing one a step; the age is simulation state.
class RingEffect : public Effect {
public:
    void AddToHash(StateHash& hash) const override;

    int32_t age = 0;
    Vesk::Ptr<Vesk::Game::Image> image;

protected:
    RingEffect(float x, float y, Vesk::Ptr<Vesk::Game::Image> ring);
    // Additive, centred, unturned, at the alpha; the context is left as it was.
    void drawRing(Vesk::Game::Graphics2D* graphics, float scale, int alpha);
};

// The ring that spreads from the ship when it is hit.
class PlayerDeathEffect : public RingEffect {
public:
    PlayerDeathEffect(float x, float y, Vesk::Ptr<Vesk::Game::Image> ring);
    // Ages; gone after 30 steps. It never moves.
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
};

// The ring of a broken barrier; it plays the break sound. Its growing circle turns the
// cancellable shots it reaches into items.
class BarrierBreakEffect : public RingEffect {
public:
    BarrierBreakEffect(float x, float y, Vesk::Ptr<Vesk::Game::Image> ring);
    void Update() override;
    void Draw(Vesk::Game::Graphics2D* graphics) override;
};

} // namespace Qor
