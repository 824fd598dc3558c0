// Base of every boss phase: a scene whose script drives the phase and which is at the same time
// the target the player shoots at, with a position, a move task, a hit shape, hit points and a
// life gauge on effect layer 7.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Effect.h"
#include "game/engine/STGScene.h"
#include "game/engine/Shape.h"

namespace Qor {

class BossScene : public STGScene {
public:
    // One step of a movement; true when it has finished.
    class MoveTask {
    public:
        virtual ~MoveTask() = default;
        virtual bool Step() = 0;
    };

    // A decelerating move that ends on its target with velocity 0 after framesLeft steps.
    class PositionMove3 final : public MoveTask {
    public:
        bool Step() override;

        // Not owned.
        BossScene* boss;
        // Change of the boss's velocity per step.
        float ax;
        float ay;
        int32_t framesLeft;
    };

    // At most one move task, built in one small pooled block that every later move reuses. The
    // block's first word holds its free routine; buffer points behind it.
    struct MoveTaskSlot {
        ~MoveTaskSlot();
        // A task inside the buffer is only destroyed; any other is also freed.
        void DestroyTask();

        MoveTask* task = nullptr;
        void* buffer = nullptr;
        uint32_t capacity = 0;
    };

    // The life gauge: its frame and a bar as long as the boss's share of its first hit points.
    // The gauge and the boss clear each other's pointer, whichever goes first.
    class HPEffect : public Effect {
    public:
        explicit HPEffect(BossScene* boss);
        ~HPEffect() override;
        // Nothing once the boss is gone; only the frame when maxHp is not above 0.
        void Draw(Vesk::Game::Graphics2D* graphics) override;
        void AddToHash(StateHash& hash) const override;

        // Not owned; null once the boss is deleted.
        BossScene* boss;
        int32_t maxHp;
        Vesk::Ptr<Vesk::Game::Image> barImage;
        Vesk::Ptr<Vesk::Game::Image> gaugeImage;
    };

    // The shape may be empty: the boss cannot be hit until SetShape gives it one. The gauge is
    // added to the play screen's layer 7.
    BossScene(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y);
    // A gauge still alive is erased: a phase deleted without dying leaves no gauge behind.
    ~BossScene() override;

    // The boss scripts' name for clearing a fresh block before construction; members start empty.
    static void ClearMembers(void*) {}

    // Once per step, by the play screen: the task's step, then the move; the velocity is cleared
    // in the step the task ends.
    virtual void Move();
    virtual void DrawBoss(Vesk::Game::Graphics2D* graphics) = 0;
    void AddToHash(StateHash& hash) const override;

    // The shape while alive, else an empty handle; placed at (x, y).
    Vesk::Ptr<Shape, 0> GetHitShape() const;
    void SetShape(Vesk::Ptr<Shape, 0> shape);
    // Lowers hp, never below 0, and throws one dream item for every multiple of 10 (7 for ship
    // 2) crossed. At 0 the boss dies, its gauge is erased and its scene finishes (the play screen
    // moves on at the end of the step). Nothing while invincible. Safe inside the script: it
    // never yields.
    void Damage(int32_t power);
    // Replaces any move with one that stands on (tx, ty) after frames steps (at least 1), from
    // the current position.
    void MoveTo(float tx, float ty, int32_t frames);
    // Destroys the current task and makes sure the slot holds a buffer for a new one.
    void PrepareMoveTask();

    float x;
    float y;
    float vx = 0.0f;
    float vy = 0.0f;
    MoveTaskSlot moveTask;
    Vesk::Ptr<Shape, 0> hitShape;
    bool alive = true;
    int32_t hp;
    bool invincible = false;
    // Owned by effect layer 7; null once the gauge is deleted.
    HPEffect* hpEffect = nullptr;
};

} // namespace Qor
