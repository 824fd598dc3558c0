// Members read from files in the source tree: the scenario texts and the music scores.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assets/Generators.h"
#include "assets/Music.h"

namespace Assets {

Bytes MakeText(const Context& ctx, const char* file) {
    std::filesystem::path path = ctx.sourceDir / "texts" / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return Bytes(text.begin(), text.end());
}

Bytes MakeTrack(const Context& ctx, const char* score, int serial) {
    return MakeMusic((ctx.sourceDir / "music" / score).string(), serial);
}

} // namespace Assets
