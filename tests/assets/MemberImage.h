// The generated image members read back from the build's member folder as straight RGBA, for
// the tests that look at their pixels.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Assets {

struct Image {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * w + x) * 4]; }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    int ink(int x, int y, int rw, int rh) const {
        int top = 0;
        for (int j = y; j < y + rh; ++j) {
            for (int i = x; i < x + rw; ++i)
                top = std::max(top, alpha(i, j));
        }
        return top;
    }
    // Largest alpha on the outermost ring of pixels of a rectangle.
    int border(int x, int y, int rw, int rh) const {
        return std::max({ink(x, y, rw, 1), ink(x, y + rh - 1, rw, 1), ink(x, y, 1, rh),
                         ink(x + rw - 1, y, 1, rh)});
    }
};

// The file the generator wrote for the member of that index.
std::filesystem::path MemberFile(int index);

// The member of that index; a test failure and an empty image when it cannot be read.
Image Load(int index);

} // namespace Assets
