// The score list: the nine ranks of one difficulty and ship of score.dat, browsed from the title
// or shown once after a new entry was filed.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/saves/ScoreData.h"

namespace Qor {

class ScorePanel : public Vesk::Game::Panel {
public:
    // Tables the list browses; the fourth difficulty of the file is never shown.
    static constexpr int32_t kDifficulties = 3;

    // From the title: reads score.dat itself and browses every table.
    explicit ScorePanel(BackEffectPanel* parent);
    // After a name entry: shows the table of that run from the caller's data.
    ScorePanel(Vesk::Ptr<ScoreData> data, int difficulty, int ship);
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    // The names, dates and scores of the current table.
    void BuildPage();

    BackEffectPanel* parent = nullptr;
    uint8_t fromTitle;
    int32_t difficulty;
    int32_t ship;
    ScreenFade fade;
    Vesk::Ptr<Vesk::Game::Image> rankLabels[kScoreRanks];
    Vesk::Ptr<Vesk::Game::Image> names[kScoreRanks];
    // Empty for an entry without a date.
    Vesk::Ptr<Vesk::Game::Image> dates[kScoreRanks];
    Vesk::Ptr<Vesk::Game::Image> scores[kScoreRanks];
    Vesk::Ptr<ScoreData> data;

private:
    void makeRankLabels();
    void leave();
    void browse();
};

// "YY/MM/DD" of a local FILETIME; empty for 0 or a time the system cannot convert.
std::wstring FormatScoreDate(uint64_t fileTime);
// The score in the highlighted digits of the name-entry sheet, with a comma before every group
// of three digits but the first.
Vesk::Ptr<Vesk::Game::Image> MakeScoreImage(uint32_t score);

} // namespace Qor
