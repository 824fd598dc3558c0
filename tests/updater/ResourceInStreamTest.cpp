// The resource stream over a 10-byte resource linked into this test, and the cache behind it.
#include "updater/ResourceInStream.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <platform_test.h>

#include <climits>
#include <cstring>

namespace {

using Vesk::ResourceInStream;

// Checks the stream's position rules, its end and closed states, and the cache that streams share.
// The first test moves a single stream through a table of seeks and then reads from where they
// ended. The cache tests swap resources under an id with SetResource and tell from the data
// pointer whether a new stream looked again. They end with ResetResources, so that the swapped
// data does not stay for other tests.
constexpr int kTen = 7; // linked: "0123456789"
constexpr int kMissing = 8;

TEST(ResourceInStreamTest, ReadsAndSeeksWithinTheResource) {
    struct Step {
        const char* name;
        int32_t offset;
        int origin;
        bool moved;
        uint32_t position;
    };
    // The steps build on each other, as a refused seek leaves the position alone. From 10, "end
    // -1" gives 10 - 1 = 9; "end -11" would give -1 and stays at 9; "current -9" then reaches 0.
    // Offset 10, just past the last byte, is still allowed. INT32_MIN is there because it cannot
    // be negated in 32 bits.
    const Step steps[] = {
        {"begin 0", 0, Vesk::kSeekBegin, true, 0},
        {"begin 10", 10, Vesk::kSeekBegin, true, 10},
        {"begin 11", 11, Vesk::kSeekBegin, false, 10},
        {"begin -1", -1, Vesk::kSeekBegin, false, 10},
        {"end -1", -1, Vesk::kSeekEnd, true, 9},
        {"end -11", -11, Vesk::kSeekEnd, false, 9},
        {"end 1", 1, Vesk::kSeekEnd, false, 9},
        {"end INT32_MIN", INT32_MIN, Vesk::kSeekEnd, false, 9},
        {"current -9", -9, Vesk::kSeekCurrent, true, 0},
        {"current -1 at 0", -1, Vesk::kSeekCurrent, false, 0},
        {"current 5", 5, Vesk::kSeekCurrent, true, 5},
        {"current 6 past the end", 6, Vesk::kSeekCurrent, false, 5},
        {"current INT32_MIN", INT32_MIN, Vesk::kSeekCurrent, false, 5},
        {"unknown origin", 0, 3, false, 5},
    };
    ResourceInStream stream(kTen);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 10u);
    for (const Step& s : steps) {
        EXPECT_EQ(stream.Seek(s.offset, s.origin), s.moved) << s.name;
        EXPECT_EQ(stream.Tell(), s.position) << s.name;
    }
    char buffer[16] = {};
    // The position is 5, and 5 + UINT32_MAX wraps round to 4 in 32 bits, so the count has to be
    // cut to the 5 bytes left without trusting that sum.
    EXPECT_EQ(stream.Read(buffer, UINT32_MAX), 5u);
    EXPECT_EQ(std::string(buffer, 5), "56789");
    EXPECT_EQ(stream.Tell(), 10u);
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
    stream.Seek(2, Vesk::kSeekBegin);
    EXPECT_EQ(stream.Read(buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "234");
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    // Closing ends reading but keeps size and position: 2 from the seek plus 3 read is 5.
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.Tell(), 5u);
    EXPECT_EQ(stream.Read(buffer, 1), 0u);
}

TEST(ResourceInStreamTest, AMissingResourceGivesAnEmptyStream) {
    ResourceInStream stream(kMissing);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 0u);
    char buffer[4];
    EXPECT_EQ(stream.Read(buffer, 4), 0u);
    // In an empty stream, position 0 is both start and end, so it can be reached while 1 cannot.
    EXPECT_TRUE(stream.Seek(0, Vesk::kSeekBegin));
    EXPECT_FALSE(stream.Seek(1, Vesk::kSeekBegin));
}

// A found resource is kept: later streams take it from the cache without looking again, while a
// missing one is looked for anew.
TEST(ResourceInStreamTest, FoundResourcesAreCachedMissingOnesSearchedAgain) {
    ResourceInStream first(kTen);
    static const char other[] = "abc";
    PlatformTest::SetResource(10, kTen, other, 3);
    ResourceInStream second(kTen);
    // Equal pointers prove that the second stream got the cached bytes and not "abc".
    EXPECT_EQ(second.Data(), first.Data());
    EXPECT_EQ(second.GetSize(), 10u);

    EXPECT_FALSE(ResourceInStream(kMissing).IsOpen());
    PlatformTest::SetResource(10, kMissing, other, 3);
    ResourceInStream found(kMissing);
    EXPECT_EQ(found.Data(), other);
    EXPECT_EQ(found.GetSize(), 3u);
    PlatformTest::ResetResources();
}

TEST(ResourceInStreamTest, AnEmptyResourceIsNotFound) {
    // The pointer is valid, so the size of 0 alone must make the resource count as not found.
    static const char none[1] = {};
    // Id 9 is used by no other test here, so the cache cannot hold an earlier find for it.
    PlatformTest::SetResource(10, 9, none, 0);
    EXPECT_FALSE(ResourceInStream(9).IsOpen());
    PlatformTest::ResetResources();
}

} // namespace
