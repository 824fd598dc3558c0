// The real audio device's output recorded through SDL's disk driver and read back, and the check
// of a constant effect heard over constant music in such a recording.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace DiskAudio {

// Points SDL's disk driver at a scratch file of 16-bit stereo frames, removed at the end; make it
// before the device opens.
class Recording {
public:
    explicit Recording(const std::string& name)
        : file(std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(getpid()) + ".raw")) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~Recording() {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Frames the driver has written so far.
    size_t Frames() const {
        std::error_code error;
        uintmax_t bytes = std::filesystem::file_size(file, error);
        return error ? 0 : size_t(bytes / 4);
    }
    // False when the driver has not written that many frames within a generous limit.
    bool WaitForFrames(size_t frames) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (Frames() < frames) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The left channel of everything written so far.
    std::vector<int16_t> Left() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<int16_t> out;
        int16_t pair[2];
        while (in.read(reinterpret_cast<char*>(pair), sizeof pair))
            out.push_back(pair[0]);
        return out;
    }

    const std::filesystem::path file;
};

// Frame indices in a recording: where the music starts, and the effect's first and past-the-end
// frames over it.
struct EffectSpan {
    size_t firstMusic = 0, firstEffect = 0, effectEnd = 0;
};

// Silence, then music alone at `musicLevel`, then `effect` added on top for exactly `frames`
// frames, then the music alone again. Fatal failures when a part is missing.
inline void ExpectEffectOverMusic(const std::vector<int16_t>& out, int musicLevel, int effect,
                                  size_t frames, EffectSpan* span) {
    size_t& firstMusic = span->firstMusic;
    firstMusic = 0;
    while (firstMusic < out.size() && out[firstMusic] == 0)
        ++firstMusic;
    ASSERT_LT(firstMusic, out.size());
    EXPECT_NEAR(out[firstMusic], musicLevel, 1);
    size_t& firstEffect = span->firstEffect;
    firstEffect = firstMusic;
    while (firstEffect < out.size() && out[firstEffect] < musicLevel + effect / 2)
        ++firstEffect;
    ASSERT_LT(firstEffect, out.size());
    size_t& effectEnd = span->effectEnd;
    effectEnd = firstEffect;
    while (effectEnd < out.size() && out[effectEnd] > musicLevel + effect / 2) {
        EXPECT_NEAR(out[effectEnd], musicLevel + effect, 1) << "frame " << effectEnd;
        ++effectEnd;
    }
    EXPECT_EQ(effectEnd - firstEffect, frames) << "the effect plays once, whole";
    ASSERT_LT(effectEnd, out.size());
    EXPECT_NEAR(out[effectEnd], musicLevel, 1) << "the music goes on alone";
}

} // namespace DiskAudio
