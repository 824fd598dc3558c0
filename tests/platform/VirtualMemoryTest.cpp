/*
 * Exercises VirtualAlloc and VirtualFree through the life of a reservation: reserve, commit,
 * decommit and release. The tests look at addresses, at page contents and, for refused calls, at
 * the last error. A test that reserves a base address works on pages inside it and releases the
 * whole at the end with size 0.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

constexpr uintptr_t kGranularity = 65536;

bool allZero(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

TEST(VirtualMemoryTest, ReservationsAre64KiBAlignedZeroedAndReleasedWhole) {
    // The sizes lie on and around the page and granularity limits: 65537 is one byte over 64 KiB,
    // and 61441 is 15 * 4096 + 1, one byte into a sixteenth page.
    const SIZE_T sizes[] = {1, 4096, 65536, 65537, 61441, 1 << 20};
    for (SIZE_T size : sizes) {
        SCOPED_TRACE(size);
        void* p = VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % kGranularity, 0u);
        EXPECT_TRUE(allZero(p, size));
        // Dirtying the memory shows it is writable, and lets the next round's zero check catch
        // stale bytes if the same address comes back.
        std::memset(p, 0xAB, size);
        EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
        // Cleared first so that the error read below must come from the second release.
        SetLastError(0);
        EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_ADDRESS));
    }
}

TEST(VirtualMemoryTest, CommitGivesTheSameAddressAndDecommitDropsThePages) {
    auto* base = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, kGranularity, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    // The committed range starts three pages in, at offset 12288, so a commit must work away from
    // the base and return the address it was given.
    unsigned char* page = base + 3 * 4096;
    ASSERT_EQ(VirtualAlloc(page, 2 * 4096, MEM_COMMIT, PAGE_READWRITE), page);
    std::memset(page, 0x5A, 2 * 4096);
    // Committing again keeps what is there.
    ASSERT_EQ(VirtualAlloc(page, 4096, MEM_COMMIT, PAGE_READWRITE), page);
    EXPECT_EQ(page[100], 0x5A);
    EXPECT_TRUE(VirtualFree(page, 2 * 4096, MEM_DECOMMIT));
    ASSERT_EQ(VirtualAlloc(page, 2 * 4096, MEM_COMMIT, PAGE_READWRITE), page);
    // The 0x5A bytes must be gone: unlike the repeated commit above, a commit after a decommit
    // gives zeroed pages.
    EXPECT_TRUE(allZero(page, 2 * 4096));
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

TEST(VirtualMemoryTest, CallsOutsideAReservationOrWithWrongArgumentsFail) {
    auto* base = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, kGranularity, MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(base, nullptr);
    struct Case {
        const char* name;
        std::function<bool()> call;
        DWORD error;
    };
    // Each call breaks one rule. The first starts at page 15 of the 16 reserved and asks for two,
    // so it ends at 69632, one page past 65536.
    const Case cases[] = {
        {"commit past the end",
         [&] { return VirtualAlloc(base + 15 * 4096, 2 * 4096, MEM_COMMIT, PAGE_READWRITE); },
         ERROR_INVALID_ADDRESS},
        {"commit of nothing reserved",
         [] { return VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE) != nullptr; },
         ERROR_INVALID_ADDRESS},
        {"decommit of nothing reserved",
         [] { return VirtualFree(reinterpret_cast<void*>(4096), 4096, MEM_DECOMMIT) != FALSE; },
         ERROR_INVALID_ADDRESS},
        {"release with a size", [&] { return VirtualFree(base, 4096, MEM_RELEASE) != FALSE; },
         ERROR_INVALID_PARAMETER},
        {"release inside a reservation",
         [&] { return VirtualFree(base + 4096, 0, MEM_RELEASE) != FALSE; }, ERROR_INVALID_ADDRESS},
        {"reserve at a chosen address",
         [&] { return VirtualAlloc(base, 4096, MEM_RESERVE, PAGE_READWRITE) != nullptr; },
         ERROR_INVALID_PARAMETER},
        {"another protection",
         [] { return VirtualAlloc(nullptr, 4096, MEM_RESERVE, 0x40) != nullptr; },
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(GetLastError(), c.error) << c.name;
    }
    // This release succeeds only if none of the refused calls above freed the reservation.
    EXPECT_TRUE(VirtualFree(base, 0, MEM_RELEASE));
}

} // namespace
