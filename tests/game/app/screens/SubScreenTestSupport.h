// Helpers of the title's sub-screen tests: the screen under test on the Frame over a parent that
// counts the calls it gets when a child starts to leave, driven one frame of held keys at a time;
// pad buttons held from a list, panels drawn and read back from the device, and text images read
// back from the sheet cells they cut.
#pragma once

#include <platform_test.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/game/app/ScreenTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/image/DivImage.h"
#include "framework/game/image/PluralImage.h"
#include "game/app/screens/BackEffectPanel.h"
#include "game/app/screens/NameEntryPanel.h"

namespace ScreenTesting {

struct Rect {
    int x, y, w, h;
};

// The panel drawn alone over black on the device, and the rectangle read back (RGB only). Every
// Draw2D leaves blend 1 and opaque white.
inline std::vector<uint32_t> DrawAndRead(Vesk::Game::Panel* panel, Rect r) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    IDirect3DDevice9* device = graphics->GetDevice().Get();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Vesk::Game::Graphics2D* g = graphics->CreateGraphics2D();
    panel->Draw2D(g);
    EXPECT_EQ(g->blend, Vesk::Game::kBlendAlpha);
    EXPECT_EQ(g->colour, 0xFFFFFFFFu);
    delete g;
    std::vector<uint32_t> pixels = PlatformTest::ReadBackBuffer(device, r.x, r.y, r.w, r.h);
    for (uint32_t& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

inline bool AnyLit(const std::vector<uint32_t>& pixels) {
    return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p != 0; });
}

// One frame of pad buttons held: what was held the frame before becomes the previous state.
inline void HoldButtons(const std::vector<int>& buttons) {
    Vesk::Game::Joystick* j = Vesk::Game::Joystick::GetInstance();
    std::memcpy(j->previous, j->current, sizeof j->current);
    std::memset(j->current, 0, sizeof j->current);
    for (int b : buttons)
        j->current[b] = 0x80;
}

class RecordingParent : public Qor::BackEffectPanel {
public:
    void Update() override {}
    void Draw2D(Vesk::Game::Graphics2D*) override {}
    void OnBack() override { ++backs; }
    int backs = 0;
};

// Runs a screen's frames of sliding in; it reads input from the next update on.
inline void SlideIn(Vesk::Game::Panel* panel) {
    for (int i = 0; i < Qor::ScreenFade::kFrames; ++i)
        panel->Update();
}

// The harness of a sub-screen's tests: input released and the sound log cleared around each test,
// the screen opened over the recording parent and fed one frame of held keys at a time.
template <class Screen> class SubScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseInput();
        Sounds().clear();
    }
    void TearDown() override { ReleaseInput(); }

    void slideIn() {
        SlideIn(panel.Get());
        ASSERT_TRUE(panel->fade.Active());
    }
    void open() {
        panel = Vesk::MakePtr<Screen>(&parent);
        slideIn();
    }
    // One frame with these keys held (newly pressed unless held the frame before).
    void frame(const std::vector<int>& keys) {
        HoldKeys(keys);
        panel->Update();
    }

    RecordingParent parent;
    Vesk::Ptr<Screen> panel;
};

// The character a name-entry sheet cell shows: grid cells of either set and the score comma;
// '?' for anything else. The blank cell is the highlighted space.
inline wchar_t CellChar(const Vesk::Game::DivImage& cell) {
    if (cell.x == 564 && cell.y == 209 && cell.width == 10) return L',';
    if (cell.width != 26 || cell.height != 32 || cell.x < 5 || (cell.y - 11) % 33 != 0) return '?';
    const uint32_t x = cell.x >= 379 ? cell.x - 379 : cell.x - 5;
    const uint32_t column = x / 26, row = (cell.y - 11) / 33;
    if (x % 26 != 0 || column > 12 || row > 7) return L'?';
    return Qor::NameEntryPanel::GridChar(int(column), int(row));
}

// Reads a text or score image back; "(empty)" for an empty handle, "*" before a cell of the
// normal (not highlighted) set.
inline std::wstring ReadText(const Vesk::Ptr<Vesk::Game::Image>& image) {
    if (!image) return L"(empty)";
    auto* text = dynamic_cast<Vesk::Game::PluralImage*>(image.Get());
    if (!text) return L"(not a text)";
    std::wstring s;
    for (const Vesk::Game::PluralImageInfo& m : text->members) {
        auto* cell = dynamic_cast<Vesk::Game::DivImage*>(m.image.Get());
        if (!cell) return L"(not a cell)";
        if (cell->x < 379) s += L'*';
        s += CellChar(*cell);
    }
    return s;
}

} // namespace ScreenTesting
