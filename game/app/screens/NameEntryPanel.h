// The name-entry screen: a cursor over a grid of characters from the name-entry sheet, and the
// text images every menu builds from that sheet's cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"

namespace Qor {

class NameEntryPanel : public Vesk::Game::Panel {
public:
    static constexpr int kColumns = 13;
    static constexpr int kRows = 8;
    static constexpr int kMaxLength = 10;
    // Row 7 holds only columns 0 ... 4 and END.
    static constexpr int kLastShortColumn = 4;
    static constexpr int kEndColumn = 12;
    static constexpr int kEndRow = 7;
    static constexpr int32_t kInputDelay = 30;

    // result is written only when END is chosen.
    explicit NameEntryPanel(std::wstring* result);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    // The character of (column, row); the grid is stored column by column.
    static wchar_t GridChar(int column, int row);

    Vesk::Ptr<Vesk::Game::Image> sheet;
    int32_t delay = kInputDelay;
    int32_t column = 0;
    int32_t row = 0;
    wchar_t text[kMaxLength + 1] = {};
    int32_t length = 0;
    std::wstring* result;

private:
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    // False when END closed the screen.
    bool decide();
    void erase();
};

// The sheet cell of the first grid position holding ch, searching row by row; the blank cell
// (which has no highlighted form) when ch is not in the grid.
Vesk::Ptr<Vesk::Game::Image> MakeNameCharImage(wchar_t ch, bool highlighted);
// One cell per character, 21 pixels apart from x = 0, 21 x length by 32.
Vesk::Ptr<Vesk::Game::Image> MakeNameTextImage(std::wstring_view text, bool highlighted);

} // namespace Qor
