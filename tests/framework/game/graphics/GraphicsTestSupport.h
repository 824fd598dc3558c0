// Drawing one frame outside the main loop, reading it back, and PNG files made for the tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/game/FrameTestSupport.h"
#include "framework/game/graphics/Graphics.h"
#include "framework/game/graphics/Graphics2D.h"
#include "framework/game/graphics/Graphics3D.h"
#include "platform/PngFixture.h"
#include "platform_test.h"

namespace GraphicsTesting {

// One Frame for the whole program, initialised before the first test.
inline const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new FrameTesting::FrameEnvironment());

inline IDirect3DDevice9* Device() {
    return Vesk::Game::Graphics::GetInstance()->GetDevice().Get();
}

// Clears to `background`, hands a fresh 2D context to `draw`, then ends the frame's scene.
template <class F> void DrawFrame(F&& draw, D3DCOLOR background = 0xFF000000) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    Vesk::Game::Graphics2D* g = graphics->CreateGraphics2D();
    draw(g);
    delete g;
}

// As DrawFrame, with a 3D context for `draw`.
template <class F> void DrawFrame3D(F&& draw, D3DCOLOR background = 0xFF000000) {
    Vesk::Game::Graphics* graphics = Vesk::Game::Graphics::GetInstance();
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    Vesk::Game::Graphics3D* g = graphics->CreateGraphics3D();
    draw(g);
    delete g;
}

inline std::vector<uint32_t> Read(int x, int y, int w, int h) {
    return PlatformTest::ReadBackBuffer(Device(), x, y, w, h);
}

inline uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> p = Read(x, y, 1, 1);
    return p.empty() ? 0xDEADBEEF : p[0] & 0xFFFFFF;
}

// A folder for the test's files, removed with its files when the object goes.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/karvelle-images-XXXXXX";
        path = mkdtemp(pattern) ? pattern : "";
    }
    ~TempFolder() {
        for (const std::string& f : files)
            std::remove(f.c_str());
        if (!path.empty()) std::remove(path.c_str());
    }
    // Writes the bytes and returns the file's path as an image name.
    std::wstring Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        std::string file = path + "/" + name;
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        files.push_back(file);
        return std::wstring(file.begin(), file.end());
    }
    std::wstring Png(const std::string& name, const std::vector<uint32_t>& pixels, uint32_t w,
                     uint32_t h) {
        return Write(name, PngFixture::Encode(pixels, w, h));
    }

private:
    std::string path;
    std::vector<std::string> files;
};

} // namespace GraphicsTesting
