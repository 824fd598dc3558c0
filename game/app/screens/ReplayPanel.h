// The replay list: the 60 replay slots, ten to a page, with each one's name, date and
// difficulty. Opened from the title it plays a replay; opened by the filing screen it reports
// the slot to save into.
#pragma once

#include <cstdint>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"

namespace Qor {

class ReplayPanel : public Vesk::Game::Panel {
public:
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kPages = 6;

    // Load mode: parent is told when the list starts to leave; it outlives the list.
    explicit ReplayPanel(BackEffectPanel* parent);
    // Save mode: *slot receives the chosen slot, 0 to 59, or -1 for Cancel.
    explicit ReplayPanel(int* slot);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    // The rows of the current page, every slot's header read again from its file.
    void BuildPage();

    BackEffectPanel* parent = nullptr;
    uint8_t loadMode;
    int32_t page = 0;
    ScreenFade fade;
    int32_t row = 0;
    Vesk::Ptr<Vesk::Game::Image> highlightedLabels[kRows];
    Vesk::Ptr<Vesk::Game::Image> labels[kRows];
    Vesk::Ptr<Vesk::Game::Image> names[kRows];
    // Empty for a slot without a date or difficulty to show.
    Vesk::Ptr<Vesk::Game::Image> dates[kRows];
    Vesk::Ptr<Vesk::Game::Image> difficulties[kRows];
    int* slotResult = nullptr;

private:
    int32_t slot() const { return page * kRows + row; }
    void leave();
    void decide();
    void browse();
};

} // namespace Qor
