/*
 * Runs the boss as a moving target with hit points. MoveTo builds a task in the slot's reusable
 * buffer and sets a starting velocity; each Move then lets the task change the velocity, adds it
 * to the position and drops the task when it reports its end. Damage lowers the hit points, throws
 * items and finishes the scene at 0, while the gauge reads the same hit points whenever it draws.
 * Boss and gauge hold plain pointers to each other, which their destructors clear.
 */
#include "game/engine/BossScene.h"

#include <new>

#include "framework/core/PoolStaticAllocator.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "framework/game/image/FillImage.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

using FreeRoutine = void (*)(void*);
using Table = Vesk::SmallObjectAllocatorTable;
// The block holds the free routine, then the task.
constexpr size_t kMoveBlockBytes = sizeof(FreeRoutine) + sizeof(BossScene::PositionMove3);
// Allocation and release both go through this one index, so a block returns to the size class it
// came from.
constexpr int kMoveBlockClass = Table::ClassFor(kMoveBlockBytes);
static_assert(kMoveBlockClass >= 0, "a move task fits a small-object class");

constexpr int32_t kGaugeLayer = 7;
constexpr uint32_t kBarWidth = 400;
constexpr uint32_t kBarHeight = 8;
constexpr D3DCOLOR kBarColour = 0xFF00E0E0;
constexpr float kGaugeX = 46.0f;
constexpr float kGaugeY = 26.0f;
constexpr float kBarX = 50.0f;
constexpr float kBarY = 30.0f;
// Taller than the bar: the part is clipped to the image.
constexpr int32_t kBarPartHeight = 10;

// Hit points per dream item.
constexpr int32_t kItemStep = 10;
constexpr int32_t kShip2ItemStep = 7;
constexpr int32_t kDamageItem = 3;
constexpr int32_t kBarrierDamageItem = 4;

// Takes the slot's buffer pointer, never null, and steps back one word to the block's true start,
// where the routine is stored and which it expects as its argument.
void freeBuffer(void* buffer) {
    void* block = static_cast<char*>(buffer) - sizeof(FreeRoutine);
    (*static_cast<FreeRoutine*>(block))(block);
}

} // namespace

// The count must start at 1 or more, as MoveTo ensures, because the end is recognised only at
// exactly 0.
bool BossScene::PositionMove3::Step() {
    boss->vx += ax;
    boss->vy += ay;
    --framesLeft;
    return framesLeft == 0;
}

BossScene::MoveTaskSlot::~MoveTaskSlot() {
    DestroyTask();
    if (buffer) freeBuffer(buffer);
}

void BossScene::MoveTaskSlot::DestroyTask() {
    if (!task) return;
    char* start = static_cast<char*>(buffer);
    char* at = reinterpret_cast<char*>(task);
    // The address tells how the task was made: inside the buffer it was built in place and its
    // memory stays with the slot.
    if (start && at >= start && at < start + capacity)
        task->~MoveTask();
    else
        delete task;
    task = nullptr;
}

// The boss's hit points at this moment become the full length of the bar.
BossScene::HPEffect::HPEffect(BossScene* boss)
    : Effect(0.0f, 0.0f, kGaugeLayer), boss(boss), maxHp(boss->hp),
      barImage(Vesk::MakePtr<Vesk::Game::FillImage>(kBarWidth, kBarHeight, kBarColour)),
      gaugeImage(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/ライフゲージ.png")) {}

BossScene::HPEffect::~HPEffect() {
    // Keeps the boss from erasing a gauge that is already deleted.
    if (boss) boss->hpEffect = nullptr;
}

void BossScene::HPEffect::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!boss) return;
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    if (gaugeImage) gaugeImage->Draw(accepter, kGaugeX, kGaugeY, false);
    if (maxHp <= 0 || !barImage) return;
    // Wide enough for any hit points; the same as 32 bits for every real boss.
    const int32_t width = int32_t(int64_t(boss->hp) * kBarWidth / maxHp);
    // With 150 of 600 hit points left, the width is 150 * 400 / 600 = 100 pixels.
    barImage->DrawPart(accepter, 0, 0, width, kBarPartHeight, kBarX, kBarY, false);
}

void BossScene::HPEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("max hp", maxHp);
}

// hp is set before the gauge reads it, and isBoss last.
BossScene::BossScene(int32_t hp, Vesk::Ptr<Shape, 0> shape, float x, float y)
    : x(x), y(y), hitShape(std::move(shape)), hp(hp) {
    hpEffect = new HPEffect(this);
    gamePanel->AddEffect(hpEffect);
    isBoss = true;
}

BossScene::~BossScene() {
    if (!hpEffect) return;
    // Cut before Erase, so that the gauge neither draws from nor writes to the deleted boss,
    // however long it outlives it.
    hpEffect->boss = nullptr;
    hpEffect->Erase();
    hpEffect = nullptr;
}

void BossScene::Move() {
    // The task steps first, so its last velocity change still counts in this move. Without a task
    // the boss keeps drifting at its present velocity.
    const bool done = moveTask.task && moveTask.task->Step();
    x += vx;
    y += vy;
    if (!done) return;
    vx = vy = 0.0f;
    moveTask.DestroyTask();
}

void BossScene::AddToHash(StateHash& hash) const {
    STGScene::AddToHash(hash);
    hash.Add("boss x", x);
    hash.Add("boss y", y);
    hash.Add("boss vx", vx);
    hash.Add("boss vy", vy);
    hash.Add("boss alive", alive);
    hash.Add("boss hp", hp);
    hash.Add("boss invincible", invincible);
    // The cast yields null for an empty slot as well as for another kind of task; both hash as
    // false, with no move fields.
    auto* move = dynamic_cast<const PositionMove3*>(moveTask.task);
    hash.Add("boss move", move != nullptr);
    if (!move) return;
    hash.Add("move ax", move->ax);
    hash.Add("move ay", move->ay);
    hash.Add("move frames left", move->framesLeft);
}

Vesk::Ptr<Shape, 0> BossScene::GetHitShape() const {
    return alive ? hitShape : Vesk::Ptr<Shape, 0>();
}

void BossScene::SetShape(Vesk::Ptr<Shape, 0> shape) {
    hitShape = std::move(shape);
}

// The scene is finished here, never through Finish: that would yield when called from a script
// and the items would never drop.
void BossScene::Damage(int32_t power) {
    if (invincible) return;
    const int32_t step = gamePanel->ship == 2 ? kShip2ItemStep : kItemStep;
    // Whole multiples are counted before and after the hit. From 25 to 17 in steps of 10 gives 2 -
    // 1 = 1 item; a hit that takes 25 to 0 gives 2.
    const int32_t before = hp / step;
    hp -= power;
    if (hp <= 0) {
        hp = 0;
        if (alive) {
            alive = false;
            if (hpEffect) hpEffect->Erase();
        }
        finished = true;
    }
    const int32_t count = before - hp / step;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t kind = gamePanel->player->barrierOn ? kBarrierDamageItem : kDamageItem;
        // Two draws per item, heading first; separate statements fix their order, on which the
        // random sequence depends. Values of 0.5 and 0.5 give 90 degrees, straight down, and a
        // length of 45.
        const float u1 = gamePanel->NextUniform();
        Angle heading(u1 * 180.0f);
        const float u2 = gamePanel->NextUniform();
        const float distance = (u2 + 1.0f) * 30.0f;
        gamePanel->AddItem(
            new Item(x, y, heading.GetCos() * distance, heading.GetSin() * distance, kind));
    }
}

void BossScene::PrepareMoveTask() {
    // Must come before the buffer is reused or freed, since the old task may live in it.
    moveTask.DestroyTask();
    if (moveTask.capacity >= sizeof(PositionMove3)) return;
    if (moveTask.buffer) freeBuffer(moveTask.buffer);
    const Table& table = Table::Get();
    void* block = table.allocate[kMoveBlockClass](kMoveBlockBytes);
    *static_cast<FreeRoutine*>(block) = table.free[kMoveBlockClass];
    moveTask.buffer = static_cast<char*>(block) + sizeof(FreeRoutine);
    moveTask.capacity = sizeof(PositionMove3);
}

// Per axis, with d the distance: velocity 2d/n + d/n^2, less 2d/n^2 before each move, which
// lands on the target after n moves.
void BossScene::MoveTo(float tx, float ty, int32_t frames) {
    // At least 1 keeps the division below finite.
    const int32_t n = frames < 1 ? 1 : frames;
    PrepareMoveTask();
    // The new task's fields start without values, so all four are filled before Move can step it.
    auto* task = new (moveTask.buffer) PositionMove3;
    task->boss = this;
    task->framesLeft = n;
    const float inv = 1.0f / float(n);
    vx = ((tx - x) * 2.0f) * inv;
    vy = ((ty - y) * 2.0f) * inv;
    // Taken from the plain 2d/n, so it must precede the half-step correction of the velocity. For
    // 100 pixels in 10 frames: velocity 20, change -2, corrected start 21; the moves are then 19,
    // 17 and so on down to 1, which add up to 100.
    task->ax = -(vx * inv);
    task->ay = -(vy * inv);
    vx = vx + task->ax * -0.5f;
    vy = vy + task->ay * -0.5f;
    moveTask.task = task;
}

} // namespace Qor
