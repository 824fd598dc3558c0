/*
 * Checks how the eight music room flags are read from and written to score2.dat, one byte each.
 * Reading takes the first eight bytes and zeroes the flags that have no byte; a missing file
 * counts as all zero. LoadMusicRoomData hands out one shared object, whose flags are written back
 * at normal exit unless the file was there but couldn't be read.
 */
#include "game/app/saves/MusicRoomData.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/game/app/SaveTestSupport.h"
#include "tests/platform/PermissionBits.h"

namespace {

using namespace SaveTest;

class MusicRoomDataTest : public ScratchTest {};

TEST_F(MusicRoomDataTest, ShortFileFillsOnlyItsBytes) {
    struct Case {
        const char* name;
        Bytes file;
        Bytes flags;
    };
    const Case cases[] = {
        {"three bytes", {1, 0, 1}, {1, 0, 1, 0, 0, 0, 0, 0}},
        {"empty", {}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"longer", {1, 1, 1, 1, 1, 1, 1, 2, 9, 9}, {1, 1, 1, 1, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        WriteAll(dir / "score2.dat", c.file);
        Qor::MusicRoomData data;
        // A leftover value that the read must clear when the file is too short to reach flag 5.
        data.flag[5] = 7;
        ASSERT_TRUE(Qor::ReadMusicRoomFile(path("score2.dat").c_str(), data)) << c.name;
        EXPECT_EQ(Bytes(data.flag, data.flag + 8), c.flags) << c.name;
    }
    Qor::MusicRoomData data;
    data.flag[7] = 1;
    // The file still holds the ten bytes of the last case, so finding exactly eight afterwards
    // shows that the old tail is gone.
    ASSERT_TRUE(Qor::WriteMusicRoomFile(path("score2.dat").c_str(), data));
    EXPECT_EQ(ReadAll(dir / "score2.dat"), (Bytes{0, 0, 0, 0, 0, 0, 0, 1}));
}

TEST_F(MusicRoomDataTest, MissingFileOrFolderLocksEveryTrack) {
    Qor::MusicRoomData data;
    EXPECT_TRUE(Qor::ReadMusicRoomFile(path("score2.dat").c_str(), data));
    fs::create_directory(dir / "score2.dat");
    data.flag[0] = 1;
    EXPECT_TRUE(Qor::ReadMusicRoomFile(path("score2.dat").c_str(), data));
    EXPECT_EQ(Bytes(data.flag, data.flag + 8), Bytes(8, 0));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(MusicRoomDataTest, FlagsAreWrittenAtNormalExit) {
    WriteAll(dir / "score2.dat", {1, 0, 1});
    // std::exit runs exit handlers and static destructors, which _Exit would skip, so the flags
    // reach the file before the parent reads it. The three-byte file grows to eight.
    EXPECT_EXIT(
        {
            fs::current_path(dir);
            Qor::MusicRoomData& data = Qor::LoadMusicRoomData();
            bool ok = data.flag[0] == 1 && data.flag[2] == 1 && &Qor::LoadMusicRoomData() == &data;
            data.flag[7] = 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(dir / "score2.dat"), (Bytes{1, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(MusicRoomDataTest, UnreadableFileIsNeverOverwritten) {
    WriteAll(dir / "score2.dat", {1, 1, 1});
    ::chmod((dir / "score2.dat").c_str(), 0);
    // The child sees zero flags and sets one. Saving them at exit would wipe out the three stored
    // flags.
    EXPECT_EXIT(
        {
            TestSupport::PermissionBitsBind bind;
            fs::current_path(dir);
            Qor::MusicRoomData& data = Qor::LoadMusicRoomData();
            bool ok = data.flag[0] == 0;
            data.flag[7] = 1;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod((dir / "score2.dat").c_str(), 0600);
    EXPECT_EQ(ReadAll(dir / "score2.dat"), (Bytes{1, 1, 1}));
}

} // namespace
