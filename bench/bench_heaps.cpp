// The same random allocate/free traces through the TLSF heap, the slot pools and malloc: ns per
// operation, the ratio to malloc, and the slowest single operation (page-allocator calls apart).
#include "framework/core/CollectMemory.h"
#include "framework/core/PoolStaticAllocator.h"
#include "framework/core/TlsfStaticAllocator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Op {
    uint32_t slot;
    uint32_t size;
};

constexpr uint32_t kSlots = 8192;
constexpr size_t kOps = 2'000'000;
// The game runs the memory clean-up every 60 frames; here every so many operations.
constexpr size_t kCollectEvery = 20'000;

uint64_t ticks() {
#if defined(__x86_64__)
    return __rdtsc();
#else
    return uint64_t(Clock::now().time_since_epoch().count());
#endif
}

double nsPerTick() {
    auto t0 = Clock::now();
    uint64_t c0 = ticks();
    while (Clock::now() - t0 < std::chrono::milliseconds(50)) {
    }
    uint64_t c1 = ticks();
    double ns =
        double(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count());
    return ns / double(c1 - c0);
}

// Each op frees the slot's block if it holds one, else allocates into it.
template <class Size> std::vector<Op> makeTrace(Size size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Op> ops(kOps);
    for (Op& op : ops)
        op = {uint32_t(rng() % kSlots), size(rng)};
    return ops;
}

struct Malloc {
    static void* Allocate(size_t n) { return std::malloc(n); }
    static void Free(void* p) { std::free(p); }
    static uint32_t Pools() { return 0; }
    static void Collect() {}
};
struct Tlsf {
    static void* Allocate(size_t n) { return Vesk::TlsfStaticAllocator::Allocate(n); }
    static void Free(void* p) { Vesk::TlsfStaticAllocator::Free(p); }
    static uint32_t Pools() { return Vesk::TlsfStaticAllocator::GetHeap().PoolCount(); }
    static void Collect() { Vesk::CollectMemory(); }
};
struct Pool32 {
    using Front = Vesk::PoolStaticAllocator<32>;
    static void* Allocate(size_t n) { return Front::Allocate(n); }
    static void Free(void* p) { Front::Free(p); }
    static uint32_t Pools() { return Tlsf::Pools(); }
    static void Collect() { Vesk::CollectMemory(); }
};

struct Result {
    double nsPerOp;
    double worstNs;   // the slowest op that took no new pool, at its fastest of several passes
    double growingNs; // the slowest op that took a new pool from the page allocator
};

template <class A> double runTotal(const std::vector<Op>& ops, std::vector<void*>& live) {
    auto t0 = Clock::now();
    size_t n = 0;
    for (const Op& op : ops) {
        if (++n % kCollectEvery == 0) A::Collect();
        void*& p = live[op.slot];
        if (p) {
            A::Free(p);
            p = nullptr;
        } else {
            p = A::Allocate(op.size);
            *static_cast<volatile char*>(p) = 1;
        }
    }
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count();
    return double(ns) / double(ops.size());
}

// Per-op times of one pass from an empty live set; ops that took a new pool are marked.
template <class A>
void runTimed(const std::vector<Op>& ops, double tick, std::vector<float>& ns,
              std::vector<char>& grew, float& grewMax) {
    std::vector<void*> live(kSlots, nullptr);
    for (size_t i = 0; i < ops.size(); ++i) {
        if ((i + 1) % kCollectEvery == 0) A::Collect();
        void*& p = live[ops[i].slot];
        uint32_t pools = A::Pools();
        uint64_t c0 = ticks();
        if (p) {
            A::Free(p);
            p = nullptr;
        } else {
            p = A::Allocate(ops[i].size);
            *static_cast<volatile char*>(p) = 1;
        }
        float t = float(double(ticks() - c0) * tick);
        ns[i] = std::min(ns[i], t);
        if (A::Pools() != pools) {
            grew[i] = 1;
            grewMax = std::max(grewMax, t);
        }
    }
    for (void* p : live)
        if (p) A::Free(p);
    A::Collect();
}

// The slowest op is taken per op as its fastest of several passes, so that a preemption or an
// interrupt in one pass does not count as the op's own cost.
template <class A> Result measure(const std::vector<Op>& ops, double tick) {
    Result r{};
    std::vector<float> ns(ops.size(), 1e30f);
    std::vector<char> grew(ops.size(), 0);
    float grewMax = 0;
    for (int pass = 0; pass < 5; ++pass)
        runTimed<A>(ops, tick, ns, grew, grewMax);
    for (size_t i = 0; i < ops.size(); ++i)
        if (!grew[i]) r.worstNs = std::max(r.worstNs, double(ns[i]));
    r.growingNs = grewMax;
    std::vector<void*> live(kSlots, nullptr);
    runTotal<A>(ops, live); // leaves the live set warm
    double best = 1e30;
    for (int i = 0; i < 4; ++i)
        best = std::min(best, runTotal<A>(ops, live));
    for (void* p : live)
        if (p) A::Free(p);
    A::Collect();
    r.nsPerOp = best;
    return r;
}

void print(const char* trace, const char* name, const Result& r, const Result& base) {
    std::printf("%-7s %-6s %7.2f ns/op  x%.2f of malloc  worst op %6.2f us", trace, name, r.nsPerOp,
                r.nsPerOp / base.nsPerOp, r.worstNs / 1000.0);
    if (r.growingNs > 0) std::printf("  taking a new pool up to %6.2f us", r.growingNs / 1000.0);
    std::printf("\n");
}

} // namespace

int main() {
    double tick = nsPerTick();
    auto small = [](std::mt19937& g) { return uint32_t(8 + g() % 57); };
    auto medium = [](std::mt19937& g) { return uint32_t(64 + g() % 1985); };
    auto mixed = [](std::mt19937& g) {
        uint32_t k = g() % 100;
        if (k < 60) return uint32_t(8 + g() % 120);
        if (k < 90) return uint32_t(128 + g() % 1920);
        return uint32_t(2048 + g() % 14000);
    };
    auto fixed = [](std::mt19937&) { return uint32_t(32); };

    struct Trace {
        const char* name;
        std::vector<Op> ops;
    };
    Trace traces[] = {{"small", makeTrace(small, 1)},
                      {"medium", makeTrace(medium, 2)},
                      {"mixed", makeTrace(mixed, 3)},
                      {"32-byte", makeTrace(fixed, 4)}};
    std::printf("%zu operations per trace, up to %u blocks live, clean-up every %zu operations\n",
                kOps, kSlots, kCollectEvery);
    for (const Trace& t : traces) {
        Result base = measure<Malloc>(t.ops, tick);
        print(t.name, "malloc", base, base);
        print(t.name, "tlsf", measure<Tlsf>(t.ops, tick), base);
        if (t.ops[0].size == 32) print(t.name, "pool", measure<Pool32>(t.ops, tick), base);
    }
    return 0;
}
