/*
 * Keeps an additive picture on an enemy by reading the enemy's position through a shared record at
 * each step, and erases itself once that record names no owner. The effect holds the record, not
 * the enemy, so the owner must be looked up afresh each time instead of being kept as a pointer.
 */
#include "game/stages/CircleEffect.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/ExtendImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

namespace {

// Under the enemies.
constexpr int32_t kLayer = 0;
constexpr uint32_t kShownSize = 48;

Enemy* ownerOf(const Vesk::Ptr<EnemyInfo>& target) {
    return target ? target->owner : nullptr;
}

} // namespace

CircleEffect::CircleEffect(const Vesk::Ptr<EnemyInfo>& target)
    : Effect(ownerOf(target) ? ownerOf(target)->x : 0.0f,
             ownerOf(target) ? ownerOf(target)->y : 0.0f, kLayer),
      target(target) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kMagicCircleSheetId);
    if (!sheet) return;
    image = Vesk::MakePtr<Vesk::Game::ExtendImage>(
        Vesk::MakePtr<Vesk::Game::DivImage>(sheet, 128u, 64u, 64u, 64u), kShownSize, kShownSize);
}

void CircleEffect::Update() {
    // Counts the step; the position it moves is overwritten below while the record has an owner.
    Sprite::Update();
    Enemy* enemy = ownerOf(target);
    if (!enemy) {
        Erase();
        return;
    }
    x = enemy->x;
    y = enemy->y;
}

void CircleEffect::Draw(Vesk::Game::Graphics2D* graphics) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    graphics->SetAlpha(192);
    graphics->DrawCentered(image, x, y);
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

} // namespace Qor
