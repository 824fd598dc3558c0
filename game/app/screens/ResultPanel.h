// The stage-result sheet over a cleared stage: the stage's figures, and the clear bonus counted
// into the score before the sheet closes itself.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"

namespace Qor {

class GamePanel;

class ResultPanel : public Vesk::Game::Panel {
public:
    // The bonus is counted in over updates kCountFrom ... kCountTo - 1; the sheet closes at
    // kCloseAt.
    static constexpr int32_t kCountFrom = 140;
    static constexpr int32_t kCountTo = 180;
    static constexpr int32_t kCloseAt = 220;

    // The bonus is worked out here, once; playing music fades out.
    explicit ResultPanel(GamePanel* game);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    // The run below; it outlives the sheet.
    GamePanel* game;
    Vesk::Ptr<Vesk::Game::Image> dimmer;
    Vesk::Ptr<Vesk::Game::Image> sheet;
    // Keeps the digits' texture loaded while the sheet shows; the number images share it.
    Vesk::Ptr<Vesk::Game::Image> digits;
    int32_t counter = 0;
    // Still to be added to the score.
    int32_t bonus;
};

// The clear bonus of the run's stage as it stands: 0 ... 2^31 - 1.
int32_t StageClearBonus(const GamePanel& game);
// n in the result digits, 11 pixels a digit, most significant first; a negative n shows "0".
Vesk::Ptr<Vesk::Game::Image> MakeResultNumberImage(int n);

} // namespace Qor
