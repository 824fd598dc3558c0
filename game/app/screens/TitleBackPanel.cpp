/*
 * Files a finished run one step at a time: Update acts on the current state, and a step that needs
 * the player pushes another panel and returns. Those panels write into name and slot through the
 * pointers they were given, and the test for being on top lets the next step run once they have
 * gone. The longest path is name entry, score table, replay question, slot list, second name
 * entry, replay file, title; a score that does not rank or an empty record shortens it. FileRun is
 * the way in from a run.
 */
#include "game/app/screens/TitleBackPanel.h"

#include <windows.h>

#include <algorithm>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/FileImage.h"
#include "game/app/config/MenuInput.h"
#include "game/app/data/BoxCaption.h"
#include "game/app/data/ImageRegistry.h"
#include "game/app/saves/ReplayData.h"
#include "game/app/screens/NameEntryPanel.h"
#include "game/app/screens/ReplayPanel.h"
#include "game/app/screens/ScorePanel.h"
#include "game/app/screens/ScreenFlow.h"
#include "game/app/screens/TitlePanel.h"
#include "game/engine/GamePanel.h"

namespace Qor {

namespace {

void push(Vesk::Ptr<Vesk::Game::Panel> panel) {
    Vesk::Game::Frame::GetInstance()->AddPanel(std::move(panel));
}

// The run goes on after the box.
void warn(const wchar_t* text) {
    // The call blocks until the player dismisses the box, so the filing stands still meanwhile.
    MessageBoxW(nullptr, text, kBoxCaption, MB_OK | MB_ICONWARNING);
}

} // namespace

// The record is copied into the panel, so the later replay file does not depend on the run still
// existing.
TitleBackPanel::TitleBackPanel(uint32_t score, int difficulty, int ship, uint32_t seed,
                               const InputRecord& record)
    : background(Vesk::MakePtr<Vesk::Game::FileImage>(L"img/タイトル1.png")),
      scoreData(LoadScoreData(&scoreWritable)), score(score), difficulty(difficulty), ship(ship),
      seed(seed), record(record) {}

// A step that pushes a screen waits for it; the rank test's other branch goes straight on to
// the record test, but the question is first read in the next update.
void TitleBackPanel::Update() {
    const auto& panels = Vesk::Game::Frame::GetInstance()->panels;
    if (closed || panels.empty() || panels.back().Get() != this) return;
    switch (state) {
    case kRankTest:
        if (scoreData->Ranks(score, difficulty, ship)) {
            push(Vesk::MakePtr<NameEntryPanel>(&name));
            state = kFileScore;
            return;
        }
        [[fallthrough]];
    case kRecordTest:
        // An empty record has nothing to replay, so the question is skipped; this is the case for
        // a run that used a continue.
        state = record.empty() ? kToTitle : kQuestion;
        return;
    case kFileScore:
        fileScore();
        // fileScore has just pushed the score table, so the record test waits until that table is
        // closed.
        state = kRecordTest;
        return;
    case kQuestion:
        askQuestion();
        return;
    case kSlotChosen:
        // A cancelled list ends the filing without asking for a second name or writing a file.
        if (slot == -1) {
            state = kToTitle;
            return;
        }
        push(Vesk::MakePtr<NameEntryPanel>(&name));
        state = kFileReplay;
        return;
    case kFileReplay:
        fileReplay();
        state = kToTitle;
        return;
    default:
        push(Vesk::MakePtr<TitlePanel>(false));
        // The title is on top from here on; closed keeps later updates from pushing a second one.
        closed = 1;
        return;
    }
}

// The new entry is shown even when it could not be kept.
void TitleBackPanel::fileScore() {
    scoreData->Insert(score, name, difficulty, ship);
    // The short circuit matters: with scoreWritable false SaveScoreData is not called, so a score
    // file that could not be read stays as it is, and the player is warned in both cases.
    if (!scoreWritable || !SaveScoreData(*scoreData)) warn(kScoreSaveFailedText);
    push(Vesk::MakePtr<ScorePanel>(scoreData, difficulty, ship));
}

// Left, Right, then Decide: a choice made in a frame counts for its Decide.
void TitleBackPanel::askQuestion() {
    // With both pressed in one frame the later test wins and choice ends as 0. Since 0 is also the
    // starting value, Decide alone declines the replay.
    if (IsMenuLeftPressed()) choice = 1;
    if (IsMenuRightPressed()) choice = 0;
    if (!IsDecidePressed()) return;
    if (choice == 0) {
        state = kToTitle;
        return;
    }
    push(Vesk::MakePtr<ReplayPanel>(&slot));
    state = kSlotChosen;
}

void TitleBackPanel::fileReplay() {
    // A failed save is only reported: Update moves on to the title either way and does not return
    // to the slot list.
    if (!SaveReplay(ReplayFileName(slot).c_str(), difficulty, ship, seed, name, GetLocalFileTime(),
                    record))
        warn(kReplaySaveFailedText);
}

void TitleBackPanel::Draw2D(Vesk::Game::Graphics2D* graphics) {
    Vesk::Game::VertexAccepter* accepter = graphics->GetAccepter();
    background->Draw(accepter, 0.0f, 0.0f, false);
    if (state != kQuestion) return;
    const Vesk::Ptr<Vesk::Game::Image>& words = ImageRegistry::GetInstance().characterSet2;
    graphics->blend = Vesk::Game::kBlendAdditive;
    words->DrawPart(accepter, 15, 74, 306, 46, 247.0f, 80.0f, false);
    // The chosen word is cut from row 174 of the sheet and the other from row 125, so with choice
    // 1 the left word uses 174 and the right one 125.
    words->DrawPart(accepter, 33, choice == 1 ? 174 : 125, 115, 45, 250.0f, 240.0f, false);
    words->DrawPart(accepter, 175, choice == 0 ? 174 : 125, 95, 45, 450.0f, 240.0f, false);
    graphics->blend = Vesk::Game::kBlendAlpha;
}

void FileRun(GamePanel& game) {
    // Clamped before the cast: a score of -5 would otherwise turn into 4294967291 and outrank real
    // scores.
    ChangeScene(Vesk::MakePtr<TitleBackPanel>(uint32_t(std::max(game.score, 0)), game.difficulty,
                                              game.ship, game.seed, game.GetRecordedInputs()));
}

} // namespace Qor
