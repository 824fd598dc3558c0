// Helpers of the title's sub-screen tests: keys and pad buttons held from a list, a parent
// screen that counts the calls it gets when a child starts to leave, and text images read back
// from the sheet cells they cut.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "tests/game/app/ScreenTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/screens/NameEntryPanel.h"

namespace ScreenTesting {

// One frame of keys held: what was held the frame before becomes the previous state.
inline void HoldKeyList(const std::vector<int>& keys) {
    Vesk::Game::Keyboard* k = Vesk::Game::Keyboard::GetInstance();
    std::memcpy(k->previous, k->current, sizeof k->current);
    std::memset(k->current, 0, sizeof k->current);
    for (int key : keys)
        k->current[key] = 0x80;
}

// The same for pad buttons.
inline void HoldButtons(const std::vector<int>& buttons) {
    Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    std::memcpy(j->previous, j->current, sizeof j->current);
    std::memset(j->current, 0, sizeof j->current);
    for (int b : buttons)
        j->current[b] = 0x80;
}

class RecordingParent : public Qor::BackEffectPanel {
public:
    void Update() override {}
    void Draw2D(Vesk::Game::Graphics2D*) override {}
    void OnBack() override { ++backs; }
    int backs = 0;
};

// The character a name-entry sheet cell shows: grid cells of either set and the score comma;
// '?' for anything else. The blank cell is the highlighted space.
inline wchar_t CellChar(const Vesk::Game::DivImage& cell) {
    if (cell.x == 564 && cell.y == 209 && cell.width == 10) return L',';
    if (cell.width != 26 || cell.height != 32 || cell.x < 5 || (cell.y - 11) % 33 != 0) return '?';
    const uint32_t x = cell.x >= 379 ? cell.x - 379 : cell.x - 5;
    const uint32_t column = x / 26, row = (cell.y - 11) / 33;
    if (x % 26 != 0 || column > 12 || row > 7) return L'?';
    return Qor::NameEntryPanel::GridChar(int(column), int(row));
}

// Reads a text or score image back; "(empty)" for an empty handle, "*" before a cell of the
// normal (not highlighted) set.
inline std::wstring ReadText(const Vesk::Ptr<Vesk::Game::Image>& image) {
    if (!image) return L"(empty)";
    auto* text = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
    if (!text) return L"(not a text)";
    std::wstring s;
    for (const Vesk::Game::PluralImageInfo& m : text->members) {
        auto* cell = dynamic_cast<Vesk::Game::DivImage*>(m.image.Get());
        if (!cell) return L"(not a cell)";
        if (cell->x < 379) s += L'*';
        s += CellChar(*cell);
    }
    return s;
}

} // namespace ScreenTesting
