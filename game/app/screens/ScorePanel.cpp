/*
 * Shows one score table at a time, turning the entries of the current difficulty and ship into
 * images. BuildPage must run after each change of either, because Draw2D draws only the images it
 * left. fromTitle decides the rest: when set, the direction keys browse and Cancel leaves through
 * the fade and the parent; otherwise the table stays fixed, and Cancel or Decide closes the panel
 * at once.
 */
#include "game/app/screens/ScorePanel.h"

#include <windows.h>

#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/config/MenuInput.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/data/SoundHelpers.h"

namespace Qor {

namespace {

// Name-entry sheet cells of the score: the highlighted digit row reads 1 2 ... 9 0.
constexpr int32_t kDigitX = 379, kDigitY = 143, kDigitWidth = 26, kDigitHeight = 32;
constexpr int32_t kCommaX = 564, kCommaY = 209, kCommaWidth = 10;
// Digit cells are wider than their advance, 26 against 21, so neighbours overlap by 5 pixels. A
// comma widens the step by 9 and starts 10 pixels before the digit that follows it.
constexpr uint32_t kDigitAdvance = 21, kGroupGap = 9, kCommaLead = 10;

constexpr float kRankX = 30.0f, kNameX = 80.0f, kDateX = 340.0f, kScoreRight = 770.0f;
constexpr float kFirstRowY = 70.0f, kRowPitch = 40.0f;

uint32_t digitCount(uint32_t v) {
    // Starts at 1 so that a score of 0 still shows one digit.
    uint32_t n = 1;
    while (v >= 10)
        v /= 10, ++n;
    return n;
}

Vesk::Ptr<Vesk::Game::Image> sheetCell(int32_t x, int32_t y, int32_t width) {
    return Vesk::MakePtr<Vesk::Game::DivImage>(ImageRegistry::GetInstance().nameCharacters, x, y,
                                               width, kDigitHeight);
}

} // namespace

std::wstring FormatScoreDate(uint64_t fileTime) {
    if (fileTime == 0) return {};
    // FILETIME takes the low 32 bits first, then the high 32.
    FILETIME ft{DWORD(fileTime), DWORD(fileTime >> 32)};
    SYSTEMTIME st{};
    if (!FileTimeToSystemTime(&ft, &st)) return {};
    const int fields[3] = {st.wYear, st.wMonth, st.wDay};
    std::wstring text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) text += L'/';
        // Taking the tens digit modulo 10 drops the century: 2024 becomes "24".
        text += wchar_t(L'0' + fields[i] / 10 % 10);
        text += wchar_t(L'0' + fields[i] % 10);
    }
    return text;
}

Vesk::Ptr<Vesk::Game::Image> MakeScoreImage(uint32_t score) {
    const uint32_t n = digitCount(score);
    // Four to six digits need one comma, seven to nine need two, ten need three.
    const uint32_t commas = (n - 1) / 3;
    Vesk::Array<Vesk::Game::PluralImageInfo> members =
        Vesk::MakeArray<Vesk::Game::PluralImageInfo>(n + commas);
    // Becomes 10^(n - 1), the weight of the first digit; at most 1,000,000,000, which still fits
    // 32 bits.
    uint32_t divisor = 1;
    for (uint32_t i = 1; i < n; ++i)
        divisor *= 10;
    uint32_t x = 0, member = 0;
    for (uint32_t i = 0; i < n; ++i, divisor /= 10) {
        // n - i digits are still to come, so 1234567 gets its commas before i = 1 and i = 4.
        if (i > 0 && (n - i) % 3 == 0) {
            // For 1234 the first digit is at 0 and x has reached 21; the gap makes it 30, the
            // comma goes to 20 and the 2 to 30. The whole image is 4 * 21 + 9 = 93 wide.
            x += kGroupGap;
            members[member].image = sheetCell(kCommaX, kCommaY, kCommaWidth);
            members[member++].x = x - kCommaLead;
        }
        const uint32_t digit = score / divisor % 10;
        members[member].image =
            sheetCell(kDigitX + kDigitWidth * int32_t((digit + 9) % 10), kDigitY, kDigitWidth);
        members[member++].x = x;
        x += kDigitAdvance;
    }
    return Vesk::MakePtr<Vesk::Game::PluralImage>(members, kDigitAdvance * n + kGroupGap * commas,
                                                  uint32_t(kDigitHeight));
}

// An unreadable score.dat shows the empty table.
ScorePanel::ScorePanel(BackEffectPanel* parent)
    : parent(parent), fromTitle(1), difficulty(1), ship(0), data(LoadScoreData()) {
    // The rank labels do not depend on the table, so they are made once and BuildPage leaves them
    // alone.
    makeRankLabels();
    BuildPage();
}

ScorePanel::ScorePanel(Vesk::Ptr<ScoreData> data, int difficulty, int ship)
    : fromTitle(0), difficulty(difficulty), ship(ship), data(std::move(data)) {
    makeRankLabels();
    BuildPage();
}

void ScorePanel::makeRankLabels() {
    for (int r = 0; r < kScoreRanks; ++r)
        rankLabels[r] = MakeNameTextImage(std::to_wstring(r + 1) + L".", true);
}

void ScorePanel::BuildPage() {
    for (int r = 0; r < kScoreRanks; ++r) {
        const int e = ScoreData::Index(difficulty, ship, r);
        // One index serves the name, date and score arrays alike.
        const std::wstring& name = data->name[e];
        names[r] = MakeNameTextImage(name.empty() ? L"No Name" : name, true);
        const std::wstring date = FormatScoreDate(data->date[e]);
        // The empty pointer marks a missing date, and Draw2D tests for it before drawing.
        dates[r] = date.empty() ? Vesk::Ptr<Vesk::Game::Image>() : MakeNameTextImage(date, true);
        scores[r] = MakeScoreImage(data->score[e]);
    }
}

void ScorePanel::leave() {
    PlayCancelSound();
    // parent is null when the panel was opened with the caller's data, so it is used only in this
    // branch. Here closed is not set yet: Update sets it when the fade's Step returns true.
    if (fromTitle) {
        parent->OnBack();
        fade.Leave();
    } else {
        closed = 1;
    }
}

void ScorePanel::browse() {
    if (IsMenuLeftPressed()) {
        // Both ends wrap, which keeps ship and difficulty within the tables that BuildPage
        // indexes.
        if (--ship < 0) ship = kScoreShips - 1;
        BuildPage();
    }
    if (IsMenuRightPressed()) {
        if (++ship >= kScoreShips) ship = 0;
        BuildPage();
    }
    if (IsMenuUpPressed()) {
        if (--difficulty < 0) difficulty = kDifficulties - 1;
        BuildPage();
    }
    if (IsMenuDownPressed()) {
        if (++difficulty >= kDifficulties) difficulty = 0;
        BuildPage();
    }
}

// Once Cancel acts, nothing else is read that frame.
void ScorePanel::Update() {
    if (fade.Step()) closed = 1;
    if (!fade.Active()) return;
    if (IsCancelPressed()) {
        leave();
        return;
    }
    // Without browsing, Decide has no other use and leaves just as Cancel does.
    if (!fromTitle) {
        if (IsDecidePressed()) leave();
        return;
    }
    browse();
}

void ScorePanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    graphics->blend = Vesk::Game::kBlendAdditive;
    const float offset = fade.Apply(graphics, 1, 1);
    Vesk::Game::Image* words = ImageRegistry::GetInstance().characterSet.Get();
    words->DrawPart(accepter, 455, 547 + 45 * difficulty, 190, 45, 100.0f + offset, 20.0f, false);
    words->DrawPart(accepter, 42, 772 + 37 * ship, 160, 37, 500.0f + offset, 20.0f, false);
    // Only the two heading words are drawn additively; the blend must be back to alpha before the
    // rows.
    graphics->blend = Vesk::Game::kBlendAlpha;
    for (int r = 0; r < kScoreRanks; ++r) {
        const float y = kFirstRowY + kRowPitch * float(r);
        rankLabels[r]->Draw(accepter, kRankX + offset, y, false);
        names[r]->Draw(accepter, kNameX + offset, y, false);
        if (dates[r]) dates[r]->Draw(accepter, kDateX + offset, y, false);
        // Right-aligned on the image's own width: the 93 pixels of 1,234 start at x 677 before the
        // offset.
        scores[r]->Draw(accepter, kScoreRight - float(scores[r]->GetWidth()) + offset, y, false);
    }
    graphics->SetAlpha(255);
}

} // namespace Qor
