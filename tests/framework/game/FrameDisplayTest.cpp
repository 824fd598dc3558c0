// The fullscreen mode choice over fake mode lists, and the presentation parameters.
#include <gtest/gtest.h>

#include <vector>

#include "framework/game/Frame.h"

namespace {

using Vesk::Game::Frame;

// Feeds made-up display mode lists to the Frame and checks which mode it picks, then checks the
// presentation parameters it fills in. A fake IDirect3D9 serves each list, and the fixture swaps
// it into the Frame singleton and puts the saved interface back afterwards. ChooseDisplayMode
// reads the list through that fake and leaves its answer in fullscreenMode or noFullscreenMode.
// The parameter tests skip the choice and set fullscreenMode by hand. No test creates a device.
struct Mode {
    UINT w, h, r;
};

// Lists the given modes; indices in `failing` cannot be enumerated.
class FakeDirect3D final : public IDirect3D9 {
public:
    FakeDirect3D(std::vector<Mode> modes, std::vector<UINT> failing)
        : modes(std::move(modes)), failing(std::move(failing)) {}
    virtual ~FakeDirect3D() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --refs;
        // The object deletes itself with its last reference, so it has to be made with new.
        if (left == 0) delete this;
        return left;
    }
    UINT STDMETHODCALLTYPE GetAdapterModeCount(UINT, D3DFORMAT format) override {
        // Modes exist in this one format only; asking for another finds an empty list.
        return format == D3DFMT_X8R8G8B8 ? UINT(modes.size()) : 0;
    }
    HRESULT STDMETHODCALLTYPE EnumAdapterModes(UINT, D3DFORMAT, UINT i,
                                               D3DDISPLAYMODE* out) override {
        // A failing index returns before the output is written, so the caller's structure keeps
        // whatever it held.
        for (UINT f : failing)
            if (f == i) return D3DERR_INVALIDCALL;
        *out = D3DDISPLAYMODE{modes[i].w, modes[i].h, modes[i].r, D3DFMT_X8R8G8B8};
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                           IDirect3DDevice9**) override {
        return D3DERR_NOTAVAILABLE;
    }

private:
    std::vector<Mode> modes;
    std::vector<UINT> failing;
    // Starts at 1, the COM convention for the reference the creator holds.
    ULONG refs = 1;
};

// One row of the table: the list offered, the mode expected from it and the indices whose
// enumeration fails. Rows that leave out the last member get no failures.
struct ModeCase {
    const char* name;
    std::vector<Mode> modes;
    Mode want; // {0, 0, 0}: no mode
    std::vector<UINT> failing = {};
};

// The expected modes assume the 800x600 logical size from SetUp. Rows that repeat the same modes
// in another order show that the order does not matter there: 56, 72 and 85 Hz end on 72, the
// lowest rate above 60, in three orders, while 50 and 56 Hz, both below 60, end on the higher. In
// the failing row index 0 is the exact size at 60 Hz, which would win if it could be read, so
// 1024x768 shows the skip.
const ModeCase kModeCases[] = {
    {"exact size at 60 Hz wins over larger 4:3 modes listed first",
     {{1024, 768, 60}, {1280, 960, 60}, {800, 600, 60}, {640, 480, 60}},
     {800, 600, 60}},
    {"same shape at 60 Hz beats the exact size at another rate",
     {{1024, 768, 60}, {800, 600, 75}},
     {1024, 768, 60}},
    {"smallest same-shape mode at 60 Hz", {{1600, 1200, 60}, {1024, 768, 60}}, {1024, 768, 60}},
    {"same shape at 56, 72, 85 Hz ends on 72",
     {{800, 600, 56}, {800, 600, 72}, {800, 600, 85}},
     {800, 600, 72}},
    {"same shape at 85, 72, 56 Hz ends on 72",
     {{800, 600, 85}, {800, 600, 72}, {800, 600, 56}},
     {800, 600, 72}},
    {"same shape at 56, 85, 72 Hz ends on 72",
     {{800, 600, 56}, {800, 600, 85}, {800, 600, 72}},
     {800, 600, 72}},
    {"same shape below 60 Hz only: the highest", {{800, 600, 50}, {800, 600, 56}}, {800, 600, 56}},
    {"same shape: the smaller width beats a better rate",
     {{1024, 768, 72}, {800, 600, 85}},
     {800, 600, 85}},
    {"widescreen at 60 Hz: the smallest height above 600",
     {{1920, 1080, 60}, {1280, 720, 60}, {1366, 768, 60}},
     {1280, 720, 60}},
    {"widescreen at another rate: the smallest height above 600",
     {{1920, 1080, 75}, {1280, 720, 75}},
     {1280, 720, 75}},
    {"a larger mode at 60 Hz beats one at another rate",
     {{1280, 720, 75}, {1920, 1080, 60}},
     {1920, 1080, 60}},
    {"widescreen heights all at most 600: the largest height",
     {{960, 540, 60}, {1024, 576, 60}, {854, 480, 60}},
     {1024, 576, 60}},
    {"a narrower 4:3 mode is not of the same-shape kinds", {{640, 480, 60}}, {640, 480, 60}},
    {"not larger, equal heights: the rate rule on the new mode's rate",
     {{1024, 576, 85}, {1024, 576, 72}, {1024, 576, 56}},
     {1024, 576, 72}},
    {"a mode that cannot be enumerated is skipped",
     {{800, 600, 60}, {1024, 768, 60}},
     {1024, 768, 60},
     {0}},
    {"no mode at all", {}, {0, 0, 0}},
};

// Works on the shared Frame singleton, so what a test changes there outlives it unless it is put
// back.
class FrameDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        saved = frame->direct3D;
        frame->logicalWidth = 800;
        frame->logicalHeight = 600;
    }
    void TearDown() override {
        // Replaces the fake with the interface held before the test, so later code does not see
        // the made-up modes.
        frame->direct3D = saved;
        frame->windowed = true;
    }
    void use(const ModeCase& c) {
        // Clears the previous answer, so a mode left by the case before cannot pass for a new one.
        // The lists are copied into the fake, which is why a temporary case may be passed.
        frame->fullscreenMode = D3DDISPLAYMODE{};
        frame->direct3D = Vesk::MakeComPtr<IDirect3D9>(new FakeDirect3D(c.modes, c.failing));
    }

    Frame* frame = Frame::GetInstance();
    Vesk::Ptr<IDirect3D9> saved;
};

TEST_F(FrameDisplay, ChoosesTheModeOfEachList) {
    for (const ModeCase& c : kModeCases) {
        use(c);
        // An empty list is expected to raise this flag, so it is lowered before each case to keep
        // one result out of the next.
        frame->noFullscreenMode = false;
        frame->ChooseDisplayMode();
        const D3DDISPLAYMODE& m = frame->fullscreenMode;
        // With no mode wanted only the flag counts, and the mode fields are not compared.
        if (c.want.w == 0) {
            EXPECT_TRUE(frame->noFullscreenMode) << c.name;
            continue;
        }
        EXPECT_FALSE(frame->noFullscreenMode) << c.name;
        EXPECT_EQ(m.Width, c.want.w) << c.name;
        EXPECT_EQ(m.Height, c.want.h) << c.name;
        EXPECT_EQ(m.RefreshRate, c.want.r) << c.name;
        EXPECT_EQ(m.Format, D3DFMT_X8R8G8B8) << c.name;
    }
}

// Rates on both sides of 60 Hz among equal limiting sides: the order decides.
TEST_F(FrameDisplay, LargerModesAtMixedRatesDependOnOrder) {
    // At 56 and 75 Hz, one below 60 and one above, the mode listed first stays, so swapping the
    // two swaps the answer. At 85 and 72 Hz, both above, the lower one replaces the first. The
    // wanted mode in these cases is empty and unused.
    use({"", {{1280, 720, 56}, {1280, 720, 75}}, {}});
    frame->ChooseDisplayMode();
    EXPECT_EQ(frame->fullscreenMode.RefreshRate, 56u);
    use({"", {{1280, 720, 75}, {1280, 720, 56}}, {}});
    frame->ChooseDisplayMode();
    EXPECT_EQ(frame->fullscreenMode.RefreshRate, 75u);
    use({"", {{1280, 720, 85}, {1280, 720, 72}}, {}});
    frame->ChooseDisplayMode();
    EXPECT_EQ(frame->fullscreenMode.RefreshRate, 72u);
}

TEST_F(FrameDisplay, PresentationParametersWindowed) {
    frame->windowed = true;
    // A fullscreen mode of another size is set on purpose: the 800x600 back buffer expected below
    // shows that windowed mode takes the logical size instead.
    frame->fullscreenMode = D3DDISPLAYMODE{1024, 768, 60, D3DFMT_X8R8G8B8};
    D3DPRESENT_PARAMETERS* p = frame->GetPresentParameters();
    // Both calls return the same address, so a caller holding the pointer sees the values of the
    // latest call.
    EXPECT_EQ(p, frame->GetPresentParameters());
    EXPECT_EQ(p->BackBufferWidth, 800u);
    EXPECT_EQ(p->BackBufferHeight, 600u);
    EXPECT_EQ(p->BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p->BackBufferCount, 1u);
    EXPECT_EQ(p->SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(p->hDeviceWindow, frame->window);
    EXPECT_TRUE(p->Windowed);
    EXPECT_TRUE(p->EnableAutoDepthStencil);
    EXPECT_EQ(p->AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(p->FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(p->PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE));
}

TEST_F(FrameDisplay, PresentationParametersFullscreen) {
    // Only 60 Hz together with vertical sync waits for the retrace; 75 Hz presents immediately
    // even with the sync asked for.
    struct Case {
        UINT rate;
        bool vsync;
        UINT interval;
    } cases[] = {{60, true, D3DPRESENT_INTERVAL_DEFAULT},
                 {60, false, D3DPRESENT_INTERVAL_IMMEDIATE},
                 {75, true, D3DPRESENT_INTERVAL_IMMEDIATE}};
    for (const Case& c : cases) {
        frame->windowed = false;
        frame->waitForVerticalSync = c.vsync;
        frame->fullscreenMode = D3DDISPLAYMODE{1024, 768, c.rate, D3DFMT_X8R8G8B8};
        D3DPRESENT_PARAMETERS* p = frame->GetPresentParameters();
        EXPECT_EQ(p->BackBufferWidth, 1024u) << c.rate;
        EXPECT_EQ(p->BackBufferHeight, 768u) << c.rate;
        EXPECT_FALSE(p->Windowed) << c.rate;
        EXPECT_EQ(p->FullScreen_RefreshRateInHz, c.rate);
        EXPECT_EQ(p->PresentationInterval, c.interval) << c.rate << " " << c.vsync;
    }
    // TearDown does not restore this setting, so it is put back here.
    frame->waitForVerticalSync = true;
}

} // namespace
