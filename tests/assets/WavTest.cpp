// WAV output: the canonical 44-byte header and 16-bit samples, clipped at full scale.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/Wav.h"

namespace Assets {
namespace {

TEST(Wav, HeaderIsCanonicalAndSamplesAreClipped) {
    Bytes w = EncodeWav({0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f});
    ASSERT_EQ(w.size(), 44u + 12u);
    EXPECT_EQ(std::memcmp(w.data(), "RIFF", 4), 0);
    EXPECT_EQ(GetU32(&w[4]), w.size() - 8);
    EXPECT_EQ(std::memcmp(&w[8], "WAVEfmt ", 8), 0);
    EXPECT_EQ(GetU32(&w[16]), 16u);
    EXPECT_EQ(w[20] | w[21] << 8, 1); // PCM
    EXPECT_EQ(w[22] | w[23] << 8, 1); // mono
    EXPECT_EQ(GetU32(&w[24]), 44100u);
    EXPECT_EQ(GetU32(&w[28]), 88200u); // bytes a second
    EXPECT_EQ(w[32] | w[33] << 8, 2);  // block align
    EXPECT_EQ(w[34] | w[35] << 8, 16); // bits
    EXPECT_EQ(std::memcmp(&w[36], "data", 4), 0);
    EXPECT_EQ(GetU32(&w[40]), 12u);
    auto sample = [&](int i) {
        return static_cast<std::int16_t>(w[44 + 2 * i] | w[45 + 2 * i] << 8);
    };
    const int expected[] = {0, 32767, -32767, 32767, -32767, 16384};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(sample(i), expected[i]) << "sample " << i;
}

} // namespace
} // namespace Assets
