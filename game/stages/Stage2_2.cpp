/*
 * Runs a fixed script of enemies and bullet-making circles for one scene, then hands over to
 * Boss2_1. Run spends its steps in Wait and adds objects in between; from there each object drives
 * itself through Update, switching behaviour at set values of its own frame count. Enemies fire by
 * passing new shots to gamePanel and take random headings from its NextUniform, so the number and
 * order of those draws is part of the behaviour. The branches on difficulty take equal numbers of
 * steps, which keeps the timeline the same length.
 */
#include "game/stages/Stage2_2.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/data/SoundHelpers.h"
#include "game/bosses/boss2/Boss2_1.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"
#include "game/stages/ByDifficulty.h"
#include "game/stages/DrawStage2Background.h"
#include "game/stages/DropErase.h"
#include "game/stages/EnemySheets.h"

namespace Qor {

namespace {

// The circle methods test for this value alone, so any other difficulty takes their else branch.
constexpr int32_t kHard = 2;

} // namespace

Stage2_2::Stage2_2() {
    RegisterEnemyImages();
    backdrop = Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png");
}

void Stage2_2::Run() noexcept {
    using namespace Stage2_2Classes;
    Wait(80);
    AddEnemy(new WingEye4);
    Wait(520);
    firstCircles();
    Wait(200);
    secondCircles();
    Wait(230);
    thirdCircles();
    ballAndFires();
    Wait(240);
    AddEnemy(new WingEye1(450.0f));
    AddEnemy(new WingEye1(270.0f));
    AddEnemy(new WingEye1(90.0f));
    Wait(400);
    AddEnemy(new WingEye3);
    Wait(180);
    circlesAtPlayer(3, 50);
    Wait(400);
    Finish();
}

// Three at once on HARD, one in the middle otherwise.
void Stage2_2::firstCircles() {
    using Stage2_2Classes::BloodCircle;
    if (GetDifficulty() == kHard) {
        AddEffect(new BloodCircle(270.0f, 140.0f));
        AddEffect(new BloodCircle(90.0f, 300.0f));
        AddEffect(new BloodCircle(450.0f, 300.0f));
    } else {
        AddEffect(new BloodCircle(270.0f, 260.0f));
    }
}

// Both take 80 steps.
void Stage2_2::secondCircles() {
    using Stage2_2Classes::BloodCircle;
    if (GetDifficulty() == kHard) {
        AddEffect(new BloodCircle(270.0f, 260.0f));
        Wait(20);
        AddEffect(new BloodCircle(170.0f, 140.0f));
        Wait(20);
        AddEffect(new BloodCircle(370.0f, 140.0f));
        Wait(20);
        AddEffect(new BloodCircle(70.0f, 300.0f));
        Wait(20);
        AddEffect(new BloodCircle(470.0f, 300.0f));
    } else {
        AddEffect(new BloodCircle(270.0f, 140.0f));
        Wait(40);
        AddEffect(new BloodCircle(90.0f, 300.0f));
        Wait(40);
        AddEffect(new BloodCircle(450.0f, 300.0f));
    }
}

// Both take 350 steps with their wait.
void Stage2_2::thirdCircles() {
    if (GetDifficulty() == kHard) {
        circlesAtPlayer(4, 40);
        Wait(190);
    } else {
        circlesAtPlayer(3, 50);
        Wait(200);
    }
}

// Each where the player stands in the step it is made.
void Stage2_2::circlesAtPlayer(int32_t count, int32_t gap) {
    // The gap follows the last circle too, so a call takes count times gap steps: 4 at 40 make
    // 160, 3 at 50 make 150.
    for (int32_t i = 0; i < count; ++i) {
        AddEffect(new Stage2_2Classes::BloodCircle(gamePanel->player->x, gamePanel->player->y));
        Wait(gap);
    }
}

void Stage2_2::ballAndFires() {
    using namespace Stage2_2Classes;
    AddEnemy(new Ball2);
    // Twelve pairs 26 steps apart take 312 steps, so both of the ball's volleys, at its ages 50
    // and 240, come while flames are still being added.
    for (int32_t i = 0; i < 12; ++i) {
        AddEnemy(new Fire1(70.0f, -29.0f));
        AddEnemy(new Fire1(470.0f, -29.0f));
        Wait(26);
    }
}

void Stage2_2::DrawBackground(Vesk::Game::Graphics3D* graphics) {
    DrawStage2Background(graphics, backdrop, gamePanel->frame);
}

STGScene* Stage2_2::CreateNext() {
    return new Boss2_1;
}

namespace Stage2_2Classes {

namespace {

// The sink formulas of WingEye1 and Ball2 write this height out as -29, so a new value has to be
// carried there too, or they would jump on their first step.
constexpr float kEnterY = -29.0f;

// Degrees as the play field turns them.
float sinDegrees(float degrees) {
    return Angle(degrees).GetSin();
}

// The enemy the record names, or null.
Enemy* ownerOf(const Vesk::Ptr<EnemyInfo, 0>& info) {
    return info ? info->owner : nullptr;
}

constexpr int32_t kWingEye1Hp = 200;
constexpr int32_t kWingEye1Items = 15;

constexpr float kWELaser1Width = 30.0f;
constexpr float kWELaser1Length = 500.0f;
constexpr int32_t kWELaser1Kind = 4;
constexpr int32_t kWELaser1WarmUp = 50;
// The laser starts at its eye's age 60, so it ends at about the age of 220 at which the eye begins
// to leave.
constexpr int32_t kWELaser1Life = 160;

float ownerX(const Vesk::Ptr<EnemyInfo, 0>& info) {
    // Without an owner the place is 0; WELaser1 then erases itself in its first update.
    return ownerOf(info) ? ownerOf(info)->x : 0.0f;
}

float ownerY(const Vesk::Ptr<EnemyInfo, 0>& info) {
    return ownerOf(info) ? ownerOf(info)->y : 0.0f;
}

constexpr float kWEShot1Speed = 2.5f;
constexpr int32_t kWEShot1Kind = 81;
constexpr int32_t kWEShot1TurnEnd = 80;

// Under the enemies.
constexpr int32_t kCircleLayer = 0;
// Draw measures the circles' distance back from this age as well, so they meet just when the burst
// is due.
constexpr int32_t kBurstAge = 60;
constexpr int32_t kCircleCopies = 6;

constexpr int32_t kBall2Hp = 800;
constexpr int32_t kBall2Items = 20;
constexpr int32_t kBallLasers = 16;

constexpr int32_t kBallLaserPoints = 60;
constexpr int32_t kBallLaserKind = 5;
// steerHead advances its angle by 2 degrees a step, so 90 steps make the 180 degrees that close
// the loop; the two have to change together.
constexpr int32_t kLoopEnd = 90;
constexpr int32_t kSlowTurnFrom = 180;
constexpr float kBallLaserSpeed = 3.7f;

} // namespace

WingEye1::WingEye1(float x) : WingEyeBase(kWingEye1Hp, x, kEnterY) {
    // One draw serves both headings, so the first volley fires its shots in pairs along the same
    // lines, and only their opposite turning parts them.
    const float u = gamePanel->NextUniform();
    volleyA = Angle(360.0f * u);
    volleyB = volleyA;
}

void WingEye1::Update() {
    WingEyeBase::Update();
    // A quarter sine, quick at first and slowing to a stop: age 20 gives 30 degrees and y 96, age
    // 60 gives 90 degrees and y 221.
    if (frame <= 60) y = 250.0f * sinDegrees(1.5f * float(frame)) - 29.0f;
    // The sink above still places an eye that is no longer alive, but firing and leaving stop
    // here.
    if (!alive) return;
    if (frame == 60) {
        restartWings();
        slowFlap = true;
        // Made after y has been set for this step, so the laser starts from the eye's resting
        // place.
        gamePanel->AddEnemyShot(new WELaser1(GetEnemyInfo()));
    }
    if (frame >= 80 && frame <= 140 && frame % 10 == 0) volley();
    if (frame == 220) {
        restartWings();
        slowFlap = false;
        vx = 0.0f;
        vy = 2.0f;
        // Turned on only now, because the eye comes in from above the field and should be removed
        // only on its way out.
        offFieldRemoval = true;
    }
}

// Nothing makes the phase negative, but the draw stays behind the test: an unconditional one
// would move every later draw of the run.
void WingEye1::restartWings() {
    if (wingPhase >= 0) return;
    const float u = gamePanel->NextUniform();
    wingPhase = int32_t(u * float(kFlapLength));
}

void WingEye1::volley() {
    const int32_t n = ByDifficulty(*this, 4, 6, 12);
    for (int32_t i = 0; i < n; ++i) {
        // The division is in whole numbers. It is exact for 4, 6 and 12 shots (90, 60 and 30
        // degrees); a count such as 7 would give 51 and leave the ring uneven.
        Angle offset(float(i * 360 / n));
        gamePanel->AddEnemyShot(new WEShot1(volleyA + offset, true, x, y));
        gamePanel->AddEnemyShot(new WEShot1(volleyB + offset, false, x, y));
    }
    PlaySound(L"sound/shot02.wav");
    // Each heading steps against the turn of its own shots: A goes back while its shots curl
    // clockwise, B goes forward while its shots curl the other way.
    volleyA -= Angle(10.0f);
    Angle turn(10.0f);
    volleyB += turn;
}

void WingEye1::OnErase() {
    DropErase(*this, kWingEye1Items);
}

void WingEye1::AddToHash(StateHash& hash) const {
    WingEyeBase::AddToHash(hash);
    hash.AddAngle("volleyA", volleyA);
    hash.AddAngle("volleyB", volleyB);
}

// The base is built from the parameter, since the member of the same name is constructed after it.
// The place is read once, so the laser does not follow its eye.
WELaser1::WELaser1(const Vesk::Ptr<EnemyInfo, 0>& owner)
    : PutLaser(ownerX(owner), ownerY(owner), kWELaser1Width, kWELaser1Length, kWELaser1Kind,
               kWELaser1WarmUp, Angle(90.0f)),
      owner(owner) {}

void WELaser1::Update() {
    PutLaser::Update();
    if (frame == kWELaser1WarmUp) PlaySound(L"sound/shot07.wav");
    // The record is asked again each step, so the eye's loss shows as a null owner.
    if (frame == kWELaser1Life || !ownerOf(owner)) Erase();
}

WEShot1::WEShot1(Angle heading, bool turnClockwise, float x, float y)
    : AngleShot(heading, kWEShot1Speed, kWEShot1Kind, x, y), turnClockwise(turnClockwise) {}

void WEShot1::Update() {
    AngleShot::Update();
    if (frame >= kWEShot1TurnEnd) return;
    Angle turn(turnClockwise ? 1.0f : -1.0f);
    Angle turned = heading + turn;
    SetAngle(turned);
    // Taken from heading after SetAngle, so the velocity follows the turned direction while the
    // speed stays 2.5.
    vx = kWEShot1Speed * heading.GetCos();
    vy = kWEShot1Speed * heading.GetSin();
}

void WEShot1::AddToHash(StateHash& hash) const {
    AngleShot::AddToHash(hash);
    hash.Add("turnClockwise", turnClockwise);
}

BloodCircle::BloodCircle(float x, float y) : Effect(x, y, kCircleLayer) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().Find(kMagicCircleSheetId);
    // Without the sheet, image stays null and nothing is drawn, but Update still bursts on time.
    if (sheet) image = Vesk::MakePtr<Vesk::Game::DivImage>(sheet, 0u, 0u, 64u, 64u);
}

void BloodCircle::Update() {
    Sprite::Update();
    Angle turn(3.0f);
    spin += turn;
    // A circle erased before this age makes no bullets.
    if (frame != kBurstAge || !alive) return;
    // The factory makes the burst use this namespace's BloodShot. Burst is given the circle
    // itself, so it runs before Erase.
    Stage2Classes::Burst(*this, Stage2Classes::NewBlood<BloodShot>);
    PlaySound(L"sound/shot16.wav");
    Erase();
}

// The copies stand 2 pixels a step short of the centre, 60 degrees apart, and turn back as
// they close in.
void BloodCircle::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    graphics->blend = Vesk::Game::kBlendAdditive;
    // Fades in over 20 steps, then holds at 200.
    graphics->SetAlpha(std::min(10 * frame, 200));
    // 120 at age 0, 60 at age 30 and 0 at age 60.
    const float distance = 2.0f * float(kBurstAge - frame);
    for (int32_t k = 0; k < kCircleCopies; ++k) {
        Angle phi = spin;
        Angle offset(float(60 * k));
        phi += offset;
        image->DrawRotated(graphics->GetAccepter(), x + distance * phi.GetCos(),
                           y + distance * phi.GetSin(), -0.08f * float(frame), 1.0f, false);
    }
    graphics->SetAlpha(255);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void BloodCircle::AddToHash(StateHash& hash) const {
    Effect::AddToHash(hash);
    hash.AddAngle("spin", spin);
}

Ball2::Ball2() : DarkBallBase(kBall2Hp, 270.0f, kEnterY) {}

void Ball2::Update() {
    Enemy::Update();
    if (frame <= 50) {
        // Fifty steps of 1.8 make 90 degrees, where the sine is 1 and y is 200 - 29 = 171.
        Angle step(1.8f);
        descent += step;
        x = 270.0f;
        y = 200.0f * descent.GetSin() - 29.0f;
    }
    // Held back until the ball has come down into the field, since it starts above it.
    if (frame == 50) offFieldRemoval = true;
    if (!alive) return;
    // The second volley loops to the other side from the first.
    if (frame == 50) volley(true);
    if (frame == 240) volley(false);
    if (frame == 380) {
        vx = 0.0f;
        vy = 3.0f;
    }
}

void Ball2::volley(bool mirrored) {
    // One draw turns the whole ring; sixteen headings 22.5 degrees apart then fill 360.
    const float u = gamePanel->NextUniform();
    const float first = 360.0f * u;
    for (int32_t i = 0; i < kBallLasers; ++i) {
        const Angle heading(first + 22.5f * float(i));
        gamePanel->AddEnemyShot(new BallLaser1(x, y, heading, mirrored));
    }
    PlaySound(L"sound/shot10.wav");
}

void Ball2::OnErase() {
    DropErase(*this, kBall2Items);
}

void Ball2::AddToHash(StateHash& hash) const {
    DarkBallBase::AddToHash(hash);
    hash.AddAngle("descent", descent);
}

BallLaser1::BallLaser1(float x, float y, const Angle& heading, bool mirrored)
    : CurvedLaser(x, y, kBallLaserPoints, kBallLaserKind), heading(heading), originX(x), originY(y),
      mirrored(mirrored) {}

void BallLaser1::Update() {
    CurvedLaser::Update();
    if (frame < kLoopEnd)
        steerHead();
    else
        turn();
}

// The head reaches the loop's point for this age at the next update.
void BallLaser1::steerHead() {
    const float theta = 2.0f * float(frame);
    // Out and back in half a sine, while the sideways part runs at twice the rate and changes sign
    // at the far end. At age 45 the head is aimed 140 out and 0 aside.
    const float along = 140.0f * sinDegrees(theta);
    const float side = (mirrored ? -35.0f : 35.0f) * sinDegrees(2.0f * theta);
    const float c = heading.GetCos();
    const float s = heading.GetSin();
    // The along and side distances are rotated by heading and added to the origin.
    const float targetX = originX + along * c + side * -s;
    const float targetY = originY + along * s + side * c;
    // Measured from where the head is now, so an error in one step is made good in the next
    // instead of adding up.
    pendingX += targetX - points[head].x;
    pendingY += targetY - points[head].y;
}

// About, then curling away: one way by a degree a step, by 0.6 from age 180.
void BallLaser1::turn() {
    const float sense = mirrored ? -1.0f : 1.0f;
    // 153.4 is the loop's own direction as it closes: there 140 * sin(t) changes by -140 and 35 *
    // sin(2t) by +70, and atan2(70, -140) is about 153.4 degrees. The laser thus leaves without a
    // kink. The later steps have the opposite sign, so it curls back the other way.
    const float degrees = frame == kLoopEnd       ? 153.4f * sense
                          : frame < kSlowTurnFrom ? -1.0f * sense
                                                  : -0.6f * sense;
    Angle step(degrees);
    heading += step;
    vx = kBallLaserSpeed * heading.GetCos();
    vy = kBallLaserSpeed * heading.GetSin();
}

void BallLaser1::AddToHash(StateHash& hash) const {
    CurvedLaser::AddToHash(hash);
    hash.AddAngle("heading", heading);
    // The origin is hashed with the heading and the side because steerHead computes each target
    // from all of them.
    hash.Add("originX", originX);
    hash.Add("originY", originY);
    hash.Add("mirrored", mirrored);
}

} // namespace Stage2_2Classes

} // namespace Qor
