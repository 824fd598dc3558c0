/*
 * Builds, animates and draws an enemy shaped as a winged eye. The constructor cuts its pictures
 * out of one sheet and picks where in the flap it starts; after that Update advances the phase and
 * Draw only reads it to place the wings. The eye's heading is set while drawing, so AddToHash
 * covers the phase and the flags but adds no heading.
 */
#include "game/stages/WingEyeBase.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/engine/DetMath.h"
#include "game/engine/GamePanel.h"
#include "game/engine/NeedleBase.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

namespace {

constexpr float kRadius = 30.0f;
// The phase at which the wings pass the level pose on their way back.
constexpr int32_t kLevelPhase = 18;

Vesk::Ptr<Vesk::Game::Image> cell(const Vesk::Ptr<Vesk::Game::Image>& sheet, uint32_t y,
                                  uint32_t width, uint32_t height) {
    // Without the sheet the picture stays empty and the draw helpers skip it.
    if (!sheet) return {};
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, 0u, y, width, height);
}

void drawImage(const Vesk::Ptr<Vesk::Game::Image>& image, Vesk::Game::VertexAccepter* accepter,
               float x, float y, bool mirror) {
    if (image) image->Draw(accepter, x, y, mirror);
}

void drawTurned(const Vesk::Ptr<Vesk::Game::Image>& image, Vesk::Game::VertexAccepter* accepter,
                float x, float y, float angle, bool mirror) {
    if (image) image->DrawRotated(accepter, x, y, angle, 1.0f, mirror);
}

} // namespace

WingEyeBase::WingEyeBase(int32_t hp, float x, float y)
    : Enemy(hp, Vesk::MakePtr<Circle>(kRadius), x, y) {
    // Uses up one number of the generator, so moving this draw shifts the numbers that follow. A
    // value of 0.5 starts the flap at phase 18.
    const float u = gamePanel->NextUniform();
    wingPhase = int32_t(u * float(kFlapLength));
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kWingEyeSheetId);
    upperWing = cell(sheet, 0, 64, 48);
    lowerWing = cell(sheet, 48, 64, 32);
    eye = cell(sheet, 96, 32, 32);
}

void WingEyeBase::Update() {
    Enemy::Update();
    if (wingPhase < 0) return;
    wingPhase += slowFlap ? 1 : 2;
    // Goes back to 0 and drops the rest: phase 35 plus 2 is 37 and becomes 0, so the fast flap
    // keeps to even phases from then on.
    if (wingPhase >= kFlapLength) wingPhase = 0;
}

void WingEyeBase::Draw(Vesk::Game::Graphics2D* graphics) {
    if (lookAtPlayer && gamePanel->player)
        lookDirection = Angle(gamePanel->player->x - x, gamePanel->player->y - y, false);
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    drawWings(accepter);
    // The cell's lower side faces the look direction.
    const float sin = lookDirection.GetSin();
    const float cos = lookDirection.GetCos();
    // The pair is the heading less a quarter turn: straight down the screen (sin 1, cos 0) leaves
    // the cell unturned.
    if (eye) eye->DrawTransformed(accepter, x, y, sin, -cos, false);
}

// The left wings are the cells as drawn, the right ones their mirror images; out of the level
// pose each wing turns about the body's centre.
void WingEyeBase::drawWings(Vesk::Game::VertexAccepter* accepter) {
    const int32_t c = wingPhase;
    // The sine below is zero at both phases, so upright cells give the same pose; a phase frozen
    // below zero also lands here.
    if (c <= 0 || c == kLevelPhase) {
        drawImage(upperWing, accepter, x - 64.0f, y - 48.0f, false);
        drawImage(upperWing, accepter, x, y - 48.0f, true);
        drawImage(lowerWing, accepter, x - 64.0f, y, false);
        drawImage(lowerWing, accepter, x, y, true);
        return;
    }
    // Phase 9 gives the peak of 9 degrees, with the upper wings swung down and the lower ones up
    // by half as much; phase 27 gives the reverse.
    const float a = kPi / 20.0f * DetMath::Sin(float(c) * kPi / 18.0f);
    const float h = a / 2.0f;
    const float cosA = DetMath::Cos(a);
    const float sinA = DetMath::Sin(a);
    const float cosH = DetMath::Cos(h);
    const float sinH = DetMath::Sin(h);
    // The centre is the level one, (-32, -24) from the body, turned by the same -a as the picture.
    drawTurned(upperWing, accepter, x - 32.0f * cosA - 24.0f * sinA,
               y + 32.0f * sinA - 24.0f * cosA, -a, false);
    drawTurned(upperWing, accepter, x + 32.0f * cosA + 24.0f * sinA,
               y + 32.0f * sinA - 24.0f * cosA, a, true);
    drawTurned(lowerWing, accepter, x - 32.0f * cosH - 16.0f * sinH,
               y + 16.0f * cosH - 32.0f * sinH, h, false);
    drawTurned(lowerWing, accepter, x + 32.0f * cosH + 16.0f * sinH,
               y + 16.0f * cosH - 32.0f * sinH, -h, true);
}

void WingEyeBase::OnErase() {
    EraseEnemyBase(*this);
}

void WingEyeBase::AddToHash(StateHash& hash) const {
    Enemy::AddToHash(hash);
    hash.Add("wingPhase", wingPhase);
    hash.Add("slowFlap", slowFlap);
    hash.Add("lookAtPlayer", lookAtPlayer);
}

} // namespace Qor
