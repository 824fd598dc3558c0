// The files the generator reads from the system by path, each with the Debian package that ships
// it: the generator names that package when a file is missing, and a check in `make test`
// (tools/check-system-files) holds each path to its package and the package to tools/install-deps.
#pragma once

#include <stdexcept>
#include <string>

namespace Assets {

struct SystemFile {
    const char* path;
    const char* package;
};

namespace SystemFiles {
inline constexpr SystemFile kSans{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "fonts-dejavu-core"};
inline constexpr SystemFile kSansBold{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      "fonts-dejavu-core"};
inline constexpr SystemFile kCondensed{"/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
                                       "fonts-dejavu-extra"};
inline constexpr SystemFile kCondensedBold{
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "fonts-dejavu-extra"};
inline constexpr SystemFile kSerif{"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                                   "fonts-dejavu-core"};
inline constexpr SystemFile kSerifBold{"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf",
                                       "fonts-dejavu-core"};
inline constexpr SystemFile kMono{"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                                  "fonts-dejavu-core"};
inline constexpr SystemFile kMonoBold{"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                                      "fonts-dejavu-core"};
// The General MIDI soundfont.
inline constexpr SystemFile kSoundFont{"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3",
                                       "musescore-general-soundfont-small"};
} // namespace SystemFiles

// "<what> missing: <path> (install <package>)", for a file that could not be opened.
inline std::runtime_error MissingSystemFile(const char* what, const SystemFile& file) {
    return std::runtime_error(std::string(what) + " missing: " + file.path + " (install " +
                              file.package + ")");
}

} // namespace Assets
