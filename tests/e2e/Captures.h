// Pictures of a whole-program test kept for people to look at: <build>/captures/<test>-<name>.png
// (KARVELLE_CAPTURES names the folder).
#pragma once

#include "e2e/GameRun.h"
#include "platform/PngFixture.h"

namespace E2e {

inline void SaveCapture(const Picture& p, const std::string& name) {
    if (!p) return;
    std::vector<uint32_t> pixels;
    for (uint32_t c : p.pixels)
        pixels.push_back(c | 0xFF000000u);
    fs::path folder = KARVELLE_CAPTURES;
    fs::create_directories(folder);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::vector<unsigned char> png =
        PngFixture::Encode(pixels, uint32_t(p.width), uint32_t(p.height), PNG_FORMAT_BGR);
    writeText(folder / (test + "-" + name + ".png"), std::string(png.begin(), png.end()));
}

} // namespace E2e
