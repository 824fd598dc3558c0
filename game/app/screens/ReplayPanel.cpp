/*
 * Lists the replay slots a page at a time and either plays the chosen one or hands its number
 * back, depending on which constructor ran. BuildPage reads the files and turns the rows into
 * images, so it must run after each change of page; Draw2D only draws what it left. parent is set
 * only in load mode and slotResult only in save mode, so loadMode has to be tested before either
 * is used.
 */
#include "game/app/screens/ReplayPanel.h"

#include <string>

#include "framework/game/graphics/Graphics2D.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/SoundHelpers.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/ScorePanel.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

constexpr wchar_t kEmptyName[] = L"__________";
// Padded to six characters each, so that the shorter words stand centred in the column.
constexpr const wchar_t* kDifficultyNames[] = {L" EASY ", L"NORMAL", L" HARD "};
constexpr float kLabelX = 30.0f, kNameX = 100.0f, kDateX = 360.0f, kDifficultyX = 600.0f;
constexpr float kFirstRowY = 20.0f, kRowPitch = 40.0f;

// "01." for slot 0 up to "60." for slot 59.
std::wstring slotLabel(int32_t slot) {
    // Slot 8 gives n = 9 and "09.", slot 9 gives "10."; two digits hold up to slot 98.
    const int32_t n = slot + 1;
    return {wchar_t(L'0' + n / 10), wchar_t(L'0' + n % 10), L'.'};
}

Vesk::Ptr<Vesk::Game::Image> textOrNone(const std::wstring& text) {
    return text.empty() ? Vesk::Ptr<Vesk::Game::Image>() : MakeNameTextImage(text, true);
}

void drawIf(const Vesk::Ptr<Vesk::Game::Image>& image, Vesk::Game::VertexAccepter* accepter,
            float x, float y) {
    if (image) image->Draw(accepter, x, y, false);
}

} // namespace

ReplayPanel::ReplayPanel(BackEffectPanel* parent) : parent(parent), loadMode(1) {
    BuildPage();
}

ReplayPanel::ReplayPanel(int* slot) : loadMode(0), slotResult(slot) {
    BuildPage();
}

// A slot whose file cannot be opened is empty; a damaged one shows its name and date only.
void ReplayPanel::BuildPage() {
    for (int32_t i = 0; i < kRows; ++i) {
        // Row 3 of page 2 is slot 23, labelled "24.".
        const int32_t k = page * kRows + i;
        highlightedLabels[i] = MakeNameTextImage(slotLabel(k), true);
        labels[i] = MakeNameTextImage(slotLabel(k), false);
        Vesk::Ptr<ReplayData> record = OpenReplay(ReplayFileName(k).c_str());
        if (!record) {
            names[i] = MakeNameTextImage(kEmptyName, true);
            dates[i] = Vesk::Ptr<Vesk::Game::Image>();
            difficulties[i] = Vesk::Ptr<Vesk::Game::Image>();
            continue;
        }
        names[i] = MakeNameTextImage(record->name, true);
        dates[i] = textOrNone(FormatScoreDate(record->date));
        // Only a usable record's difficulty serves as an index into the three names.
        difficulties[i] = record->usable
                              ? MakeNameTextImage(kDifficultyNames[record->difficulty], true)
                              : Vesk::Ptr<Vesk::Game::Image>();
    }
}

// Browsing still runs in the update in which Decide acted.
void ReplayPanel::Update() {
    if (fade.Step()) closed = 1;
    if (!fade.Active()) return;
    if (IsCancelPressed()) {
        leave();
        return;
    }
    if (IsDecidePressed()) decide();
    browse();
}

void ReplayPanel::leave() {
    PlayCancelSound();
    if (loadMode) {
        parent->OnBack();
        fade.Leave();
        return;
    }
    *slotResult = -1;
    closed = 1;
}

// Load mode plays a usable slot, silently, and ignores any other; save mode takes any slot.
void ReplayPanel::decide() {
    if (loadMode) {
        // The file is opened again because BuildPage keeps only images, not the records.
        Vesk::Ptr<ReplayData> record = OpenReplay(ReplayFileName(slot()).c_str());
        if (record && record->usable) ChangeScene(Vesk::MakePtr<GamePanel>(record));
        return;
    }
    PlayOkSound();
    *slotResult = slot();
    // The slot is already stored, so a cursor move by browse in this same update does not change
    // the answer.
    closed = 1;
}

void ReplayPanel::browse() {
    if (IsMenuLeftPressed()) {
        // Only the page changes, so the cursor stays on the same row of the new page.
        if (--page < 0) page = kPages - 1;
        BuildPage();
    }
    if (IsMenuRightPressed()) {
        if (++page >= kPages) page = 0;
        BuildPage();
    }
    MoveCursorUpDown(row, kRows);
}

void ReplayPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    const float offset = fade.Apply(graphics, 1, 1);
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    for (int32_t i = 0; i < kRows; ++i) {
        const float y = kFirstRowY + kRowPitch * float(i);
        (i == row ? highlightedLabels[i] : labels[i])->Draw(accepter, offset + kLabelX, y, false);
        // BuildPage gives each row a label and a name, even for an empty slot; only the date and
        // difficulty can be missing and need drawIf.
        names[i]->Draw(accepter, offset + kNameX, y, false);
        drawIf(dates[i], accepter, offset + kDateX, y);
        drawIf(difficulties[i], accepter, offset + kDifficultyX, y);
    }
    graphics->SetAlpha(255);
}

} // namespace Qor
