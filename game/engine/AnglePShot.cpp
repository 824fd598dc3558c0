/*
 * Builds player shots that fly straight, their velocity worked out once from heading and speed,
 * and fires them in fans. A volley puts its shared values in one ShotFan, and AddShotFan makes a
 * shot for each angle and hands it to the play screen. Drawing turns the picture by the same
 * heading.
 */
#include "game/engine/AnglePShot.h"

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/ColorImage.h"
#include "framework/game/image/FileImage.h"
#include "game/app/data/SoundHelpers.h"
#include "game/engine/GamePanel.h"
#include "game/engine/Player.h"
#include "game/engine/StateHash.h"

namespace Qor {

namespace {

constexpr float kShotRadius = 15.0f;
constexpr float kMainSpeed = 12.0f;
constexpr float kNoseOffset = 30.0f;
constexpr D3DCOLOR kMainShotColour = 0x80FFFFFF;

// The shot keeps the heading with both forms.
Angle& withCosSin(Angle& heading) {
    // Called for its caching, not its result: the constructor reads cos and sin as plain fields,
    // so they must be filled before the heading is copied.
    heading.GetCos();
    return heading;
}

} // namespace

AnglePShot::AnglePShot(Angle& heading, float speed, int32_t power,
                       Vesk::Ptr<Vesk::Game::Image> image, Vesk::Ptr<Shape, 0> shape, float x,
                       float y)
    : PShot(power, std::move(shape), x, y), image(std::move(image)), heading(withCosSin(heading)),
      speed(speed) {
    vx = speed * this->heading.cos;
    vy = speed * this->heading.sin;
}

void AnglePShot::Draw(Vesk::Game::Graphics2D* graphics) {
    if (!image) return;
    // The pair is the cosine and sine of the heading plus 90 degrees: -90 gives (1, 0), an
    // unturned picture.
    image->DrawTransformed(graphics->GetAccepter(), x, y, -heading.GetSin(), heading.GetCos(),
                           false);
}

void AnglePShot::AddToHash(StateHash& hash) const {
    PShot::AddToHash(hash);
    hash.AddAngle("heading", heading);
    hash.Add("speed", speed);
}

void AddShotFan(GamePanel& game, const ShotFan& fan, std::initializer_list<float> degrees) {
    for (float d : degrees) {
        // Named because the shot's constructor takes a non-const reference.
        Angle heading(d);
        game.AddPlayerShot(new AnglePShot(heading, fan.speed, fan.power, fan.image,
                                          Vesk::MakePtr<Circle>(kShotRadius), fan.x, fan.y));
    }
}

void FireMainVolley(const Player& ship, const Vesk::Ptr<Vesk::Game::Image>& image) {
    const ShotFan fan{
        .x = ship.x, .y = ship.y - kNoseOffset, .speed = kMainSpeed, .power = 1, .image = image};
    // With y running down, -90 is straight up; the side shots lie 7 degrees off it, then 3 in slow
    // mode or 14 otherwise.
    AddShotFan(*ship.gamePanel, fan, {-90.0f, -83.0f, -97.0f});
    if (ship.IsSlow())
        AddShotFan(*ship.gamePanel, fan, {-87.0f, -93.0f});
    else
        AddShotFan(*ship.gamePanel, fan, {-76.0f, -104.0f});
    PlayShotSound();
}

void PlayShotSound() {
    PlayDirectSound(L"sound/pshot.wav", 0.9f);
}

Vesk::Ptr<Vesk::Game::Image> MakeMainShotImage() {
    return Vesk::MakePtr<Vesk::Game::ColorImage>(
        Vesk::MakePtr<Vesk::Game::FileImage>(L"img/ショット.png"), kMainShotColour);
}

} // namespace Qor
