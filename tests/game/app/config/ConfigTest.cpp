/*
 * Checks how the settings record is read from an INI file, clamped, and merged back into it, and
 * when the file must stay untouched. Tests plant config.ini in their scratch folder, read it into
 * a Config, and compare records through describe or the file byte for byte. Tests of saving at
 * exit run in a child process, which moves into the scratch folder before the first GetInstance,
 * since that call finds the file through the current folder. The parent then inspects what the
 * child left on disk.
 */
#include "game/app/config/Config.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/game/app/SaveTestSupport.h"
#include "game/app/saves/MusicRoomData.h"
#include "game/app/data/ShowErrorAndExit.h"
#include "layer_files.h"
#include "platform_test.h"

namespace {

using namespace SaveTest;

// Flattens the record to one line so that a mismatch prints every listed value. A field not listed
// here would go unnoticed by all comparisons, and snprintf would cut anything past 255 characters.
std::string describe(const Qor::Config& c) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "BGM=%d SE=%d slow=%d shot=%d bomb=%d pause=%d Threshold=%d width=%d height=%d "
                  "FullScreen=%d AskWindowMode=%d NonUseDirectInput=%d NonWaitVSync=%d "
                  "NonUsePerformanceCounter=%d DisableAero=%d",
                  c.BGM, c.SE, c.slow, c.shot, c.bomb, c.pause, c.Threshold, c.width, c.height,
                  c.FullScreen, c.AskWindowMode, c.NonUseDirectInput, c.NonWaitVSync,
                  c.NonUsePerformanceCounter, c.DisableAero);
    return text;
}

std::string text(const fs::path& path) {
    Bytes b = ReadAll(path);
    return std::string(b.begin(), b.end());
}

void writeText(const fs::path& path, const std::string& s) {
    WriteAll(path, Bytes(s.begin(), s.end()));
}

class ConfigTest : public ScratchTest {
protected:
    fs::path file() const { return dir / "config.ini"; }
    std::wstring filePath() const { return path("config.ini"); }
};

TEST_F(ConfigTest, ReadsDefaultsAndClamps) {
    struct Case {
        const char* name;
        std::string file; // "-": no file
        // Edits a default record into the expected one, so a field it does not mention must keep
        // its default, and an empty body means that all of them do.
        std::function<void(Qor::Config&)> expect;
    };
    // Out-of-range values are pulled to the nearest bound even when they do not fit 32 bits:
    // 4294967295 would wrap to -1 and ends as 0, while 99999999999 ends as 100. The junk string is
    // given its length of 8 because its first byte is a zero, which would otherwise end it. In the
    // case with words, "wide" becomes 0 and then 4, but the empty height keeps its default of 600.
    const Case cases[] = {
        {"missing file", "-", [](Qor::Config&) {}},
        {"empty file", "", [](Qor::Config&) {}},
        {"binary junk", std::string("\x00\xff[\x01\n=\n\xfe", 8), [](Qor::Config&) {}},
        {"volumes above and below", "[Volume]\nBGM=150\nSE=-20\n",
         [](Qor::Config& c) { c.BGM = 100, c.SE = 0; }},
        {"volumes that wrap", "[Volume]\nBGM=99999999999\nSE=4294967295\n",
         [](Qor::Config& c) { c.BGM = 100, c.SE = 0; }},
        {"buttons", "[JoyPad]\nslow=32\nshot=-1\nbomb=31\npause=0\n",
         [](Qor::Config& c) { c.slow = 31, c.shot = 0, c.bomb = 31, c.pause = 0; }},
        {"threshold above", "[JoyPad]\nThreshold=1200\n",
         [](Qor::Config& c) { c.Threshold = 1000; }},
        {"threshold below", "[JoyPad]\nThreshold=-5\n", [](Qor::Config& c) { c.Threshold = 0; }},
        {"tiny window", "[Window]\nwidth=2\nheight=1\n",
         [](Qor::Config& c) { c.width = 4, c.height = 3; }},
        {"large window kept", "[Window]\nwidth=5000\nheight=3000\n",
         [](Qor::Config& c) { c.width = 5000, c.height = 3000; }},
        {"huge window", "[Window]\nwidth=100000\nheight=2147483647\n",
         [](Qor::Config& c) { c.width = 16384, c.height = 16384; }},
        // No leading digits reads as 0, which the lower bound then lifts.
        {"words for numbers", "[Window]\nwidth=wide\nheight=\n",
         [](Qor::Config& c) { c.width = 4; }},
        {"only the window width", "[Window]\nwidth=1024\n", [](Qor::Config& c) { c.width = 1024; }},
        {"flags",
         "[Window]\nFullScreen=7\nAskWindowMode=-1\n[System]\nNonUseDirectInput=1\n"
         "NonWaitVSync=2\nNonUsePerformanceCounter=0\nDisableAero=0\n",
         [](Qor::Config& c) {
             // Any nonzero number, negative ones too, is stored as 1: the file holds 7, -1, 1 and
             // 2.
             c.FullScreen = 1, c.AskWindowMode = 1, c.NonUseDirectInput = 1, c.NonWaitVSync = 1;
             // This flag is 1 by default, so only a 0 in the file shows that the key is read at
             // all.
             c.DisableAero = 0;
         }},
    };
    for (const Case& c : cases) {
        // Without this, the file of the previous case would still be there for a case that wants
        // none.
        fs::remove(file());
        if (c.file != "-") writeText(file(), c.file);
        Qor::Config read, expected;
        read.Read(filePath().c_str());
        c.expect(expected);
        EXPECT_EQ(describe(read), describe(expected)) << c.name;
    }
    // Bad values and a missing file are handled silently, without a call to the error callback.
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ConfigTest, FreshFileHoldsEveryKeyInOrder) {
    ASSERT_TRUE(Qor::Config().Write(filePath().c_str()));
    // A file that did not exist gets CRLF line ends and a fixed order of sections and keys.
    EXPECT_EQ(text(file()), "[Volume]\r\nBGM=100\r\nSE=90\r\n"
                            "[JoyPad]\r\nslow=0\r\nshot=1\r\nbomb=2\r\npause=3\r\nThreshold=500\r\n"
                            "[Window]\r\nwidth=800\r\nheight=600\r\nFullScreen=0\r\n"
                            "AskWindowMode=0\r\n"
                            "[System]\r\nNonUseDirectInput=0\r\nNonWaitVSync=0\r\n"
                            "NonUsePerformanceCounter=0\r\nDisableAero=1\r\n");
    // The temporary name used during the write must be gone after success.
    // FailedWriteLeavesTheOldFile blocks this same name to force a failure.
    EXPECT_FALSE(fs::exists(dir / "config.ini.tmp"));
}

TEST_F(ConfigTest, RoundTripOfEveryField) {
    Qor::Config c;
    // Every field differs from its default, and many sit on a bound, so a key that is dropped,
    // swapped or clamped too tightly shows up in the comparison.
    c.BGM = 0, c.SE = 100, c.slow = 31, c.shot = 0, c.bomb = 30, c.pause = 7, c.Threshold = 0;
    c.width = 4, c.height = 16384;
    c.FullScreen = 1, c.AskWindowMode = 1, c.NonUseDirectInput = 1, c.NonWaitVSync = 1;
    c.NonUsePerformanceCounter = 1, c.DisableAero = 0;
    // The first pass creates the file; the second replaces the values of keys that are already
    // there.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(c.Write(filePath().c_str()));
        Qor::Config back;
        back.Read(filePath().c_str());
        EXPECT_EQ(describe(back), describe(c)) << "pass " << pass;
    }
}

TEST_F(ConfigTest, WriteKeepsForeignLinesAndSections) {
    // The file mixes what a hand edit may leave: other letter case, spaces around a key, an
    // unknown key and section, out-of-range values and a second [Volume].
    writeText(file(), "; my settings\r\n"
                      "[volume]\r\n"
                      " bgm = 150 \r\n"
                      "Music=loud\r\n"
                      "\r\n"
                      "[Mine]\r\n"
                      "keep=me\r\n"
                      "[Window]\r\n"
                      "width=1024\r\n"
                      "FullScreen=7\r\n"
                      "[Volume]\r\n"
                      "SE=5\r\n");
    Qor::Config c;
    c.Read(filePath().c_str());
    // Only the first section of a name counts.
    EXPECT_EQ(c.BGM, 100);
    // SE=5 stands in the second [Volume], so the default of 90 stays.
    EXPECT_EQ(c.SE, 90);
    ASSERT_TRUE(c.Write(filePath().c_str()));
    // Known keys are changed where they stand and keep their spelling, but lose the spaces, so "
    // bgm = 150 " becomes "bgm=100". Missing keys go to the end of the first section of that name,
    // ahead of its blank line, as SE=90 does. Missing sections follow at the end of the file, and
    // the second [Volume] is not touched.
    EXPECT_EQ(text(file()), "; my settings\r\n"
                            "[volume]\r\n"
                            "bgm=100\r\n"
                            "Music=loud\r\n"
                            "SE=90\r\n"
                            "\r\n"
                            "[Mine]\r\n"
                            "keep=me\r\n"
                            "[Window]\r\n"
                            "width=1024\r\n"
                            "FullScreen=1\r\n"
                            "height=600\r\n"
                            "AskWindowMode=0\r\n"
                            "[Volume]\r\n"
                            "SE=5\r\n"
                            "[JoyPad]\r\nslow=0\r\nshot=1\r\nbomb=2\r\npause=3\r\nThreshold=500\r\n"
                            "[System]\r\nNonUseDirectInput=0\r\nNonWaitVSync=0\r\n"
                            "NonUsePerformanceCounter=0\r\nDisableAero=1\r\n");
    // What was written is what the profile reader finds.
    Qor::Config back;
    back.Read(filePath().c_str());
    EXPECT_EQ(describe(back), describe(c));

    // A file with LF endings keeps them, also after a last line without one.
    writeText(file(), "[Window]\nwidth=640");
    ASSERT_TRUE(Qor::Config().Write(filePath().c_str()));
    // The unfinished last line must be closed with LF before height is added, or the two would run
    // together.
    EXPECT_TRUE(text(file()).starts_with("[Window]\nwidth=800\nheight=600\nFullScreen=0\n"))
        << text(file());
}

TEST_F(ConfigTest, FailedWriteLeavesTheOldFile) {
    writeText(file(), "[Volume]\nBGM=5\n");
    // A folder under the temporary name keeps the write from creating its file there, so it fails
    // before the old settings are touched.
    fs::create_directory(dir / "config.ini.tmp");
    EXPECT_FALSE(Qor::Config().Write(filePath().c_str()));
    EXPECT_EQ(text(file()), "[Volume]\nBGM=5\n");
    fs::remove(dir / "config.ini.tmp");

    fs::remove(file());
    // Now the target itself is a folder, and further down the parent folder is missing. Both must
    // fail as well and leave things as they were.
    fs::create_directory(file());
    EXPECT_FALSE(Qor::Config().Write(filePath().c_str()));
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_FALSE(Qor::Config().Write(path("none/config.ini").c_str()));
    // A failed write is told through the return value alone.
    EXPECT_TRUE(Reports().empty());
}

// The file is written back in its own encoding: the same edit as on the UTF-8 file, in UTF-16LE
// behind its mark.
TEST_F(ConfigTest, AUtf16FileIsReadAndWrittenBackInUtf16) {
    // The ë is the one character outside ASCII, so it shows whether foreign text survives the
    // change of encoding.
    const std::string before = "[Volume]\r\nBGM=42\r\n[Mine]\r\nname=Zoë\r\n";
    writeText(dir / "plain.ini", before);
    writeText(file(), LayerProfileBytes(before, TRUE));
    Qor::Config c;
    c.Read(filePath().c_str());
    EXPECT_EQ(c.BGM, 42);
    c.SE = 12;
    ASSERT_TRUE(c.Write(filePath().c_str()));
    // The same record goes into the UTF-8 twin, and that result, converted, is the expected UTF-16
    // file. The two differ only in encoding, so the edit need not be spelled out again.
    ASSERT_TRUE(c.Write(path("plain.ini").c_str()));
    EXPECT_EQ(text(file()), LayerProfileBytes(text(dir / "plain.ini"), TRUE));
}

TEST_F(ConfigTest, AFileThatCannotBeReadWholeGivesDefaultsAndIsLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    // The valid setting at the front would give BGM=5 if a part of the file were used. Its 15
    // bytes plus the filler put the file just over the bound.
    const std::string big = "[Volume]\nBGM=5\n" + std::string(kLayerProfileMaxBytes, ';');
    const Case cases[] = {
        {"link to a device without end",
         [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"longer than the bound", [&](const fs::path& f) { writeText(f, big); }},
    };
    for (const Case& c : cases) {
        // Removes the link itself and not the device it points to, so the next case can put a
        // plain file in its place.
        fs::remove(file());
        c.make(file());
        Qor::Config read;
        read.Read(filePath().c_str());
        EXPECT_EQ(describe(read), describe(Qor::Config())) << c.name;
        // A file that could not be read whole cannot be merged, and writing anyway would lose the
        // content that was not seen.
        EXPECT_FALSE(read.Write(filePath().c_str())) << c.name;
        // Reading through the link would never end, so only its target is compared. The long file
        // is compared with a plain == to keep its content out of a failure message.
        if (fs::is_symlink(file()))
            EXPECT_EQ(fs::read_symlink(file()), "/dev/zero") << c.name;
        else
            EXPECT_TRUE(text(file()) == big) << c.name;
    }
}

TEST_F(ConfigTest, RecordIsWrittenAtNormalExit) {
    writeText(file(), "[Window]\nwidth=1024\n[Mine]\nk=v\n");
    // The child never calls Write: it changes the record and exits, and the save happens on the
    // way out. Its own checks reach the parent through the exit code.
    EXPECT_EXIT(
        {
            fs::current_path(dir);
            Qor::Config& c = Qor::Config::GetInstance();
            bool ok = c.width == 1024 && c.height == 600 && &Qor::Config::GetInstance() == &c;
            c.BGM = 55;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(text(file()).starts_with("[Window]\nwidth=1024\nheight=600\nFullScreen=0\n"))
        << text(file());
    // BGM was set only in memory, so finding 55 here proves the save at exit. The new section
    // follows [Mine], whose line is kept.
    EXPECT_NE(text(file()).find("[Mine]\nk=v\n[Volume]\nBGM=55\nSE=90\n"), std::string::npos);
}

TEST_F(ConfigTest, UnreadableFolderMeansDefaultsAndNoWrite) {
    writeText(file(), "[Volume]\nBGM=5\n");
    // The child removes the folder it stands in, so the current folder has no path and ConfigPath
    // comes back empty.
    EXPECT_EXIT(
        {
            fs::create_directory(dir / "gone");
            fs::current_path(dir / "gone");
            fs::remove(dir / "gone");
            Qor::Config& c = Qor::Config::GetInstance();
            bool ok = Qor::ConfigPath().empty() && describe(c) == describe(Qor::Config());
            // Readable again at exit: the defaults still are not the player's to save.
            fs::current_path(dir);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Had the defaults been saved at exit, this would read BGM=100.
    EXPECT_EQ(text(file()), "[Volume]\nBGM=5\n");
}

// Set by the message box handler on the error thread and polled by the main thread, so it has to
// be atomic. It holds back the exit until the box is really up.
std::atomic<bool> boxShown{false};

TEST_F(ConfigTest, NothingIsWrittenWhileAFatalErrorIsShown) {
    writeText(file(), "[Volume]\nBGM=5\n");
    // Both records are changed first, so each would have something to save. The exit code also
    // confirms that the program still counts as exiting on an error.
    EXPECT_EXIT(
        {
            fs::current_path(dir);
            Qor::Config::GetInstance().BGM = 77;
            Qor::LoadMusicRoomData().flag[0] = 1;
            // The box stays open on its thread while the main thread ends normally.
            PlatformTest::SetMessageBoxHandler([](const std::wstring&, const std::wstring&, UINT) {
                boxShown = true;
                // The handler never returns, so the error thread cannot end the process itself and
                // the normal exit runs while the box is open.
                for (;;)
                    Sleep(INFINITE);
                return IDOK;
            });
            std::thread([] { Qor::ShowErrorAndExit(L"play thread failed"); }).detach();
            while (!boxShown)
                Sleep(1);
            std::exit(Qor::IsExitingOnError() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "play thread failed");
    EXPECT_EQ(text(file()), "[Volume]\nBGM=5\n");
    // The music room record has to stay unwritten as well, not just the settings.
    EXPECT_FALSE(fs::exists(dir / "score2.dat"));
}

} // namespace
