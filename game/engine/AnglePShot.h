// The straight player shot, and the volleys and images the ships build from it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "framework/core/Ptr.h"
#include "framework/game/image/Image.h"
#include "game/engine/Angle.h"
#include "game/engine/PShot.h"

namespace Qor {

class GamePanel;
class Player;

class AnglePShot : public PShot {
public:
    // The heading's cosine and sine are computed on it when missing; the velocity never
    // changes.
    AnglePShot(Angle& heading, float speed, int32_t power, Vesk::Ptr<Vesk::Game::Image> image,
               Vesk::Ptr<Shape, 0> shape, float x, float y);
    // Centred, turned so that a picture pointing up points along the heading; the context's
    // blend and colour as they stand.
    void Draw(Vesk::Game::Graphics2D* graphics) override;
    void AddToHash(StateHash& hash) const override;

    Vesk::Ptr<Vesk::Game::Image> image;
    Angle heading;
    float speed;
};

// What one volley of straight shots shares.
struct ShotFan {
    float x;
    float y;
    float speed;
    int32_t power;
    Vesk::Ptr<Vesk::Game::Image> image;
};

// One shot per heading (degrees), each with a new radius-15 circle, added in the given order.
void AddShotFan(GamePanel& game, const ShotFan& fan, std::initializer_list<float> degrees);
// The main volley of ships 0 and 1: five shots from the nose, narrower in slow mode.
void FireMainVolley(const Player& ship, const Vesk::Ptr<Vesk::Game::Image>& image);
// Every volley sounds: straight to the sound manager, not once per step.
void PlayShotSound();
// The half-transparent main-shot picture.
Vesk::Ptr<Vesk::Game::Image> MakeMainShotImage();

} // namespace Qor
