// Effects once per step per name, the menu sounds beside that rule, and the music.
#include "game/app/data/SoundHelpers.h"

#include "tests/game/app/ScreenTestSupport.h"
#include "framework/game/sound/SoundManager.h"

namespace {

using namespace ScreenTesting;
using Vesk::Game::SoundManager;

// The manager's effect players, the step's list of started names and the log behind Sounds outlive
// a single test, so SetUp empties all three.
class SoundHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager()->effects.clear();
        Qor::ClearStartedSounds();
        Sounds().clear();
    }
    void TearDown() override {
        manager()->effects.clear();
        manager()->StopBGM();
        Qor::ClearStartedSounds();
    }
    static SoundManager* manager() { return SoundManager::GetInstance(); }
};

// ClearStartedSounds begins a new step; within a step, a name that has already started is skipped.
// Names are compared exactly, so ok.wav and OK.wav both start.
TEST_F(SoundHelpersTest, AnEffectStartsOncePerStepPerName) {
    struct Case {
        const char* name;
        int steps;
        std::vector<const wchar_t*> calls; // in each step
        size_t started;
    } cases[] = {
        {"five calls in one step",
         1,
         {L"sound/pshot.wav", L"sound/pshot.wav", L"sound/pshot.wav", L"sound/pshot.wav",
          L"sound/pshot.wav"},
         1},
        {"one call in each of five steps", 5, {L"sound/pshot.wav"}, 5},
        {"two names in one step", 1, {L"sound/pshot.wav", L"sound/ok.wav", L"sound/pshot.wav"}, 2},
        {"names differ in case", 1, {L"sound/ok.wav", L"sound/OK.wav"}, 2},
    };
    for (const Case& c : cases) {
        // The framework runs SetUp once per test, so it is called again here to give every case
        // empty lists.
        SetUp();
        for (int step = 0; step < c.steps; ++step) {
            Qor::ClearStartedSounds();
            for (const wchar_t* file : c.calls)
                Qor::PlaySound(file);
        }
        // The log runs on through the steps of a case, so one call in each of five steps gives 5.
        EXPECT_EQ(Sounds().size(), c.started) << c.name;
        EXPECT_EQ(manager()->effects.size(), c.started) << c.name << ": effect players";
    }
}

TEST_F(SoundHelpersTest, MenuSoundsBypassTheStepRule) {
    // Puts ok.wav on the step's list, yet both PlayOkSound calls below are still heard.
    Qor::PlaySound(L"sound/ok.wav");
    Qor::PlayOkSound();
    Qor::PlayOkSound();
    Qor::PlayCancelSound();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound/ok.wav", "sound/ok.wav", "sound/ok.wav",
                                                  "sound/cancel.wav"}));
    EXPECT_EQ(manager()->effects.size(), 4u);
    // They still leave the step's list as it was.
    Qor::PlaySound(L"sound/cancel.wav");
    // Skipped, as ok.wav is on the list from the first call. cancel.wav did start, because
    // PlayCancelSound hadn't listed it, so the total is 4 + 1 = 5.
    Qor::PlaySound(L"sound/ok.wav");
    EXPECT_EQ(Sounds().size(), 5u);

    Vesk::Ptr<Vesk::InStream, 1> ok = Qor::OpenOkSound();
    Vesk::Ptr<Vesk::InStream, 1> cancel = Qor::OpenCancelSound();
    ASSERT_TRUE(ok && cancel);
    EXPECT_GT(ok->GetSize(), 44u);
    EXPECT_GT(cancel->GetSize(), 44u);
    char riff[4] = {};
    // WAV files open with the RIFF tag, so the stream starts at the first byte and gives
    // descrambled data.
    ok->Read(riff, 4);
    EXPECT_EQ(std::string(riff, 4), "RIFF");
}

TEST_F(SoundHelpersTest, MusicCancelsAFadeAndPlaysAtTheMusicVolume) {
    SoundManager* m = manager();
    m->SetBGMVolume(0.5f);
    Qor::PlayMusic(L"sound/蝕(タイトル).ogg");
    m->FadeOutBGM();
    // Ten frames put the fade under way, so the next PlayMusic has something to cancel.
    for (int i = 0; i < 10; ++i)
        m->OnFrame();
    Qor::PlayMusic(L"sound/蝕(タイトル).ogg");
    EXPECT_EQ(m->fadeFrames, 0);
    EXPECT_EQ(m->bgm.GetState(), Vesk::Game::SoundPlayer::State::Playing);
    EXPECT_EQ(m->bgm.GetVolume(), Vesk::Game::ToSoundVolume(0.5f));
    EXPECT_EQ(Sounds().back(), "sound/蝕(タイトル).ogg");
    // The volume belongs to the shared manager and TearDown doesn't reset it, so later tests would
    // otherwise run at 0.5.
    m->SetBGMVolume(1.0f);
}

} // namespace
