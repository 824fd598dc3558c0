// The device's drawing shortcuts leave the picture as it is: the densest frames of the play
// screen and the title, as the window would show them, drawn once as the state reads and once
// with the shortcuts, at most 2 apart in any channel of any pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "framework/game/Frame.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "game/app/screens/TitlePanel.h"
#include "platform_test.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneRunner.h"

namespace {

constexpr int kMostApart = 2;

IDirect3DDevice9* device() {
    return Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
}

struct Picture {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};

Picture drawn(bool plain, const std::function<void()>& draw) {
    PlatformTest::PlainDraws(device(), plain);
    draw();
    Picture p;
    p.pixels = PlatformTest::ReadWindow(device(), &p.width, &p.height);
    PlatformTest::PlainDraws(device(), false);
    return p;
}

// The largest channel difference and how many pixels differ at all.
void expectAlike(const char* name, const std::function<void()>& draw) {
    const Picture before = drawn(true, draw);
    const Picture after = drawn(false, draw);
    ASSERT_FALSE(before.pixels.empty()) << name;
    ASSERT_EQ(before.pixels.size(), after.pixels.size()) << name;
    int most = 0;
    size_t differing = 0, worst = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
        int apart = 0;
        for (int shift = 0; shift < 24; shift += 8)
            apart = std::max(apart, std::abs(int(before.pixels[i] >> shift & 0xFF) -
                                             int(after.pixels[i] >> shift & 0xFF)));
        if (apart) ++differing;
        if (apart > most) most = apart, worst = i;
    }
    EXPECT_LE(most, kMostApart) << name << ": " << differing << " pixels differ, the most at ("
                                << worst % size_t(before.width) << ", "
                                << worst / size_t(before.width) << ")";
}

TEST(FramePictureTest, DensestScenesAsBefore) {
    struct Case {
        const char* scene;
        int32_t step;
    } cases[] = {
        {"Boss3_10", 900}, {"Boss3_6", 900}, {"Boss3_8", 900}, {"Stage3", 900}, {"Stage2_2", 900}};
    for (const Case& c : cases) {
        SceneTesting::SceneRunner runner(c.scene, SceneTesting::RunOptions{.difficulty = 2});
        ASSERT_TRUE(runner.RunTo(c.step)) << c.scene;
        expectAlike(c.scene, [&] { runner.DrawFrame(); });
    }
}

TEST(FramePictureTest, TitleAsBefore) {
    Vesk::Game::Frame* frame = Vesk::Game::Frame::GetInstance();
    frame->panels.clear();
    Vesk::Ptr<Qor::TitlePanel> title = Vesk::MakePtr<Qor::TitlePanel>(false);
    frame->AddPanel(title);
    // The lights at their usual number, the menu faded in.
    for (int i = 0; i < 300; ++i)
        title->Update();
    expectAlike("title", [&] {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        std::unique_ptr<Vesk::Game::Graphics2D> g2(
            Vesk::Game::Graphics::GetInstance()->CreateGraphics2D());
        title->Draw2D(g2.get());
    });
    frame->panels.clear();
}

} // namespace
