/*
 * Runs the sound mixer by hand, one chunk at a time, in step with the play threads. While a
 * HandMixer lives, the device is held and notifications go through signalAndRecord, which notes
 * each event in a list shared under a mutex. Pump mixes a chunk, takes that list, waits for each
 * noted event to be reset and then queries the given threads, so their refills are done before the
 * next chunk. The remaining helpers build PCM data and decoders and count the threads of the
 * process.
 */
#include "PlayThreadTestSupport.h"

#include <dsound.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SoundFixtures.h"
#include "dsound/dsound_mixer.h"
#include "framework/game/sound/WaveDecoder.h"

namespace soundtest {
namespace {

std::mutex signalledLock;
std::vector<HANDLE> signalled;

BOOL WINAPI signalAndRecord(HANDLE event) {
    {
        std::lock_guard<std::mutex> hold(signalledLock);
        signalled.push_back(event);
    }
    return SetEvent(event);
}

// The play thread resets its event on waking, before it refills.
void waitUntilReset(HANDLE event) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The zero timeout makes this a poll. It relies on manual-reset events: a successful wait on
    // an auto-reset event would clear it and take the wake-up from the play thread.
    while (WaitForSingleObject(event, 0) == WAIT_OBJECT_0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "a play thread never took its notification";
            return;
        }
        std::this_thread::yield();
    }
}

// Appends the low byte first, as WAVE data is little-endian: -2 is 0xFFFE and gives FE, FF.
void putSample(std::vector<uint8_t>& out, int16_t v) {
    out.push_back(uint8_t(uint16_t(v)));
    out.push_back(uint8_t(uint16_t(v) >> 8));
}

} // namespace

std::vector<uint8_t> ConstantPcm(int frames, int16_t value) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames * 2; ++i)
        putSample(out, value);
    return out;
}

std::vector<uint8_t> RampPcm(int frames, int firstFrame) {
    std::vector<uint8_t> out;
    for (int i = 0; i < frames; ++i) {
        // The wrap keeps values from 0 to 32767, so frame 32768 reads as 0 again and a position is
        // unique only within 32768 frames.
        int16_t v = int16_t((firstFrame + i) % 32768);
        putSample(out, v);
        putSample(out, v);
    }
    return out;
}

Vesk::Ptr<Vesk::Game::SoundDecoder, 1> WaveOf(const std::vector<uint8_t>& pcm, uint32_t loopMs) {
    return Vesk::MakePtr<Vesk::Game::WaveDecoder, 1>(MakeStream(MakeWave({}, pcm)), loopMs);
}

Vesk::Ptr<IDirectSound8, 1> MakeDevice() {
    IDirectSound8* device = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &device, nullptr))) return {};
    return Vesk::MakeComPtr<IDirectSound8, 1>(device);
}

HandMixer::HandMixer() {
    dsound::HoldDevice(true);
    dsound::SetSignalFunction(signalAndRecord);
}

HandMixer::~HandMixer() {
    dsound::SetSignalFunction(nullptr);
    dsound::HoldDevice(false);
}

std::vector<int16_t> HandMixer::Pump(int chunks, std::initializer_list<PlayThread*> threads) {
    return Pump(chunks, std::vector<PlayThread*>(threads));
}

std::vector<int16_t> HandMixer::Pump(int chunks, const std::vector<PlayThread*>& threads) {
    std::vector<int16_t> out;
    std::vector<int16_t> chunk(kChunkFrames * 2);
    // Whatever the test posted has run before the first chunk.
    for (PlayThread* thread : threads)
        thread->GetState();
    for (int i = 0; i < chunks; ++i) {
        dsound::Mix(chunk.data(), kChunkFrames);
        out.insert(out.end(), chunk.begin(), chunk.end());
        std::vector<HANDLE> woken;
        {
            std::lock_guard<std::mutex> hold(signalledLock);
            // The swap empties the shared list for the next chunk, and waiting on the copy keeps
            // the lock free for signalAndRecord.
            woken.swap(signalled);
        }
        // A reset event shows only that its thread woke; the state query after this covers the
        // refill itself.
        for (HANDLE event : woken)
            waitUntilReset(event);
        for (PlayThread* thread : threads)
            thread->GetState();
    }
    return out;
}

std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < stereo.size(); i += 2)
        out.push_back(stereo[i]);
    return out;
}

int CountThreads() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

int WaitForThreadCount(int n) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int count = CountThreads();
    // Waits only for a fall: a count already below n is returned at once, so callers compare the
    // result for equality.
    while (count > n && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = CountThreads();
    }
    return count;
}

} // namespace soundtest
