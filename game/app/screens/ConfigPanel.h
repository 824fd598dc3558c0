// The settings screen: music and effect volume, the window mode and the pad buttons, edited in
// the process's settings; volumes apply at once, the window mode when the screen is left.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"

namespace Qor {

class ConfigPanel : public Vesk::Game::Panel {
public:
    enum Row : int32_t {
        kMusicRow,
        kEffectRow,
        kScreenModeRow,
        kShotRow,
        kBombRow,
        kSlowRow,
        kPauseRow,
        kExitRow,
        kRowCount
    };
    static constexpr int32_t kVolumeStep = 5;
    // Pad buttons taken by the button rows; the settings accept one more.
    static constexpr int kCapturedButtons = 31;

    // parent is told when the screen starts to leave; it outlives the screen.
    explicit ConfigPanel(BackEffectPanel* parent);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    BackEffectPanel* parent;
    Vesk::Ptr<Vesk::Game::Image> sheet;
    Vesk::Ptr<Vesk::Game::Image> musicValue;
    Vesk::Ptr<Vesk::Game::Image> effectValue;
    Vesk::Ptr<Vesk::Game::Image> shotValue;
    Vesk::Ptr<Vesk::Game::Image> bombValue;
    Vesk::Ptr<Vesk::Game::Image> slowValue;
    Vesk::Ptr<Vesk::Game::Image> pauseValue;
    ScreenFade fade;
    int32_t cursor = kMusicRow;

private:
    void leave();
    // step is -kVolumeStep or +kVolumeStep.
    void changeVolume(int32_t step);
    void captureButton();
    // The setting and the value image of a button row.
    int32_t& buttonSetting(int32_t row);
    Vesk::Ptr<Vesk::Game::Image>& buttonValue(int32_t row);
    void drawLabels(Vesk::Game::VertexAccepter* accepter, float offset);
};

// "<volume>%".
Vesk::Ptr<Vesk::Game::Image> MakeVolumeTextImage(int32_t volume);
// The button number plus one in two digits: "01" for button 0.
Vesk::Ptr<Vesk::Game::Image> MakeButtonTextImage(int32_t button);

} // namespace Qor
