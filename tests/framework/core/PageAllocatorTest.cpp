/*
 * Checks where runs of whole pages are placed in regions of sixteen pages, and when a region is
 * taken and given back. Requests above fifteen pages get a system block of their own and add no
 * region. Many tests compare an address with an offset from an earlier run, so the order of their
 * allocations and frees is part of what they check.
 */
#include "framework/core/PageAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Vesk::PageAllocator;
constexpr size_t kPage = PageAllocator::kPageBytes;

class PageAllocatorTest : public ::testing::Test {
protected:
    // Fills the run with a nonzero byte, so that every requested byte is touched and stale
    // contents would show later. EXPECT_NE does not stop the test, hence the null check before the
    // fill.
    unsigned char* allocate(size_t n) {
        auto* p = static_cast<unsigned char*>(pages.Allocate(n));
        EXPECT_NE(p, nullptr);
        if (p) std::memset(p, 0xC3, n);
        return p;
    }
    PageAllocator pages;
};

TEST_F(PageAllocatorTest, RequestsUpToFifteenPagesShareRegionsAndLargerOnesDoNot) {
    struct Case {
        size_t request;
        uint32_t regions;
    };
    // 61440 bytes are the limit of fifteen pages; one byte more goes outside the regions, so the
    // count stays 0.
    const Case cases[] = {{1, 1}, {kPage, 1}, {kPage + 1, 1}, {61440, 1}, {61441, 0}, {200000, 0}};
    for (const Case& c : cases) {
        unsigned char* p = allocate(c.request);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kPage, 0u) << c.request;
        EXPECT_EQ(pages.RegionCount(), c.regions) << c.request;
        pages.Free(p);
        EXPECT_EQ(pages.RegionCount(), 0u) << c.request;
        if (c.regions == 0) {
            // The system block was released with it.
            EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE)) << c.request;
        }
    }
}

TEST_F(PageAllocatorTest, OneByteTakesOnePage) {
    unsigned char* a = allocate(1);
    unsigned char* b = allocate(1);
    EXPECT_EQ(b, a + kPage);
    pages.Free(a);
    pages.Free(b);
}

TEST_F(PageAllocatorTest, FourPoolsFillARegionAndAFifthStartsAnother) {
    std::vector<unsigned char*> pools;
    for (int i = 0; i < 4; ++i)
        pools.push_back(allocate(4 * kPage));
    EXPECT_EQ(pages.RegionCount(), 1u);
    unsigned char* fifth = allocate(4 * kPage);
    EXPECT_EQ(pages.RegionCount(), 2u);
    // Emptying the first region releases it alone, as the fifth pool still holds the second: the
    // count goes from 2 to 1.
    for (unsigned char* p : pools)
        pages.Free(p);
    EXPECT_EQ(pages.RegionCount(), 1u);
    pages.Free(fifth);
    EXPECT_EQ(pages.RegionCount(), 0u);
}

TEST_F(PageAllocatorTest, TheShortestFreeRunThatFitsIsTaken) {
    // Runs of 2, 1, 3, 1 and 9 pages; then holes of 2 and 3 pages.
    unsigned char* two = allocate(2 * kPage);
    unsigned char* one = allocate(kPage);
    unsigned char* three = allocate(3 * kPage);
    unsigned char* one2 = allocate(kPage);
    unsigned char* rest = allocate(9 * kPage);
    // The holes made below need the five runs to lie in order without gaps: 2 + 1 + 3 + 1 = 7
    // pages before rest.
    ASSERT_EQ(rest, two + 7 * kPage);
    pages.Free(three);
    pages.Free(two);
    // Both holes could hold two pages. The exact one is taken, which leaves the 3-page hole whole
    // for the next two requests.
    EXPECT_EQ(pages.Allocate(2 * kPage), two);
    EXPECT_EQ(pages.Allocate(kPage), three);             // the 3-page hole, split
    EXPECT_EQ(pages.Allocate(2 * kPage), three + kPage); // its rest
    EXPECT_EQ(pages.RegionCount(), 1u);
    // The pages at three now form two runs, of one and two pages, so each start is freed
    // separately.
    for (unsigned char* p : {two, one, three, three + kPage, one2, rest})
        pages.Free(p);
    EXPECT_EQ(pages.RegionCount(), 0u);
}

TEST_F(PageAllocatorTest, AnEarlierRegionWinsOverAShorterRunInALaterOne) {
    unsigned char* first = allocate(12 * kPage);  // leaves 4 pages free
    unsigned char* second = allocate(15 * kPage); // new region, leaves 1 page free
    EXPECT_EQ(pages.RegionCount(), 2u);
    // The single free page of the second region would fit exactly, yet the 4-page run of the first
    // is used: the shortest fit is sought within a region, not across them.
    EXPECT_EQ(pages.Allocate(1), first + 12 * kPage);
    pages.Free(first + 12 * kPage);
    pages.Free(first);
    pages.Free(second);
}

TEST_F(PageAllocatorTest, FreedNeighboursMergeAndAWholeRegionIsReleased) {
    unsigned char* x = allocate(kPage);
    unsigned char* y = allocate(2 * kPage);
    unsigned char* z = allocate(3 * kPage);
    unsigned char* w = allocate(10 * kPage);
    // In this order x merges with the free run after it and z with the one before it, so both
    // directions are covered. The run w keeps the region in use meanwhile.
    pages.Free(y);
    pages.Free(x);
    pages.Free(z);
    // One run of six pages again, at x.
    unsigned char* six = allocate(6 * kPage);
    EXPECT_EQ(six, x);
    pages.Free(six);
    EXPECT_EQ(pages.RegionCount(), 1u);
    pages.Free(w);
    EXPECT_EQ(pages.RegionCount(), 0u);
}

TEST_F(PageAllocatorTest, PagesComeBackZeroedAfterAFree) {
    unsigned char* keep = allocate(kPage); // keeps the region alive
    unsigned char* p = allocate(3 * kPage);
    pages.Free(p);
    // Calls Allocate directly, as the helper would overwrite the pages before they can be checked.
    auto* again = static_cast<unsigned char*>(pages.Allocate(3 * kPage));
    ASSERT_EQ(again, p);
    for (size_t i = 0; i < 3 * kPage; ++i)
        ASSERT_EQ(again[i], 0) << i;
    pages.Free(again);
    pages.Free(keep);
}

TEST_F(PageAllocatorTest, PointersThatAreNotARunInUseAreIgnored) {
    unsigned char* a = allocate(2 * kPage);
    // Keeps the region in use, so the second free of a still points into a live region.
    unsigned char* guard = allocate(kPage);
    // An address inside the run is not its start, so a stays in use until the next line.
    pages.Free(a + 100);
    pages.Free(a);
    pages.Free(a); // already free
    pages.Free(nullptr);
    EXPECT_EQ(pages.Allocate(2 * kPage), a);
    pages.Free(a);
    pages.Free(guard);
    EXPECT_EQ(pages.RegionCount(), 0u);
}

} // namespace
