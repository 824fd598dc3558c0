// Rendering through the soundfont: the loop joins without a jump, and every track ends at the
// same loudness without clipping.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "assets/Music.h"
#include "assets/Ogg.h"

namespace Assets {
namespace {

// A held pad and a plucked bass ringing over the loop point.
const char* kLoop = R"(
tempo 150
beats 4
part pad  program 90 follow block octave 4 gate 1.0
part bass program 34 follow bass 4 octave 2
section A
  chords: Am | F | C | G
form A
)";

TEST(Music, LoopJoinsItsEndToItsStart) {
    Song song = ParseScore(kLoop);
    std::vector<float> pcm = RenderLoop(song, SoundFontPath());
    const long long frames = static_cast<long long>(pcm.size() / 2);
    EXPECT_NEAR(frames, 16 * 60.0 / 150 * kMusicRate, 32) << "one loop, to the synthesiser's block";
    EXPECT_EQ(frames % 64, 0);
    // Sample steps inside the loop bound what a join without a click may jump.
    double biggest = 0;
    for (std::size_t i = 2; i < pcm.size(); ++i)
        biggest = std::max(biggest, double(std::fabs(pcm[i] - pcm[i - 2])));
    ASSERT_GT(biggest, 0);
    for (int ch = 0; ch < 2; ++ch) {
        double seam = std::fabs(pcm[ch] - pcm[pcm.size() - 2 + ch]);
        EXPECT_LE(seam, biggest) << "channel " << ch;
    }
    // The start is not silent: the tails of the lead-in ring there.
    double start = 0;
    for (int i = 0; i < 200; ++i)
        start += std::fabs(pcm[i]);
    EXPECT_GT(start, 0.01);
}

TEST(Music, RenderingAndEncodingAreReproducible) {
    Song song = ParseScore(kLoop);
    std::vector<float> first = RenderLoop(song, SoundFontPath());
    std::vector<float> second = RenderLoop(song, SoundFontPath());
    ASSERT_TRUE(first == second);
    NormaliseLoudness(first);
    EXPECT_TRUE(EncodeOgg(first, kMusicRate, 7) == EncodeOgg(first, kMusicRate, 7));
}

// A machine without the soundfont learns which package to install.
TEST(Music, MissingSoundFontNamesItsPackage) {
    try {
        RenderLoop(ParseScore(kLoop), "/nonexistent/font.sf3");
        FAIL() << "rendered without a soundfont";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "soundfont missing: /nonexistent/font.sf3 (install "
                               "musescore-general-soundfont-small)");
    }
}

TEST(Music, LoudnessIsLevelledAndPeaksStayBelowFullScale) {
    const float gains[] = {0.02f, 0.5f, 3.0f};
    for (float g : gains) {
        std::vector<float> pcm(20000);
        for (std::size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = g * std::sin(0.05f * i) * (i % 500 == 0 ? 4 : 1);
        NormaliseLoudness(pcm);
        double sum = 0, peak = 0;
        for (float v : pcm) {
            sum += double(v) * v;
            peak = std::max(peak, double(std::fabs(v)));
        }
        EXPECT_NEAR(std::sqrt(sum / pcm.size()), 0.14, 0.01) << "gain " << g;
        EXPECT_LT(peak, 1.0) << "gain " << g;
    }
}

} // namespace
} // namespace Assets
