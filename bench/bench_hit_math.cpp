// Hit tests per simulation step, and our sine, cosine and arctangent against the C library's.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/engine/DetMath.h"
#include "game/engine/Shape.h"

namespace {

using Clock = std::chrono::steady_clock;
using ShapePtr = Vesk::Ptr<Qor::Shape, 0>;

// Each loop stores its sum in one of these; a volatile write can't be dropped, so the compiler has
// to keep the calls that produced the sum.
volatile float floatSink;
volatile double doubleSink;

// Best of several runs, in nanoseconds per call of body (which makes `count` calls).
double nsPerCall(size_t count, const std::function<void()>& body, int runs = 15) {
    // Starts above any real timing, so the first run always replaces it. The std::function call
    // happens once per run and its cost is spread over count, which must not be zero.
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        body();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        if (ns < best) best = ns;
    }
    return best / double(count);
}

// Ours and the baseline take turns, so both see the same load on a shared machine.
void compare(const char* name, size_t count, const std::function<void()>& ours,
             const std::function<void()>& library) {
    double bestOurs = 1e30;
    double bestLibrary = 1e30;
    // One run of each per round, so a slow spell hits both sides alike; the ratio is taken between
    // the two minima, not averaged over rounds.
    for (int round = 0; round < 200; ++round) {
        bestOurs = std::min(bestOurs, nsPerCall(count, ours, 1));
        bestLibrary = std::min(bestLibrary, nsPerCall(count, library, 1));
    }
    std::printf("  %-28s ours %6.2f ns, C library %6.2f ns, ratio %.2f\n", name, bestOurs,
                bestLibrary, bestOurs / bestLibrary);
}

// Linear congruential step that relies on unsigned wrap-around modulo 2^32. The seeds are fixed,
// so every execution times the same inputs. From state 1 it gives 1015568748.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

// Dropping the low 8 bits leaves 24, which a float holds exactly, and scaling by 2^-24 gives a
// fraction from 0 to just under 1. State 1015568748 becomes 3967065, or about 0.2365, which is
// about 127.7 in a range of 0 to 540.
float uniform(uint32_t& state, float low, float high) {
    return low + (high - low) * float(nextRandom(state) >> 8) * 0x1p-24f;
}

void benchHitTests() {
    constexpr size_t kShots = 10000;
    uint32_t rng = 1;
    // Shots spread over the play field; the player's body in the middle.
    std::vector<float> xs(kShots), ys(kShots);
    for (size_t i = 0; i < kShots; ++i) {
        xs[i] = uniform(rng, 0.0f, 540.0f);
        ys[i] = uniform(rng, 0.0f, 600.0f);
    }
    // One shape can serve all the shots because TestHit takes the positions as separate arguments.
    const ShapePtr bullet = Vesk::MakePtr<Qor::Circle>(4.0f); // shared by every shot
    const ShapePtr body = Vesk::MakePtr<Qor::Circle>(2.0f);
    std::vector<ShapePtr> lasers;
    // Lasers differ in length and heading, so each needs a shape of its own, and the rectangle
    // loop also walks through 10000 separate objects.
    for (size_t i = 0; i < kShots; ++i) {
        ShapePtr laser = Vesk::MakePtr<Qor::Rectangle>(uniform(rng, 20.0f, 300.0f), 8.0f);
        Qor::Angle heading(uniform(rng, 0.0f, 360.0f));
        laser->SetAngle(heading);
        lasers.push_back(laser);
    }
    const float px = 270.0f, py = 300.0f;
    // Summed over both loops and every run so that the test results are used. At most 2 x 200 x
    // 10000 = 4 million, well within an int.
    int hits = 0;
    const double circles = nsPerCall(
        kShots,
        [&] {
            for (size_t i = 0; i < kShots; ++i)
                hits += Qor::TestHit(bullet, body, xs[i], ys[i], px, py);
        },
        200);
    const double rectangles = nsPerCall(
        kShots,
        [&] {
            for (size_t i = 0; i < kShots; ++i)
                hits += Qor::TestHit(lasers[i], body, xs[i], ys[i], px, py);
        },
        200);
    floatSink = float(hits);
    std::printf("hit tests, %zu per step\n", kShots);
    // Nanoseconds each times 10000 shots, over 1000, gives microseconds per step: 5 ns each is 50
    // us.
    std::printf("  circle against circle     %7.2f ns each, %8.1f us per step\n", circles,
                circles * double(kShots) / 1000.0);
    std::printf("  rectangle against circle  %7.2f ns each, %8.1f us per step\n", rectangles,
                rectangles * double(kShots) / 1000.0);
}

// The seed is the same on each call, so the ranges differ only in how the same random fractions
// are scaled.
void benchMath(const char* range, float low, float high) {
    constexpr size_t kCount = 4096;
    uint32_t rng = 7;
    std::vector<float> xs(kCount);
    for (float& x : xs)
        x = uniform(rng, low, high);
    std::printf("math, arguments in [%g, %g] (%s)\n", double(low), double(high), range);
    // Builds the timed loop for one function. f is captured by value because it is a parameter
    // that is gone once the inner lambda is returned; xs outlives the loops, so a reference will
    // do. Ours and the library's are both called through a pointer.
    auto floatLoop = [&](float (*f)(float)) {
        return [&xs, f] {
            float sum = 0.0f;
            for (float x : xs)
                sum += f(x);
            floatSink = sum;
        };
    };
    compare("sin", kCount, floatLoop(Qor::DetMath::Sin), floatLoop(::sinf));
    compare("cos", kCount, floatLoop(Qor::DetMath::Cos), floatLoop(::cosf));
    // Written out by hand because these functions return two results through output arguments,
    // which floatLoop's signature can't take. Both results go into the sum so neither can be
    // skipped.
    compare(
        "sin and cos together", kCount,
        [&] {
            float sum = 0.0f;
            for (float x : xs) {
                float s, c;
                Qor::DetMath::SinCos(x, s, c);
                sum += s + c;
            }
            floatSink = sum;
        },
        [&] {
            float sum = 0.0f;
            for (float x : xs) {
                float s, c;
                ::sincosf(x, &s, &c);
                sum += s + c;
            }
            floatSink = sum;
        });
}

void benchAtan2() {
    constexpr size_t kCount = 4096;
    uint32_t rng = 11;
    std::vector<double> ys(kCount), xs(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        // Angles cover the full turn from -pi to pi, so the vectors fall in all four quadrants;
        // atan2 takes y first, then x.
        const float a = uniform(rng, -3.14159274f, 3.14159274f);
        ys[i] = double(std::sin(a));
        xs[i] = double(std::cos(a));
    }
    auto loop = [&](double (*f)(double, double)) {
        return [&ys, &xs, f] {
            double sum = 0.0;
            for (size_t i = 0; i < kCount; ++i)
                sum += f(ys[i], xs[i]);
            doubleSink = sum;
        };
    };
    std::printf("arctangent of unit vectors\n");
    compare("atan2 (double)", kCount, loop(Qor::DetMath::Atan2), loop(::atan2));
}

} // namespace

int main() {
    benchHitTests();
    benchMath("typical headings", -10.0f, 10.0f);
    // 0.78 is just below pi/4 (about 0.785).
    benchMath("already reduced", -0.78f, 0.78f);
    benchMath("large", 1e9f, 1e10f);
    benchAtan2();
    // Only printed as a yardstick for the ratios above; the exit code is 0 whatever they are.
    std::printf("goal: sin and cos no slower than 1.5 x the C library's\n");
    return 0;
}
