/*
 * Turns a member index into a path under the build's output folder and decodes the PNG there with
 * libpng's simplified API, reporting trouble as a non-fatal GoogleTest failure so that the calling
 * test goes on.
 */
#include "tests/assets/MemberImage.h"

#include <png.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/ArchiveFormat.h"

namespace Assets {

std::filesystem::path MemberFile(int index) {
    std::string_view n = MemberNames()[index];
    // Going through std::u8string makes the path read the name as UTF-8, whatever the platform's
    // narrow encoding.
    return std::filesystem::path(KARVELLE_ASSETS_OUT) /
           std::filesystem::path(std::u8string(n.begin(), n.end()));
}

Image Load(int index) {
    std::string_view n = MemberNames()[index];
    std::ifstream in(MemberFile(index), std::ios::binary);
    // A missing file leaves this empty, and libpng then refuses the zero size below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image img;
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&pi, bytes.data(), bytes.size())) {
        ADD_FAILURE() << n << ": " << pi.message;
        return img;
    }
    pi.format = PNG_FORMAT_RGBA;
    img.rgba.resize(PNG_IMAGE_SIZE(pi));
    if (!png_image_finish_read(&pi, nullptr, img.rgba.data(), 0, nullptr)) {
        ADD_FAILURE() << n << ": " << pi.message;
        return img;
    }
    img.w = static_cast<int>(pi.width);
    img.h = static_cast<int>(pi.height);
    return img;
}

} // namespace Assets
