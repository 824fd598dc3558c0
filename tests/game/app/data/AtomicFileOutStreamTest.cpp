#include "game/app/data/AtomicFileOutStream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "tests/game/app/SaveTestSupport.h"
#include "game/app/saves/ScoreData.h"

namespace {

using namespace SaveTest;

// Writes past the limit then fail as on a full disk.
void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

class AtomicFileOutStreamTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        WriteAll(dir / "save.dat", old);
    }
    bool write(const Bytes& bytes) {
        Qor::AtomicFileOutStream out(path("save.dat").c_str());
        out.Write(bytes.data(), uint32_t(bytes.size()));
        return out.Commit();
    }

    const Bytes old = {1, 2, 3, 4, 5, 6, 7, 8};
};

TEST_F(AtomicFileOutStreamTest, CommitReplacesTheFile) {
    ASSERT_TRUE(write({9, 9, 9}));
    EXPECT_EQ(ReadAll(dir / "save.dat"), (Bytes{9, 9, 9}));
    EXPECT_FALSE(fs::exists(dir / "save.dat.tmp"));
}

TEST_F(AtomicFileOutStreamTest, WriterGoneBeforeTheRenameLeavesTheOldFile) {
    {
        Qor::AtomicFileOutStream out(path("save.dat").c_str());
        ASSERT_TRUE(out.IsOpen());
        out.Write("half", 4);
        EXPECT_TRUE(fs::exists(dir / "save.dat.tmp"));
    }
    EXPECT_EQ(ReadAll(dir / "save.dat"), old);
    EXPECT_FALSE(fs::exists(dir / "save.dat.tmp"));
}

TEST_F(AtomicFileOutStreamTest, LeftoverTemporaryFromACrashIsNeverReadAndIsReplaced) {
    WriteAll(dir / "save.dat.tmp", Bytes(5000, 0xCC));
    EXPECT_EQ(ReadAll(dir / "save.dat"), old);
    ASSERT_TRUE(write({4, 2}));
    EXPECT_EQ(ReadAll(dir / "save.dat"), (Bytes{4, 2}));
}

TEST_F(AtomicFileOutStreamTest, FailuresReturnToTheCallerAndKeepTheOldFile) {
    // Renaming over a folder fails.
    fs::create_directories(dir / "folder" / "inside");
    Qor::AtomicFileOutStream over(path("folder").c_str());
    over.Write("x", 1);
    EXPECT_FALSE(over.Commit());
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));

    // No folder to create the temporary file in.
    Qor::AtomicFileOutStream nowhere(path("missing/save.dat").c_str());
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Write("x", 1);
    EXPECT_TRUE(nowhere.Failed());
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AtomicFileOutStreamTest, WriteErrorsAreNotFatal) {
    // A file-size limit makes the second write fail, as a full disk would.
    EXPECT_EXIT(
        {
            limitFileSize(1000);
            Qor::AtomicFileOutStream out(path("save.dat").c_str());
            Bytes big(800, 1);
            out.Write(big.data(), 800);
            out.Write(big.data(), 800);
            bool ok = !out.Commit() && out.Failed() && ReadAll(dir / "save.dat") == old &&
                      !fs::exists(dir / "save.dat.tmp") && Reports().empty();
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AtomicFileOutStreamTest, ScoreTableSaveFailsCleanlyOnAFullDisk) {
    EXPECT_EXIT(
        {
            limitFileSize(1000);
            bool ok = !Qor::SaveScoreData(Qor::ScoreData(), path("save.dat").c_str()) &&
                      ReadAll(dir / "save.dat") == old && !fs::exists(dir / "save.dat.tmp");
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
