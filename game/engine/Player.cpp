#include "game/engine/Player.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/AnimationImage.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/InputRecord.h"
#include "game/engine/GamePanel.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/StateHash.h"

namespace Qor {

using Vesk::Game::FileImage;
using Vesk::Game::Graphics2D;
using Vesk::Game::Image;

namespace {

constexpr float kBodyRadius = 1.0f;
constexpr float kGrazeRadius = 20.0f;
// Between the enemies and the ship, and over the ship.
constexpr int32_t kRingLayer = 1;
constexpr int32_t kAuraLayer = 2;
// Steps of invincibility after a hit, a barrier break, a lost life and a barrier that ran out.
constexpr int32_t kHitInvincibility = 60;
constexpr int32_t kBreakInvincibility = 50;
constexpr int32_t kLifeInvincibility = 180;
constexpr int32_t kBarrierEndInvincibility = 5;
// Steps without bombs after a barrier break.
constexpr int32_t kBreakBombLockout = 40;
constexpr int32_t kFullBombs = 3;
constexpr int32_t kBarrierDrain = 5;
constexpr int64_t kBarrierBonus = 2000000;
constexpr int32_t kShotHold = 15;
constexpr int32_t kSlowLevels = 10;

// The death sequence by deathTimer after its decrement: 60 at the hit, a life lost at 52, shots
// cleared while above 40, the respawn at 40, rising 2 a step from 39 to 10.
constexpr int32_t kDeathSteps = 60;
constexpr int32_t kLifeLostAt = 52;
constexpr int32_t kRespawnAt = 40;
constexpr int32_t kRiseFrom = 39;
constexpr int32_t kRiseTo = 10;
constexpr float kRespawnX = 270.0f;
constexpr float kRespawnY = 557.0f;
constexpr float kRise = 2.0f;
// Drawn as usual below this; idle from kLifeLostAt + 1; squeezed in the two bands.
constexpr int32_t kShownBelow = 30;
constexpr int32_t kSqueezeInFrom = 43;
constexpr int32_t kSqueezeOutTo = 39;

constexpr float kMinX = 31.0f, kMaxX = 509.0f, kMinY = 41.0f, kMaxY = 562.0f;
constexpr float kDiagonal = 0.7071f;
constexpr float kFastSpeed = 5.0f, kSlowSpeed = 2.0f;

constexpr float kSpin = 0.05f;
constexpr float kOptionScale = 0.3f;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

constexpr uint32_t kCell = 64;
constexpr uint32_t kHeld = 2147483647;
struct Cell {
    uint32_t x, y, duration;
};
// The ship sheet is a 4 x 4 grid: the idle loop runs down the diagonal, leaning left down the
// first column and leaning right along the first row, each lean holding its last cell.
constexpr Cell kIdleCells[] = {{0, 0, 6}, {64, 64, 6}, {128, 128, 6}, {192, 192, 6}};
constexpr Cell kLeftCells[] = {{0, 0, 5}, {0, 64, 5}, {0, 128, 5}, {0, 192, kHeld}};
constexpr Cell kRightCells[] = {{0, 0, 5}, {64, 0, 5}, {128, 0, 5}, {192, 0, kHeld}};

Vesk::Ptr<Image> animation(const Vesk::Ptr<Image>& sheet, const Cell (&cells)[4]) {
    Vesk::Array<Vesk::Game::AnimationImageInfo> frames =
        Vesk::MakeArray<Vesk::Game::AnimationImageInfo>(4);
    for (uint32_t i = 0; i < 4; ++i) {
        frames[i].image =
            Vesk::MakePtr<Vesk::Game::DivImage>(sheet, cells[i].x, cells[i].y, kCell, kCell);
        frames[i].duration = cells[i].duration;
    }
    return Vesk::MakePtr<Vesk::Game::AnimationImage>(frames);
}

// Back to its first cell; a picture that is not an animation has none.
void restart(const Vesk::Ptr<Image>& image) {
    if (auto* animation = dynamic_cast<Vesk::Game::AnimationImage*>(image.Get())) {
        animation->current = 0;
        animation->tick = 0;
    }
}

// -1, 0 or +1 along one axis: a flag alone, or neither or both.
float axis(uint32_t input, uint32_t negative, uint32_t positive) {
    const bool minus = input & negative, plus = input & positive;
    return minus == plus ? 0.0f : minus ? -1.0f : 1.0f;
}

} // namespace

Player::Player()
    : Character(Vesk::MakePtr<Circle>(kBodyRadius), kStartX, kStartY),
      grazeShape(Vesk::MakePtr<Circle>(kGrazeRadius)) {
    Vesk::Ptr<Image> sheet = Vesk::MakePtr<FileImage>(L"img/自機.png");
    idleImage = animation(sheet, kIdleCells);
    leftImage = animation(sheet, kLeftCells);
    rightImage = animation(sheet, kRightCells);
    optionImage = Vesk::MakePtr<FileImage>(L"img/オプション.png");
    barrierImage = Vesk::MakePtr<FileImage>(L"img/Barrier.png");
    ringImage = Vesk::MakePtr<FileImage>(L"img/リング.png");
    AddEffect(new SlowEffect(this));
}

Player::~Player() = default;

void Player::Update() {
    GamePanel& game = *gamePanel;
    if (invincibleTimer > 0) --invincibleTimer;
    if (deathTimer > 0 && --deathTimer == kLifeLostAt) LoseLife();
    if (barrierOn) runBarrier();
    if (bombTimer > 0) --bombTimer;
    if (bombLockout > 0) --bombLockout;
    if (deathTimer > kRespawnAt && deathTimer < kLifeLostAt) game.ClearEnemyShots(false, false);
    const uint32_t input = game.curInput;
    steer(input);
    moveOptions();
    pressBomb(input);
    followDeathSequence();
    Sprite::Update();
    if (deathTimer == 0) {
        x = std::clamp(x, kMinX, kMaxX);
        y = std::clamp(y, kMinY, kMaxY);
    }
    if (shotTimer > 0) --shotTimer;
    if (input & kInputShot) shotTimer = kShotHold;
}

// The gauge drains the barrier; the scale falls in a straight line to 0 over the steps it has
// left, and is 0 for the last one when fewer than a step's drain remains.
void Player::runBarrier() {
    GamePanel& game = *gamePanel;
    game.dreamGauge = std::max(game.dreamGauge - kBarrierDrain, 0);
    if (game.dreamGauge == 0) {
        barrierOn = false;
        invincibleTimer = kBarrierEndInvincibility;
        PlaySound(L"sound/barriarEnd.wav");
        game.AddScore(kBarrierBonus);
        return;
    }
    const int32_t n = game.dreamGauge / kBarrierDrain;
    barrierScale = n == 0 ? 0.0f : barrierScale - barrierScale / float(n);
}

void Player::steer(uint32_t input) {
    slowMode = input & kInputSlow;
    const float speed = slowMode ? kSlowSpeed : kFastSpeed;
    const float h = axis(input, kInputLeft, kInputRight);
    const float v = axis(input, kInputUp, kInputDown);
    if (h < 0.0f && vx >= 0.0f) restart(leftImage);
    if (h > 0.0f && vx <= 0.0f) restart(rightImage);
    const float along = h != 0.0f && v != 0.0f ? kDiagonal * speed : speed;
    vx = h * along;
    vy = v * along;
}

void Player::moveOptions() {
    if (slowMode && deathTimer <= 0)
        slowLevel = std::min(slowLevel + 1, kSlowLevels);
    else
        slowLevel = std::max(slowLevel - 1, 0);
    optionOffsetX = 40.0f - float(slowLevel * 30) * 0.1f;
    optionOffsetY = float(slowLevel * -40) * 0.1f;
}

// A press, not a hold, while alive or in the death sequence's first seven steps, where the bomb
// still saves the ship.
void Player::pressBomb(uint32_t input) {
    if (!(input & kInputBomb) || (gamePanel->prevInput & kInputBomb)) return;
    if (deathTimer != 0 && deathTimer <= kLifeLostAt) return;
    if (barrierOn) {
        breakBarrier();
        deathTimer = 0;
        return;
    }
    if (bombs < 1 || bombTimer != 0 || bombLockout != 0) return;
    --bombs;
    deathTimer = 0;
    Bomb();
}

void Player::followDeathSequence() {
    if (deathTimer <= 0) return;
    vx = 0.0f;
    vy = 0.0f;
    if (deathTimer == kRespawnAt) {
        x = kRespawnX;
        y = kRespawnY;
    } else if (deathTimer >= kRiseTo && deathTimer <= kRiseFrom) {
        y -= kRise;
    }
}

void Player::Hit() {
    if (invincibleTimer > 0) return;
    if (barrierOn) {
        breakBarrier();
        return;
    }
    deathTimer = kDeathSteps;
    shotTimer = 0;
    invincibleTimer = kHitInvincibility;
    gamePanel->AddEffect(new PlayerDeathEffect(x, y, ringImage));
    PlaySound(L"sound/pdead.wav");
}

// No score bonus, unlike a barrier that runs out.
void Player::breakBarrier() {
    invincibleTimer = kBreakInvincibility;
    bombLockout = kBreakBombLockout;
    barrierOn = false;
    gamePanel->AddEffect(new BarrierBreakEffect(x, y, ringImage));
    gamePanel->dreamGauge = 0;
}

// In live play the game-over screen covers the run, which stops there until a continue; a
// replay that runs out of lives returns to the title.
void Player::LoseLife() {
    --lives;
    invincibleTimer = kLifeInvincibility;
    bombs = kFullBombs;
    if (lives >= 0) return;
    Vesk::Game::Frame* app = Vesk::Game::Frame::GetInstance();
    if (!gamePanel->replay) {
        if (playHooks.makeGameOver) app->AddPanel(playHooks.makeGameOver(*gamePanel));
        return;
    }
    app->CloseAllPanels();
    if (playHooks.makeTitle) app->AddPanel(playHooks.makeTitle());
}

void Player::Draw(Graphics2D* graphics) {
    if (barrierOn) {
        graphics->blend = Vesk::Game::kBlendAdditive;
        graphics->colour = kWhite;
        const float scale = std::min(0.75f * barrierScale, 0.6f) + 0.025f;
        barrierImage->DrawRotated(graphics->GetAccepter(), x, y, float(frame) * kSpin, scale,
                                  false);
        graphics->blend = Vesk::Game::kBlendAlpha;
    }
    if (deathTimer < kShownBelow)
        drawShip(graphics);
    else if (deathTimer > kLifeLostAt)
        graphics->DrawCentered(idleImage, x, y);
    else if (deathTimer >= kSqueezeInFrom || deathTimer <= kSqueezeOutTo)
        drawSqueeze(graphics);
    graphics->colour = kWhite;
}

// Blinking toward blue while invincible, leaning the way it moves, with both options.
void Player::drawShip(Graphics2D* graphics) {
    if (invincibleTimer > 0) {
        const int v = std::abs(invincibleTimer % 8 - 4) * 255 / 4;
        graphics->SetColor(v, v, 255);
    }
    const Vesk::Ptr<Image>& ship = vx < 0.0f ? leftImage : vx > 0.0f ? rightImage : idleImage;
    graphics->DrawCentered(ship, x, y);
    graphics->colour = kWhite;
    const float turn = float(frame) * kSpin;
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    optionImage->DrawRotated(accepter, x + optionOffsetX, y + optionOffsetY, turn, kOptionScale,
                             false);
    optionImage->DrawRotated(accepter, x - optionOffsetX, y + optionOffsetY, turn, kOptionScale,
                             false);
}

// The idle picture squeezed toward a tall thin sliver as the ship vanishes, and back as it
// returns, leaning the other way.
void Player::drawSqueeze(Graphics2D* graphics) {
    const bool vanishing = deathTimer >= kSqueezeInFrom;
    const int32_t k = vanishing ? deathTimer - 42 : kRespawnAt - deathTimer;
    const float a = float(32 * k / 10), b = float(64 * k / 10);
    graphics->SetAlpha(std::clamp(k * 255 / 10, 0, 255));
    const float top = y - 96.0f + b, bottom = y + 96.0f - b;
    const float y0 = vanishing ? y - a : top, y1 = vanishing ? top : y - a;
    const float y2 = vanishing ? bottom : y + a, y3 = vanishing ? y + a : bottom;
    const Vesk::Game::Vertex2D corners[4] = {
        {x - a - 0.5f, y0 - 0.5f, 0.0f, 1.0f, kWhite, 0.0f, 0.0f},
        {x + a - 0.5f, y1 - 0.5f, 0.0f, 1.0f, kWhite, 1.0f, 0.0f},
        {x - a - 0.5f, y2 - 0.5f, 0.0f, 1.0f, kWhite, 0.0f, 1.0f},
        {x + a - 0.5f, y3 - 0.5f, 0.0f, 1.0f, kWhite, 1.0f, 1.0f},
    };
    if (idleImage)
        idleImage->DrawVertices(graphics->GetAccepter(), corners, D3DPT_TRIANGLESTRIP, 2);
}

// The animations are drawing state and stay out.
void Player::AddToHash(StateHash& hash) const {
    Character::AddToHash(hash);
    hash.Add("lives", lives);
    hash.Add("bombs", bombs);
    hash.Add("slowMode", slowMode);
    hash.Add("optionOffsetX", optionOffsetX);
    hash.Add("optionOffsetY", optionOffsetY);
    hash.Add("slowLevel", slowLevel);
    hash.Add("shotTimer", shotTimer);
    hash.Add("invincibleTimer", invincibleTimer);
    hash.Add("deathTimer", deathTimer);
    hash.Add("barrierOn", barrierOn);
    hash.Add("barrierScale", barrierScale);
    hash.Add("bombTimer", bombTimer);
    hash.Add("bombLockout", bombLockout);
}

Vesk::Ptr<Shape, 0> Player::GetGrazeShape() const {
    return invincibleTimer <= 0 ? grazeShape : Vesk::Ptr<Shape, 0>();
}

Vesk::Ptr<Shape, 0> Player::GetPickupShape() const {
    return deathTimer <= 0 ? grazeShape : Vesk::Ptr<Shape, 0>();
}

SlowEffect::SlowEffect(const Player* owner)
    : Effect(owner->x, owner->y, kAuraLayer), owner(owner),
      image(Vesk::MakePtr<FileImage>(L"img/SlowEffect.png")) {}

void SlowEffect::Draw(Graphics2D* graphics) {
    if (owner->slowMode && owner->deathTimer <= 0) {
        level = std::min(level + 1, 15);
    } else {
        if (level == 0) return;
        --level;
    }
    graphics->blend = Vesk::Game::kBlendPremultiplied;
    const float scale = float(level) * (1.0f / 15.0f) * 0.5f;
    image->DrawRotated(graphics->GetAccepter(), owner->x, owner->y, float(frame) * 0.08f, scale,
                       false);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

RingEffect::RingEffect(float x, float y, Vesk::Ptr<Image> ring)
    : Effect(x, y, kRingLayer), image(std::move(ring)) {}

void RingEffect::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.Add("age", age);
}

void RingEffect::drawRing(Graphics2D* graphics, float scale, int alpha) {
    graphics->blend = Vesk::Game::kBlendAdditive;
    graphics->SetAlpha(alpha);
    if (image) image->DrawTransformed(graphics->GetAccepter(), x, y, scale, 0.0f, false);
    graphics->blend = Vesk::Game::kBlendAlpha;
    graphics->SetAlpha(255);
}

PlayerDeathEffect::PlayerDeathEffect(float x, float y, Vesk::Ptr<Image> ring)
    : RingEffect(x, y, std::move(ring)) {}

void PlayerDeathEffect::Update() {
    if (++age >= 30) Erase();
}

// Spreads as a quarter sine and fades as it goes.
void PlayerDeathEffect::Draw(Graphics2D* graphics) {
    const float s = std::sin(float(age) * 90.0f * (1.0f / 30.0f) * 3.14159274f * (1.0f / 180.0f));
    drawRing(graphics, 0.8f * s, std::clamp(int((1.0f - s) * 255.0f), 0, 255));
}

BarrierBreakEffect::BarrierBreakEffect(float x, float y, Vesk::Ptr<Image> ring)
    : RingEffect(x, y, std::move(ring)) {
    PlaySound(L"sound/barriarBreak.wav");
}

// The circle grows 14.4 a step to 576, as wide as the ring is drawn.
void BarrierBreakEffect::Update() {
    ++age;
    gamePanel->ShotsToItemsInCircle(x, y, float(age) * 576.0f * 0.025f);
    if (age >= 40) Erase();
}

void BarrierBreakEffect::Draw(Graphics2D* graphics) {
    drawRing(graphics, float(age) * 2.5f * 0.025f, std::clamp((40 - age) * 255 / 40, 0, 255));
}

} // namespace Qor
