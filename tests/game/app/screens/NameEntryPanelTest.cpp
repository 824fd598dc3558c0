// The name entry: cursor moves over the grid, typing, deleting and END, and the text images
// made from the name-entry sheet.
#include "game/app/screens/NameEntryPanel.h"

#include <dinput.h>

#include "tests/game/app/screens/SubScreenTestSupport.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/ImageRegistry.h"

namespace {

using namespace ScreenTesting;
using Qor::NameEntryPanel;

// A grid position in most tests; sheetCell also uses it for a pixel position on the sheet. The
// defaulted comparison lets EXPECT_EQ take whole cells.
struct Cell {
    int column, row;
    bool operator==(const Cell&) const = default;
};

std::string show(const Cell& c) {
    return "(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")";
}

// The name entry writes into a string of its caller, not back to a parent screen.
class NameEntryPanelTest : public SubScreenTest<NameEntryPanel> {
protected:
    void SetUp() override {
        SubScreenTest::SetUp();
        // The panel keeps the address of result and writes there when END is chosen. The starting
        // value "old" makes any earlier write visible, and also tells an empty name from no write
        // at all.
        panel = Vesk::MakePtr<NameEntryPanel>(&result);
    }

    // Runs out the delay with no key held, so the next frame is the first whose keys count and any
    // key in it is a new press.
    void skipDelay() {
        for (int i = 0; i < NameEntryPanel::kInputDelay; ++i)
            frame({});
    }
    Cell cursor() const { return {panel->column, panel->row}; }
    // Cuts the text by its length and not at a terminator, so a test that cares about the
    // terminator has to look at panel->text itself.
    std::wstring text() const { return std::wstring(panel->text, size_t(panel->length)); }

    std::wstring result = L"old";
};

TEST_F(NameEntryPanelTest, TheCursorWrapsAroundTheShortRowAndEnd) {
    // Rows 0 to 6 are 13 columns wide. On row 7 the cursor stops only at columns 0 to 4 and at END
    // in column 12. Going up from column 3 lands on (3, 7), but column 7 has no stop there and
    // goes to END. Sideways, 4 and 12 are neighbours.
    struct Case {
        const char* name;
        Cell from;
        int key;
        Cell to;
    } cases[] = {
        {"up from H to END", {7, 0}, DIK_UP, {12, 7}},
        {"up from I to END", {8, 0}, DIK_UP, {12, 7}},
        {"up from D to the brace", {3, 0}, DIK_UP, {3, 7}},
        {"up from E to the brace", {4, 0}, DIK_UP, {4, 7}},
        {"down from END to M", {12, 7}, DIK_DOWN, {12, 0}},
        {"down from > to END", {6, 6}, DIK_DOWN, {12, 7}},
        {"down from * to ]", {2, 6}, DIK_DOWN, {2, 7}},
        {"down inside the grid", {5, 2}, DIK_DOWN, {5, 3}},
        {"right from END to _", {12, 7}, DIK_RIGHT, {0, 7}},
        {"right from } to END", {4, 7}, DIK_RIGHT, {12, 7}},
        {"right from m to a", {12, 2}, DIK_RIGHT, {0, 2}},
        {"left from _ to END", {0, 7}, DIK_LEFT, {12, 7}},
        {"left from END to }", {12, 7}, DIK_LEFT, {4, 7}},
        {"left from n to z", {0, 3}, DIK_LEFT, {12, 3}},
        {"up inside the grid", {9, 5}, DIK_UP, {9, 4}},
    };
    skipDelay();
    for (const Case& c : cases) {
        panel->column = c.from.column;
        panel->row = c.from.row;
        // Releases the key of the case before. Several cases in a row use the same key, and
        // without this frame the second would count as held and not move.
        frame({});
        frame({c.key});
        EXPECT_EQ(cursor(), c.to) << c.name << ": at " << show(cursor());
    }
    EXPECT_TRUE(Sounds().empty()) << "moving makes no sound";
}

TEST_F(NameEntryPanelTest, TypingDeletingAndEndFollowTheKeys) {
    // Each step is one frame; keys held in consecutive steps are pressed once.
    struct Step {
        const char* name;
        std::vector<int> keys;
        std::wstring text;
        Cell cursor;
        std::vector<std::string> sounds;
    } steps[] = {
        {"Z types A", {DIK_Z}, L"A", {0, 0}, {"sound/ok.wav"}},
        {"holding Z types nothing more", {DIK_Z}, L"A", {0, 0}, {}},
        {"right", {DIK_RIGHT}, L"A", {1, 0}, {}},
        {"Return types B", {DIK_RETURN}, L"AB", {1, 0}, {"sound/ok.wav"}},
        {"X deletes", {DIK_X}, L"A", {1, 0}, {"sound/cancel.wav"}},
        {"Escape deletes", {DIK_ESCAPE}, L"", {1, 0}, {"sound/cancel.wav"}},
        {"delete on empty", {DIK_X}, L"", {1, 0}, {"sound/cancel.wav"}},
        {"nothing held", {}, L"", {1, 0}, {}},
        {"type and delete in one frame",
         {DIK_Z, DIK_X},
         L"",
         {1, 0},
         {"sound/ok.wav", "sound/cancel.wav"}},
        {"move and type in one frame", {DIK_DOWN, DIK_RETURN}, L"O", {1, 1}, {"sound/ok.wav"}},
    };
    skipDelay();
    for (const Step& s : steps) {
        Sounds().clear();
        frame(s.keys);
        EXPECT_EQ(text(), s.text) << s.name;
        EXPECT_EQ(cursor(), s.cursor) << s.name << ": at " << show(cursor());
        EXPECT_EQ(Sounds(), s.sounds) << s.name;
        EXPECT_FALSE(panel->closed) << s.name;
    }
    EXPECT_EQ(result, L"old") << "only END writes the result";
}

TEST_F(NameEntryPanelTest, TheInputDelayIgnoresTheFirstThirtyFrames) {
    // Alternating the keys makes each frame a new press, so it is the delay that drops them and
    // not the rule for held keys.
    for (int i = 0; i < NameEntryPanel::kInputDelay; ++i) {
        frame({i % 2 ? DIK_Z : DIK_DOWN});
        ASSERT_EQ(panel->length, 0) << "frame " << i;
        ASSERT_EQ(cursor(), (Cell{0, 0})) << "frame " << i;
    }
    // The last ignored frame, i = 29, held Z. It must be let go first, or the Z below would be a
    // continued hold and type nothing.
    ReleaseInput();
    frame({DIK_Z});
    EXPECT_EQ(text(), L"A");
}

TEST_F(NameEntryPanelTest, TenCharactersJumpToEndAndTheTenthIsReplaced) {
    skipDelay();
    // The empty frame before each Z turns it into a separate press. The tenth character also moves
    // the cursor to END.
    for (int i = 0; i < 10; ++i) {
        frame({});
        frame({DIK_Z});
    }
    EXPECT_EQ(text(), L"AAAAAAAAAA");
    EXPECT_EQ(cursor(), (Cell{12, 7}));

    // Puts the cursor back on O by hand, since the full text sent it to END. Typing now keeps the
    // length at 10, overwrites index 9 and jumps to END again.
    panel->column = 1;
    panel->row = 1;
    frame({});
    frame({DIK_Z});
    EXPECT_EQ(text(), L"AAAAAAAAAO") << "the tenth is replaced";
    EXPECT_EQ(cursor(), (Cell{12, 7}));

    frame({DIK_X});
    EXPECT_EQ(text(), L"AAAAAAAAA");
    // The deleted position is cleared as well, not just left behind the shorter length.
    EXPECT_EQ(panel->text[9], L'\0');

    Sounds().clear();
    frame({DIK_Z, DIK_X});
    EXPECT_TRUE(panel->closed);
    EXPECT_EQ(result, L"AAAAAAAAA");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"sound/ok.wav"}) << "END ends the frame";
}

TEST_F(NameEntryPanelTest, EndWithNothingTypedStoresAnEmptyName) {
    skipDelay();
    // END is set directly as the cell (12, 7). Return confirms it just as Z does, and the empty
    // text replaces "old".
    panel->column = 12;
    panel->row = 7;
    frame({DIK_RETURN});
    EXPECT_TRUE(panel->closed);
    EXPECT_EQ(result, L"");
}

TEST_F(NameEntryPanelTest, TheCommaCellTypesAComma) {
    skipDelay();
    EXPECT_EQ(NameEntryPanel::GridChar(7, 6), L',');
    panel->column = 7;
    panel->row = 6;
    frame({DIK_Z});
    // Lets go of Z, so that the Z on END counts as a second press.
    frame({});
    panel->column = 12;
    panel->row = 7;
    frame({DIK_Z});
    EXPECT_EQ(result, L",");
}

// The sheet cell a character image cuts, as (x, y).
Cell sheetCell(wchar_t ch, bool highlighted) {
    Vesk::Ptr<Vesk::Game::Image> image = Qor::MakeNameCharImage(ch, highlighted);
    auto* cell = dynamic_cast<Vesk::Game::DivImage*>(image.Get());
    // Any other kind of image gives a position no case expects, so the comparison fails instead of
    // a null pointer being read.
    if (!cell) return {-1, -1};
    EXPECT_EQ(cell->width, 26u);
    EXPECT_EQ(cell->height, 32u);
    EXPECT_EQ(cell->sheet.Get(), Qor::ImageRegistry::GetInstance().nameCharacters.Get());
    return {int(cell->x), int(cell->y)};
}

TEST_F(NameEntryPanelTest, CharacterImagesCutTheFirstCellHoldingTheCharacter) {
    // A cell lies at x = 5 + 26 * column, or 379 + 26 * column when highlighted, and y = 11 + 33 *
    // row. The highlighted comma at (7, 6) gives 561 and 209. A character found twice takes the
    // upper row. One outside the grid takes (509, 242), the highlighted space, whether
    // highlighting was asked for or not.
    struct Case {
        const char* name;
        wchar_t ch;
        bool highlighted;
        Cell sheet;
    } cases[] = {
        {"A", L'A', false, {5, 11}},
        {"A highlighted", L'A', true, {379, 11}},
        {"z", L'z', false, {5 + 26 * 12, 11 + 33 * 3}},
        {"! of row 4, not row 5", L'!', false, {5 + 26 * 10, 11 + 33 * 4}},
        {") of row 5", L')', true, {379 + 26 * 8, 11 + 33 * 5}},
        {"/ of row 4, not row 6", L'/', false, {5 + 26 * 12, 11 + 33 * 4}},
        {"comma", L',', false, {5 + 26 * 7, 11 + 33 * 6}},
        {"comma highlighted", L',', true, {561, 209}},
        {"underscore", L'_', true, {379, 242}},
        {"space", L' ', true, {509, 242}},
        {"outside the grid", L'あ', false, {509, 242}},
        {"outside the grid, highlighted", L'é', true, {509, 242}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetCell(c.ch, c.highlighted), c.sheet) << c.name;
}

TEST_F(NameEntryPanelTest, TextImagesPlaceCellsTwentyOnePixelsApart) {
    Vesk::Ptr<Vesk::Game::Image> image = Qor::MakeNameTextImage(L"No Name", true);
    auto* text = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
    ASSERT_TRUE(text);
    // The width counts steps of 21, not the 26 pixels of a cell, so neighbours overlap by 5. Seven
    // characters give 147, although the last cell starts at 126 and reaches 152. The space has a
    // member of its own.
    EXPECT_EQ(text->GetWidth(), 21u * 7);
    EXPECT_EQ(text->GetHeight(), 32u);
    ASSERT_EQ(text->members.Count(), 7u);
    for (uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(text->members[i].x, 21 * i);
        EXPECT_EQ(text->members[i].y, 0);
    }
    EXPECT_EQ(Qor::MakeNameTextImage(L"", true)->GetWidth(), 0u);
}

} // namespace
