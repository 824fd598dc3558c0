/*
 * Lets the player build a short name from a character grid, and makes the text images that the
 * settings screen uses for its values. Update waits out the delay, moves the cursor, then lets
 * decide() or erase() change the text. The text reaches *result only when END is decided, which
 * also closes the panel. Characters, sheet cells and screen places all follow the same column and
 * row numbers, so they have to be changed together.
 */
#include "game/app/screens/NameEntryPanel.h"

#include <algorithm>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/SoundHelpers.h"

namespace Qor {

namespace {

// Column by column, eight rows each. Column 6 of the last row is a NUL nobody can reach; the
// spaces after the braces are not shown.
constexpr wchar_t kGrid[NameEntryPanel::kColumns * NameEntryPanel::kRows + 1] = L"ANan1!`_"
                                                                                L"BObo2\"+["
                                                                                L"CPcp3#*]"
                                                                                L"DQdq4$;{"
                                                                                L"ERer5%:}"
                                                                                L"FSfs6&< "
                                                                                L"GTgt7'>\0"
                                                                                L"HUhu8(, "
                                                                                L"IViv9). "
                                                                                L"JWjw0=/ "
                                                                                L"KXkx!~\\ "
                                                                                L"LYly?|- "
                                                                                L"MZmz/@^ ";

// Sheet cells: a second, highlighted set lies kHighlightX to the right of the first.
constexpr int32_t kCellWidth = 26;
constexpr int32_t kCellHeight = 32;
constexpr int32_t kRowPitch = 33;
constexpr int32_t kCellLeft = 5;
constexpr int32_t kCellTop = 11;
constexpr int32_t kHighlightX = 374;
// END takes the place of columns 10 to 12 in the last row: 5 + 26 * 10 = 265, three cells of 26
// make 78, and 242 is cellY(7).
constexpr int32_t kEndX = 265, kEndY = 242, kEndWidth = 78, kEndHeight = 40;
constexpr int32_t kBlankX = 509, kBlankY = 242;
// Characters of a text image overlap their neighbours' empty margins.
constexpr uint32_t kTextAdvance = 21;

// Where the screen puts the grid, the END cell, the text and the heading.
constexpr float kGridX = 238.0f, kGridY = 280.0f, kShortRowY = 511.0f;
constexpr float kEndScreenX = 498.0f;
constexpr float kTextX = 300.0f, kTextY = 200.0f;

int32_t cellX(int column, bool highlighted) {
    return kCellLeft + kCellWidth * column + (highlighted ? kHighlightX : 0);
}
int32_t cellY(int row) {
    return kCellTop + kRowPitch * row;
}

bool onEnd(int column, int row) {
    return column == NameEntryPanel::kEndColumn && row == NameEntryPanel::kEndRow;
}

} // namespace

wchar_t NameEntryPanel::GridChar(int column, int row) {
    // The grid is stored by columns: column 2, row 1 is index 1 + 2 * 8 = 17, the letter P.
    return kGrid[row + column * kRows];
}

Vesk::Ptr<Vesk::Game::Image> MakeNameCharImage(wchar_t ch, bool highlighted) {
    Vesk::Ptr<Vesk::Game::Image> sheet = ImageRegistry::GetInstance().nameCharacters;
    // The search goes row by row and takes the first match, so the repeated space resolves to
    // column 5. A character outside the grid gets the blank cell, which is the same with or
    // without the highlight.
    for (int r = 0; r < NameEntryPanel::kRows; ++r)
        for (int c = 0; c < NameEntryPanel::kColumns; ++c)
            if (NameEntryPanel::GridChar(c, r) == ch)
                return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, cellX(c, highlighted), cellY(r),
                                                           kCellWidth, kCellHeight);
    return Vesk::MakePtr<Vesk::Game::DivImage>(sheet, kBlankX, kBlankY, kCellWidth, kCellHeight);
}

Vesk::Ptr<Vesk::Game::Image> MakeNameTextImage(std::wstring_view text, bool highlighted) {
    const uint32_t count = uint32_t(text.size());
    Vesk::Array<Vesk::Game::PluralImageInfo> members =
        Vesk::MakeArray<Vesk::Game::PluralImageInfo>(count);
    // The four characters of 100% start at 0, 21, 42 and 63 in an image 84 wide; an empty text
    // gives width 0.
    for (uint32_t i = 0; i < count; ++i) {
        members[i].image = MakeNameCharImage(text[i], highlighted);
        members[i].x = kTextAdvance * i;
    }
    return Vesk::MakePtr<Vesk::Game::PluralImage>(members, kTextAdvance * count,
                                                  uint32_t(kCellHeight));
}

// The pointer is kept and written through when END is decided, so the string must stay valid until
// then.
NameEntryPanel::NameEntryPanel(std::wstring* result)
    : sheet(ImageRegistry::GetInstance().nameCharacters), result(result) {}

void NameEntryPanel::moveUp() {
    // Only a step up from row 0 goes on to wrap. The last row has no cells between the short
    // columns and END, so a column beyond the short ones lands on END.
    if (--row >= 0) return;
    row = kEndRow;
    if (column > kLastShortColumn) column = kEndColumn;
}

void NameEntryPanel::moveDown() {
    ++row;
    if (row == kEndRow && column > kLastShortColumn) column = kEndColumn;
    if (row == kRows) row = 0;
}

void NameEntryPanel::moveLeft() {
    --column;
    // From END, one step left skips the gap to the last short cell. From column 0 the column
    // becomes -1, which this test lets through and the next one wraps.
    if (row == kEndRow && column > kLastShortColumn) column = kLastShortColumn;
    if (column < 0) column = kEndColumn;
}

void NameEntryPanel::moveRight() {
    ++column;
    // The wrap must come before the snap: from END the column first becomes 0, while in the other
    // order it would be pulled back onto END.
    if (column > kEndColumn) column = 0;
    if (row == kEndRow && column > kLastShortColumn) column = kEndColumn;
}

bool NameEntryPanel::decide() {
    PlayOkSound();
    if (onEnd(column, row)) {
        *result = text;
        closed = 1;
        return false;
    }
    // A full text keeps taking characters into its last place.
    if (length < kMaxLength)
        text[length++] = GridChar(column, row);
    else
        text[kMaxLength - 1] = GridChar(column, row);
    // With the text full, the cursor jumps to END after each character, so another decide finishes
    // the name. Moving back to the grid and deciding replaces the last character.
    if (length == kMaxLength) column = kEndColumn, row = kEndRow;
    return true;
}

void NameEntryPanel::erase() {
    PlayCancelSound();
    // An empty text stays at length 0. The terminator has to follow the length, since decide()
    // copies the text up to it.
    length = std::max(length - 1, 0);
    text[length] = L'\0';
}

void NameEntryPanel::Update() {
    if (delay > 0) {
        --delay;
        return;
    }
    // Moves come before decide, so a direction and decide pressed in the same frame take the newly
    // reached cell.
    if (IsMenuUpPressed()) moveUp();
    if (IsMenuDownPressed()) moveDown();
    if (IsMenuLeftPressed()) moveLeft();
    if (IsMenuRightPressed()) moveRight();
    if (IsDecidePressed() && !decide()) return;
    if (IsCancelPressed()) erase();
}

void NameEntryPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    for (int r = 0; r < kEndRow; ++r)
        for (int c = 0; c < kColumns; ++c)
            sheet->DrawPart(accepter, cellX(c, c == column && r == row), cellY(r), kCellWidth,
                            kCellHeight, kGridX + float(kCellWidth * c),
                            kGridY + float(kRowPitch * r), false);
    // The last row is drawn apart from the others, because only the short columns and END exist
    // there.
    for (int c = 0; c <= kLastShortColumn; ++c)
        sheet->DrawPart(accepter, cellX(c, c == column && row == kEndRow), cellY(kEndRow),
                        kCellWidth, kCellHeight, kGridX + float(kCellWidth * c), kShortRowY, false);
    sheet->DrawPart(accepter, kEndX + (onEnd(column, row) ? kHighlightX : 0), kEndY, kEndWidth,
                    kEndHeight, kEndScreenX, kShortRowY, false);

    MakeNameTextImage(std::wstring_view(text, size_t(length)), true)
        ->Draw(accepter, kTextX, kTextY, false);
    // Underscores mark the free places at the same 21-pixel spacing as MakeNameTextImage, so they
    // line up with the typed characters.
    for (int i = length; i < kMaxLength; ++i)
        MakeNameCharImage(L'_', true)
            ->Draw(accepter, kTextX + float(kTextAdvance * uint32_t(i)), kTextY, false);

    graphics->blend = Vesk::Game::kBlendAdditive;
    ImageRegistry::GetInstance().characterSet2->DrawPart(accepter, 35, 25, 270, 45, 265.0f, 50.0f,
                                                         false);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

} // namespace Qor
