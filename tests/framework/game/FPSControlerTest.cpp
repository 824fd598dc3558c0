// The frame pacer's arithmetic on a simulated clock: frame periods, late frames, stalls, the
// millisecond clock, and the raster measurement on a simulated beam.
#include "framework/game/FPSControler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "framework/game/graphics/Graphics.h"

namespace {

using Vesk::Clock;
using Vesk::Game::FPSControler;

constexpr uint64_t kNanosecondsPerSecond = 1000000000;
constexpr uint64_t kPeriod = kNanosecondsPerSecond / 60; // whole ns below the real 1/60 s

// Time moves only when the test, a sleep or a read (by `step` ns) moves it.
class FakeClock final : public Clock {
public:
    // milliseconds: readings as the millisecond clock gives them, starting at `offset` ms.
    explicit FakeClock(bool milliseconds = false, uint32_t offset = 0)
        : milliseconds(milliseconds), offset(offset) {
        // The millisecond count sits in the upper 32 bits of a reading, so a second is 1000 << 32
        // units. When the 32-bit count wraps, the 64-bit value wraps with it, and unsigned
        // differences stay right.
        frequency = milliseconds ? uint64_t(1000) << 32 : kNanosecondsPerSecond;
    }
    uint64_t GetTime() override {
        // Reading costs time, so a loop that spins on the clock comes to an end; with a step of 0
        // something else has to move it.
        ns += step;
        if (!milliseconds) return ns;
        // The sum is cut to 32 bits before the shift: with an offset of 0xFFFFFFFF - 40 the count
        // is back at 0 after 41 ms.
        return uint64_t(uint32_t(offset + ns / 1000000)) << 32;
    }

    uint64_t ns = 0;
    uint64_t step = 1000;
    bool milliseconds;
    uint32_t offset;
};

// Sleeps move the fake clock, plus the lateness a real timer would add.
class TestPacer : public FPSControler {
public:
    // The raw pointer names the same clock as the Ptr, so a sleep here moves the time that the
    // pacer reads. The base constructor, which already measures the beam, runs before the members
    // of this class exist and cannot reach its Sleep.
    TestPacer(FakeClock* fake, Vesk::Ptr<Clock> clock, bool rasterSync = false,
              Vesk::Ptr<IDirect3DDevice9> device = {})
        : FPSControler(60, rasterSync, std::move(clock), std::move(device)), fake(fake) {}

    std::vector<uint64_t> sleeps;
    uint64_t oversleep = 0;

protected:
    void Sleep(uint64_t units) override {
        // Records what was asked for; the lateness goes into the clock alone.
        sleeps.push_back(units);
        // Units are 100 ns.
        fake->ns += units * 100 + oversleep;
    }

private:
    FakeClock* fake;
};

struct Pacing {
    Pacing(bool milliseconds = false, uint32_t offset = 0) {
        // The pacer gets its own handle to the clock, which has to keep the raw pointer valid
        // after this local one goes.
        Vesk::Ptr<FakeClock> made = Vesk::MakePtr<FakeClock>(milliseconds, offset);
        fake = made.Get();
        pacer = std::make_unique<TestPacer>(fake, made);
    }
    // A frame whose work takes `work` ns; returns the time Wait returned.
    uint64_t frame(uint64_t work) {
        fake->ns += work;
        // Leaves just the sleeps of this one frame for the test to look at.
        pacer->sleeps.clear();
        pacer->Wait();
        return fake->ns;
    }
    FakeClock* fake;
    std::unique_ptr<TestPacer> pacer;
};

TEST(FPSControler, EachFrameEndsOnePeriodAfterTheLast) {
    Pacing p;
    uint64_t last = p.fake->ns;
    // Even 15 ms of work leaves more than the last millisecond, so each of these frames still has
    // a sleep to check.
    for (uint64_t work : {uint64_t(1000000), uint64_t(5000000), uint64_t(15000000)}) {
        uint64_t end = p.frame(work);
        EXPECT_GE(end - last, kPeriod) << work;
        EXPECT_LE(end - last, kPeriod + 2 * p.fake->step) << work; // the spin's last read
        // The timer covers all but the last millisecond; the clock the rest.
        ASSERT_EQ(p.pacer->sleeps.size(), 1u) << work;
        // For 1 ms of work: 16666666 - 1000000 - 1000 for a clock read - 1000000 left to the spin
        // gives 14665666 ns, or 146656 whole units. The tolerance of 1 covers the rounding.
        EXPECT_NEAR(double(p.pacer->sleeps[0]), (kPeriod - work - p.fake->step - 1000000) / 100.0,
                    1.0)
            << work;
        last = end;
    }
}

TEST(FPSControler, LateFrameReturnsAtOnceAndTheNextIsPacedFromIt) {
    Pacing p;
    p.frame(0);
    const uint64_t lateStart = p.fake->ns;
    // 20 ms of work is past the period of 16.67 ms, so nothing is left to wait for.
    const uint64_t lateEnd = p.frame(20000000);
    EXPECT_TRUE(p.pacer->sleeps.empty());
    EXPECT_LE(lateEnd - lateStart, 20000000 + 2 * p.fake->step);
    // The newest entry is the time the frame really ended, not the time it was due, and the next
    // frame is measured from it.
    EXPECT_EQ(p.pacer->frameTimes[p.pacer->ringIndex], lateEnd);
    const uint64_t next = p.frame(2000000);
    EXPECT_GE(next - lateEnd, kPeriod);
    EXPECT_LE(next - lateEnd, kPeriod + 2 * p.fake->step);
}

// No burst of unpaced frames makes up for the lost time.
TEST(FPSControler, AfterALongStallPacingResumesAtTheNormalPeriod) {
    Pacing p;
    p.frame(0);
    // Five seconds are about 300 periods; a pacer that kept to a fixed schedule would let that
    // many frames through unpaced.
    uint64_t last = p.frame(5 * kNanosecondsPerSecond);
    EXPECT_TRUE(p.pacer->sleeps.empty());
    for (int i = 0; i < 3; ++i) {
        uint64_t end = p.frame(1000000);
        EXPECT_EQ(p.pacer->sleeps.size(), 1u) << i;
        EXPECT_GE(end - last, kPeriod) << i;
        last = end;
    }
}

TEST(FPSControler, ATimerThatWakesLateIsNotWaitedOutAgain) {
    Pacing p;
    p.pacer->oversleep = 3000000;
    const uint64_t start = p.fake->ns;
    const uint64_t end = p.frame(1000000);
    ASSERT_EQ(p.pacer->sleeps.size(), 1u);
    // The sleep aims 1 ms short of the due time and wakes 3 ms late, so the frame ends about 2 ms
    // over, near 18.67 ms. A second sleep or a fresh spin would break this bound.
    EXPECT_LE(end - start, kPeriod - 1000000 + 3000000 + 2 * p.fake->step);
}

// Whole milliseconds: a frame can end only on a millisecond that lies a full period on, so each
// lasts 17 ms. The count wraps on the way without a long wait.
TEST(FPSControler, TheMillisecondClockPacesInWholeMilliseconds) {
    // The count wraps after 41 ms. Frames end at 17, 34 and 51 ms, so the third one spans the
    // wrap.
    Pacing p(true, 0xFFFFFFFFu - 40);
    p.fake->step = 10000;
    uint64_t last = p.fake->ns;
    for (int i = 0; i < 5; ++i) {
        uint64_t end = p.frame(3000000);
        // Taken from the simulated nanoseconds, which do not wrap as the pacer's readings do.
        uint64_t lastMs = last / 1000000, endMs = end / 1000000;
        // 16 ms is short of the 16.67 ms period, so 17 is the first whole count that reaches it.
        EXPECT_EQ(endMs - lastMs, 17u) << i;
        last = end;
    }
}

// A beam of `lines` lines per refresh, the last `blank` of them in the vertical blank; each
// read takes 5 microseconds of simulated time.
class BeamDevice final : public IDirect3DDevice9 {
public:
    BeamDevice(FakeClock* clock, double hertz, bool readable = true)
        : clock(clock), hertz(hertz), readable(readable) {}

    HRESULT STDMETHODCALLTYPE GetRasterStatus(UINT, D3DRASTER_STATUS* status) override {
        ++reads;
        // Moves time even when the clock's step is 0, so polling the beam ends. At 60 Hz a line
        // lasts about 26.7 microseconds, or some five reads, so a polling loop does not skip one.
        clock->ns += 5000;
        *status = D3DRASTER_STATUS{};
        if (!readable) return D3DERR_INVALIDCALL;
        const double refresh = double(kNanosecondsPerSecond) / hertz;
        // Refreshes start at multiples of the refresh time on the simulated clock; phase runs from
        // 0 up to but not including 1, which keeps the line at 624 or below.
        const double phase = std::fmod(double(clock->ns), refresh) / refresh;
        const UINT line = UINT(phase * kLines);
        status->InVBlank = line >= kLines - kBlank;
        status->ScanLine = status->InVBlank ? 0 : line;
        return D3D_OK;
    }
    // From here on the overrides mostly just make the class complete enough to create; a call the
    // pacer is not expected to make gets an error instead of a false success.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // Counts nothing: the device belongs to a unique_ptr, and a release must not end its life.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override { return D3D_OK; }
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL,
                                                 IDirect3DVertexBuffer9**, HANDLE*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL,
                                            IDirect3DTexture9**, HANDLE*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE BeginScene() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EndScene() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD, D3DSAMPLERSTATETYPE, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD, IDirect3DBaseTexture9*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD, IDirect3DBaseTexture9**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE,
                                                   DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE, D3DMATRIX*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetFVF(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT, IDirect3DVertexBuffer9*, UINT, UINT) override {
        return E_NOTIMPL;
    }

    static constexpr UINT kLines = 625;
    static constexpr UINT kBlank = 25;
    // Lets a test prove that the beam was left alone.
    int reads = 0;

private:
    FakeClock* clock;
    double hertz;
    bool readable;
};

struct RasterPacing {
    RasterPacing(double hertz, bool readable = true) {
        Vesk::Ptr<FakeClock> made = Vesk::MakePtr<FakeClock>();
        fake = made.Get();
        fake->step = 0; // only the beam reads and sleeps move time
        // Made before the pacer, whose constructor already reads it.
        beam = std::make_unique<BeamDevice>(fake, hertz, readable);
        // The device outlives the pacer; the handle does not own it.
        pacer = std::make_unique<TestPacer>(fake, made, true,
                                            Vesk::Ptr<IDirect3DDevice9>(beam.get(), nullptr));
    }
    FakeClock* fake;
    // Declared before the pacer, so it is destroyed after it.
    std::unique_ptr<BeamDevice> beam;
    std::unique_ptr<TestPacer> pacer;
};

TEST(FPSControler, RasterSyncStaysOnlyForAReadableBeamNearTheRate) {
    struct Case {
        const char* name;
        double hertz;
        bool readable;
        bool kept;
    };
    // The limit is shown from both sides: 62.5 Hz is about 4.2 percent off 60 and is kept, 56.5 Hz
    // about 5.8 percent off and is dropped.
    const Case cases[] = {{"60 Hz", 60.0, true, true},    {"59.94 Hz", 59.94, true, true},
                          {"75 Hz", 75.0, true, false},   {"62.5 Hz", 62.5, true, true},
                          {"56.5 Hz", 56.5, true, false}, {"no beam", 60.0, false, false}};
    for (const Case& c : cases) {
        RasterPacing r(c.hertz, c.readable);
        EXPECT_EQ(r.pacer->rasterSync, c.kept) << c.name;
        // Without raster sync there is no measurement to compare.
        if (!c.kept) continue;
        EXPECT_EQ(r.pacer->bottomLine, int32_t(BeamDevice::kLines - BeamDevice::kBlank - 1))
            << c.name;
        const double period = 1.0 / c.hertz;
        // In seconds: at 60 Hz, 600 of 625 lines take 16.0 of the 16.67 ms.
        const double active =
            period * (BeamDevice::kLines - BeamDevice::kBlank) / BeamDevice::kLines;
        EXPECT_NEAR(r.pacer->activeTime, active, period * 0.01) << c.name;
    }
}

// The wait ends as the beam enters the vertical blank, one refresh after the last.
TEST(FPSControler, WithRasterSyncFramesEndAtTheBlank) {
    RasterPacing r(60.0);
    ASSERT_TRUE(r.pacer->rasterSync);
    const uint64_t refresh = kNanosecondsPerSecond / 60;
    // The first frame is measured from here too, so construction must have left off at the start
    // of a blank.
    uint64_t last = r.fake->ns;
    for (int i = 0; i < 3; ++i) {
        r.fake->ns += 4000000;
        r.pacer->Wait();
        // The tolerance of 20 microseconds is four reads of the beam.
        EXPECT_NEAR(double(r.fake->ns - last), double(refresh), 20000.0) << i;
        // Taken before the check below, whose read moves the clock by another 5 microseconds.
        last = r.fake->ns;
        D3DRASTER_STATUS status;
        r.beam->GetRasterStatus(0, &status);
        EXPECT_TRUE(status.InVBlank) << i;
        // The list is not cleared here, so it grows by one sleep a frame.
        EXPECT_EQ(r.pacer->sleeps.size(), size_t(i + 1)) << i;
    }
}

TEST(FPSControler, WhileTheDeviceIsLostRasterSyncPacesByTheTimer) {
    RasterPacing r(60.0);
    ASSERT_TRUE(r.pacer->rasterSync);
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    graphics->deviceLost = true;
    // With the beam unread, nothing but clock readings can move time, and the spin at the end
    // would not finish with a step of 0.
    r.fake->step = 1000;
    r.fake->ns += 2000000;
    const int readsBefore = r.beam->reads;
    r.pacer->Wait();
    // Put back before the checks, because the instance is shared and a failed ASSERT would leave
    // the flag set for later tests.
    graphics->deviceLost = false;
    EXPECT_EQ(r.beam->reads, readsBefore);
    ASSERT_EQ(r.pacer->sleeps.size(), 1u);
    // The same sum as for a timed frame: 16666666 - 2000000 - 1000 - 1000000 is 13665666 ns, or
    // 136656 units.
    EXPECT_NEAR(double(r.pacer->sleeps[0]), (kPeriod - 2000000 - r.fake->step - 1000000) / 100.0,
                1.0);
}

} // namespace
