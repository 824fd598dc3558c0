// The filing of a finished live run: its name into score.dat when the score ranks, a replay
// file when the player wants one, then the title. Drawn over the title background.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/Ptr.h"
#include "framework/game/Panel.h"
#include "framework/game/image/Image.h"
#include "game/app/saves/InputRecord.h"
#include "game/app/saves/ScoreData.h"

namespace Qor {

class GamePanel;

class TitleBackPanel : public Vesk::Game::Panel {
public:
    // The steps of the filing; the next one runs once this panel is on top again.
    enum State : int32_t {
        kRankTest = 0,
        kFileScore = 1,
        kRecordTest = 2,
        kQuestion = 3,
        kSlotChosen = 4,
        kFileReplay = 5,
        kToTitle = 6,
    };

    // Reads score.dat; one that exists but cannot be read is not written over.
    TitleBackPanel(uint32_t score, int difficulty, int ship, uint32_t seed,
                   const InputRecord& record);
    // Acts only while it is the top panel and not closed.
    void Update() override;
    void Draw2D(Vesk::Game::Graphics2D* graphics) override;

    Vesk::Ptr<Vesk::Game::Image> background;
    // The replay question: 1 yes (left), 0 no.
    uint8_t choice = 0;
    // Written by both name entries: the score's name, then the replay's.
    std::wstring name;
    // Written by the replay list: 0 ... 59, or -1 when it was cancelled.
    int slot = -1;
    // Set while scoreData is read, so declared before it.
    bool scoreWritable = true;
    Vesk::Ptr<ScoreData> scoreData;
    uint32_t score;
    int32_t difficulty;
    int32_t ship;
    uint32_t seed;
    InputRecord record;
    int32_t state = kRankTest;

private:
    void fileScore();
    void askQuestion();
    void fileReplay();
};

// Every panel closed, then the run's score, difficulty, ship, seed and recorded inputs (none
// after a continue) handed to a new filing screen.
void FileRun(GamePanel& game);

} // namespace Qor
