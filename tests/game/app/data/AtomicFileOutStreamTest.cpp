/*
 * Checks that saving through AtomicFileOutStream leaves either the whole new file or the untouched
 * old one. Bytes go to a temporary file beside the target, with .tmp added to its name, and Commit
 * renames it over the target. Destroying the stream before Commit removes the temporary file and
 * keeps the old contents. Failures come back through IsOpen, Failed and Commit, with no report
 * shown.
 */
#include "game/app/data/AtomicFileOutStream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string_view>
#include <sys/resource.h>

#include "tests/game/app/SaveTestSupport.h"
#include "game/app/saves/ScoreData.h"
#include "platform_test.h"

namespace {

using namespace SaveTest;

// Writes past the limit then fail as on a full disk.
void limitFileSize(rlim_t bytes) {
    // SIGXFSZ ends the process by default; when it is ignored, a write past the limit returns an
    // error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // The hard limit drops too and can't ordinarily be raised again, so this belongs only in the
    // child process of an exit test.
    rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}

class AtomicFileOutStreamTest : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        WriteAll(dir / "save.dat", old);
    }
    // The result of Write isn't looked at, because Commit answers for the whole sequence and
    // returns false if an earlier step failed.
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
    // Leaving the block destroyed the stream without a Commit, and that is what removes the
    // temporary file.
    EXPECT_EQ(ReadAll(dir / "save.dat"), old);
    EXPECT_FALSE(fs::exists(dir / "save.dat.tmp"));
}

TEST_F(AtomicFileOutStreamTest, LeftoverTemporaryFromACrashIsNeverReadAndIsReplaced) {
    // 5000 bytes are more than the new contents, so reusing this file without emptying it would
    // leave a tail of 0xCC in save.dat.
    WriteAll(dir / "save.dat.tmp", Bytes(5000, 0xCC));
    EXPECT_EQ(ReadAll(dir / "save.dat"), old);
    ASSERT_TRUE(write({4, 2}));
    EXPECT_EQ(ReadAll(dir / "save.dat"), (Bytes{4, 2}));
}

// Whatever is found under the temporary name is removed, never written through; a name that
// appears between the removal and the creation fails the write.
TEST_F(AtomicFileOutStreamTest, APlantedTemporaryIsNeverWrittenThrough) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& temp, const fs::path& outside)> plant;
        bool raced; // planted just before the creation
    };
    const fs::path outside = dir / "outside" / "victim";
    auto link = [](const fs::path& temp, const fs::path& to) { fs::create_symlink(to, temp); };
    const Case cases[] = {
        {"link to a file outside", link, false},
        {"link to nowhere", [&](const fs::path& t, const fs::path&) { link(t, dir / "none"); },
         false},
        {"hard link to a file outside",
         [](const fs::path& t, const fs::path& o) { fs::create_hard_link(o, t); }, false},
        {"link made after the removal", link, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "outside");
        fs::create_directories(dir / "outside");
        WriteAll(outside, {7, 7});
        WriteAll(dir / "save.dat", old);
        const fs::path temp = dir / "save.dat.tmp";
        // Clears a link left by the case before; fs::remove deletes the link itself, not its
        // target.
        fs::remove(temp);
        if (!c.raced) c.plant(temp, outside);
        // The raced case plants its link when CreateFileW is about to run for the temporary name,
        // so the earlier removal can't catch it.
        PlatformTest::SetFileCallHook([&](const char* api, const std::string& file) {
            if (c.raced && std::string_view(api) == "CreateFileW" && file == temp.string())
                c.plant(temp, outside);
            return DWORD(ERROR_SUCCESS);
        });
        bool written = write({4, 2});
        // The hook holds c and temp by reference, so it has to go before this pass of the loop
        // ends.
        PlatformTest::SetFileCallHook(nullptr);
        EXPECT_EQ(ReadAll(outside), (Bytes{7, 7})) << c.name;
        EXPECT_EQ(written, !c.raced) << c.name;
        // Had the bytes gone through a planted link, the rename would have put that link in place
        // of save.dat.
        EXPECT_FALSE(fs::is_symlink(dir / "save.dat")) << c.name;
        EXPECT_EQ(ReadAll(dir / "save.dat"), written ? Bytes({4, 2}) : old) << c.name;
    }
}

TEST_F(AtomicFileOutStreamTest, FailuresReturnToTheCallerAndKeepTheOldFile) {
    // Renaming over a folder fails.
    fs::create_directories(dir / "folder" / "inside");
    Qor::AtomicFileOutStream over(path("folder").c_str());
    over.Write("x", 1);
    EXPECT_FALSE(over.Commit());
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    // The stream is still alive here, so the failed Commit removed the temporary file, not the
    // destructor.
    EXPECT_FALSE(fs::exists(dir / "folder.tmp"));

    // No folder to create the temporary file in.
    Qor::AtomicFileOutStream nowhere(path("missing/save.dat").c_str());
    EXPECT_FALSE(nowhere.IsOpen());
    nowhere.Write("x", 1);
    EXPECT_TRUE(nowhere.Failed());
    EXPECT_FALSE(nowhere.Commit());
    EXPECT_TRUE(Reports().empty());
}

// The first 800 bytes fit under the limit of 1000, but the second 800 would reach 1600. The checks
// run while the stream still exists, so the temporary file must be gone without help from the
// destructor.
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

// Depends on a default score table taking more than 1000 bytes on disk; a smaller one would fit
// under the limit and be saved.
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
