// DirectSound over SDL audio: buffer rules, the mixer's volume law and conversion, notifications.
#include <dsound.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dsound/dsound_mixer.h"

namespace {

// Grants each control the tests use; a buffer created without the volume flag refuses SetVolume.
const DWORD kFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_CTRLVOLUME |
                     DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
// Not real events: recordSignal only stores them, and the tests only compare them.
const HANDLE kEventA = reinterpret_cast<HANDLE>(0xA0);
const HANDLE kEventB = reinterpret_cast<HANDLE>(0xB0);

// Handles in the order the mixer signalled them. It has no lock, so read or clear it only while no
// mix is running.
std::vector<HANDLE> signalled;
BOOL WINAPI recordSignal(HANDLE event) {
    signalled.push_back(event);
    return TRUE;
}

// Derives the dependent fields, so every format made here agrees with itself: pcm(2, 16, 44100)
// has a block align of 4 and 176400 bytes a second. A refused pcm(3, 16, 44100) is thus refused
// for its channels, not for a wrong block align.
WAVEFORMATEX pcm(WORD channels, WORD bits, DWORD rate) {
    WAVEFORMATEX f = {};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = channels;
    f.nSamplesPerSec = rate;
    f.wBitsPerSample = bits;
    f.nBlockAlign = WORD(channels * bits / 8);
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    return f;
}

// Releases a COM pointer when it goes out of scope.
template <class T> struct Com {
    T* p = nullptr;
    Com() = default;
    Com(const Com&) = delete;
    ~Com() {
        if (p) p->Release();
    }
    T* operator->() const { return p; }
    // For an empty Com only: a pointer already held would be overwritten without its Release.
    T** out() { return &p; }
};

// Mixes by hand: the device is held so its own callback never runs during a test.
class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Held before the device is created, so that from the start only the test's own mixes move
        // a cursor.
        dsound::HoldDevice(true);
        dsound::SetSignalFunction(recordSignal);
        signalled.clear();
        ASSERT_EQ(DirectSoundCreate8(nullptr, device.out(), nullptr), DS_OK);
        ASSERT_EQ(device->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    }
    // The buffers are locals of the test body and already released here, while `device` is a
    // member and is released only after the hold is lifted.
    void TearDown() override {
        dsound::SetSignalFunction(nullptr);
        dsound::HoldDevice(false);
    }

    // Returns the result instead of asserting it, so that tests can also expect refusals. The
    // format is copied because the description takes a non-const pointer.
    HRESULT create(const WAVEFORMATEX& format, DWORD bytes, IDirectSoundBuffer** out,
                   DWORD flags = kFlags) {
        WAVEFORMATEX f = format;
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = &f;
        return device->CreateSoundBuffer(&desc, out, nullptr);
    }
    // Writes from the start of the ring, wherever the cursor is; bytes past `count` keep what they
    // held. A failed ASSERT leaves only this helper, and the calling test goes on.
    void write(IDirectSoundBuffer* buffer, const void* bytes, DWORD count) {
        void* p1;
        DWORD n1;
        ASSERT_EQ(buffer->Lock(0, 0, &p1, &n1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
        ASSERT_GE(n1, count);
        std::memcpy(p1, bytes, count);
        ASSERT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
    }
    void writeSamples(IDirectSoundBuffer* buffer, const std::vector<int16_t>& samples) {
        write(buffer, samples.data(), DWORD(samples.size() * 2));
    }
    // Mixes on the calling thread and moves the cursors of playing buffers, so the next call
    // continues where this one ended. Frame i is out[2 * i] on the left and out[2 * i + 1] on the
    // right.
    static std::vector<int16_t> mix(int frames) {
        std::vector<int16_t> out(size_t(frames) * 2);
        dsound::Mix(out.data(), frames);
        return out;
    }
    static DWORD position(IDirectSoundBuffer* buffer) {
        // An offset no buffer can have, so a failed call is not taken for position 0.
        DWORD play = ~0u;
        buffer->GetCurrentPosition(&play, nullptr);
        return play;
    }

    Com<IDirectSound8> device;
};

TEST_F(DirectSoundTest, CreateSoundBufferChecksSizeAndFormat) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        DWORD bytes;
        HRESULT expected;
    };
    // Two channels of 16 bits need a block align of 4, so 3 contradicts the other fields.
    WAVEFORMATEX lyingAlign = pcm(2, 16, 44100);
    lyingAlign.nBlockAlign = 3;
    WAVEFORMATEX float32 = pcm(2, 16, 44100);
    float32.wFormatTag = 3;
    // Wrong sizes give DSERR_INVALIDPARAM and wrong formats DSERR_BADFORMAT. A size need not be
    // whole frames: 88201 bytes are 22050 frames and one byte over, and are accepted.
    const Case cases[] = {
        {"zero bytes", pcm(2, 16, 44100), 0, DSERR_INVALIDPARAM},
        {"below minimum", pcm(2, 16, 44100), DSBSIZE_MIN - 1, DSERR_INVALIDPARAM},
        {"above maximum", pcm(2, 16, 44100), DSBSIZE_MAX + 1, DSERR_INVALIDPARAM},
        {"maximum", pcm(2, 16, 44100), DSBSIZE_MAX, DS_OK},
        {"not block aligned", pcm(2, 16, 44100), 88201, DS_OK},
        {"8-bit mono", pcm(1, 8, 11025), 11025, DS_OK},
        {"three channels", pcm(3, 16, 44100), 4096, DSERR_BADFORMAT},
        {"24-bit", pcm(2, 24, 44100), 4096, DSERR_BADFORMAT},
        {"rate 0", pcm(2, 16, 0), 4096, DSERR_BADFORMAT},
        {"rate too high", pcm(2, 16, 400000), 4096, DSERR_BADFORMAT},
        {"block align lies", lyingAlign, 4096, DSERR_BADFORMAT},
        {"not PCM", float32, 4096, DSERR_BADFORMAT},
    };
    for (const Case& c : cases) {
        Com<IDirectSoundBuffer> buffer;
        EXPECT_EQ(create(c.format, c.bytes, buffer.out()), c.expected) << c.name;
        // A refused call must leave the pointer null, or Com would release something that was
        // never created.
        EXPECT_EQ(buffer.p != nullptr, c.expected == DS_OK) << c.name;
    }
    Com<IDirectSoundBuffer> buffer;
    EXPECT_EQ(device->CreateSoundBuffer(nullptr, buffer.out(), nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer.p, nullptr);
}

TEST_F(DirectSoundTest, BufferOffersBuffer8AndNotifyOnOneCount) {
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 4096, buffer.out()), DS_OK);
    Com<IDirectSoundBuffer8> buffer8;
    Com<IDirectSoundNotify> notify;
    ASSERT_EQ(
        buffer->QueryInterface(IID_IDirectSoundBuffer8, reinterpret_cast<void**>(buffer8.out())),
        S_OK);
    ASSERT_EQ(
        buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(notify.out())),
        S_OK);
    const IID unknown = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};
    // Starts non-null, so the check below shows that the failed query cleared it.
    void* none = &none;
    EXPECT_EQ(buffer->QueryInterface(unknown, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    // The buffer, its 8 interface and its notify interface share one count.
    EXPECT_EQ(buffer->AddRef(), 4u);
    // The three pointers and the extra AddRef made 4. This Release gives up the reference of
    // `notify`, and the one on `buffer` undoes the AddRef, which leaves 2 for `buffer` and
    // `buffer8`.
    EXPECT_EQ(notify->Release(), 3u);
    // Its reference is already given back, so Com must not release it a second time.
    notify.p = nullptr;
    EXPECT_EQ(buffer->Release(), 2u);
    DSBPOSITIONNOTIFY at = {64, kEventA};
    // The notify interface can be had again after its earlier reference was released, because the
    // object lives on through the other two.
    Com<IDirectSoundNotify> again;
    ASSERT_EQ(
        buffer8->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(again.out())),
        S_OK);
    EXPECT_EQ(again->SetNotificationPositions(1, &at), DS_OK);
}

TEST_F(DirectSoundTest, LockGivesTwoRegionsAcrossTheWrap) {
    const DWORD size = 1000;
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), size, buffer.out()), DS_OK);
    // Start of the ring, against which the regions of the cases below are measured.
    void* base;
    DWORD whole;
    ASSERT_EQ(buffer->Lock(0, 0, &base, &whole, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    ASSERT_EQ(whole, size);
    buffer->Unlock(base, whole, nullptr, 0);
    struct Case {
        const char* name;
        DWORD offset, bytes, flags;
        HRESULT expected;
        DWORD first, n1, n2; // offset of region 1, and both lengths
    };
    // From offset 900, 300 bytes are 100 up to the end and 200 from the start. A request that ends
    // exactly at the end, such as 500 + 500, has no second region. Offsets run from 0 to 999, so
    // 1000 itself is refused rather than wrapped to 0.
    const Case cases[] = {
        {"entire buffer", 0, 0, DSBLOCK_ENTIREBUFFER, DS_OK, 0, size, 0},
        {"second half", 500, 500, 0, DS_OK, 500, 500, 0},
        {"first half", 0, 500, 0, DS_OK, 0, 500, 0},
        {"across the wrap", 900, 300, 0, DS_OK, 900, 100, 200},
        {"whole from the middle", 600, size, 0, DS_OK, 600, 400, 600},
        {"offset at the end", size, 10, 0, DSERR_INVALIDPARAM, 0, 0, 0},
        {"more than the buffer", 0, size + 1, 0, DSERR_INVALIDPARAM, 0, 0, 0},
        {"nothing", 10, 0, 0, DSERR_INVALIDPARAM, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Non-null pointers and lengths of 7 show that a refused Lock clears its outputs instead
        // of leaving them alone.
        void* p1 = &p1;
        void* p2 = &p2;
        DWORD n1 = 7, n2 = 7;
        ASSERT_EQ(buffer->Lock(c.offset, c.bytes, &p1, &n1, &p2, &n2, c.flags), c.expected)
            << c.name;
        if (c.expected != DS_OK) {
            EXPECT_EQ(p1, nullptr) << c.name;
            EXPECT_EQ(n1, 0u) << c.name;
            continue;
        }
        EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(base), ptrdiff_t(c.first))
            << c.name;
        EXPECT_EQ(n1, c.n1) << c.name;
        EXPECT_EQ(n2, c.n2) << c.name;
        // A second region can only begin at the start of the ring; without one the pointer is
        // null.
        EXPECT_EQ(p2, c.n2 ? base : nullptr) << c.name;
        EXPECT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK) << c.name;
    }
}

TEST_F(DirectSoundTest, VolumeAndPanFollowTheDecibelLaw) {
    struct Case {
        LONG volume, pan;
    };
    const Case cases[] = {{0, 0},      {-1505, 0}, {-2000, 0}, {-228, 0},      {-6000, 0},
                          {-10000, 0}, {0, 2000},  {0, -4000}, {-1000, 10000}, {0, -10000}};
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 4000, buffer.out()), DS_OK);
    writeSamples(buffer.p, std::vector<int16_t>(2000, 20000));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Hundredths of a decibel to a linear factor: -2000 is -20 dB, a factor of 0.1, which turns
    // 20000 into 2000. The lowest setting, -10000, counts as silence.
    auto gain = [](LONG hundredths) {
        return hundredths <= -10000 ? 0.0 : std::pow(10.0, hundredths / 2000.0);
    };
    for (const Case& c : cases) {
        std::string name = std::to_string(c.volume) + " pan " + std::to_string(c.pan);
        ASSERT_EQ(buffer->SetVolume(c.volume), DS_OK) << name;
        ASSERT_EQ(buffer->SetPan(c.pan), DS_OK) << name;
        std::vector<int16_t> out = mix(64);
        // Pan only weakens the side it moves away from: 2000 takes the left to 2000 and leaves the
        // right at 20000. Its loss multiplies with that of the volume.
        double left = 20000 * gain(c.volume) * (c.pan > 0 ? gain(-c.pan) : 1);
        double right = 20000 * gain(c.volume) * (c.pan < 0 ? gain(c.pan) : 1);
        EXPECT_NEAR(out[0], left, 1.0) << name;
        EXPECT_NEAR(out[1], right, 1.0) << name;
        // Sample 126 is the left of the last of 64 frames, so a new volume or pan holds from the
        // first frame on, with no ramp.
        EXPECT_EQ(out[126], out[0]) << name;
    }
    // Volume runs from -10000 to 0, so nothing can be amplified; pan runs to 10000 on either side.
    EXPECT_EQ(buffer->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetVolume(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetPan(10001), DSERR_INVALIDPARAM);

    // Without the control flags even a valid volume is refused.
    Com<IDirectSoundBuffer> fixed;
    ASSERT_EQ(create(pcm(2, 16, 44100), 4000, fixed.out(), 0), DS_OK);
    EXPECT_EQ(fixed->SetVolume(-100), DSERR_CONTROLUNAVAIL);
}

TEST_F(DirectSoundTest, BuffersSumAndSaturate) {
    Com<IDirectSoundBuffer> a, b;
    ASSERT_EQ(create(pcm(2, 16, 44100), 400, a.out()), DS_OK);
    ASSERT_EQ(create(pcm(2, 16, 44100), 400, b.out()), DS_OK);
    std::vector<int16_t> loud(200);
    // Left is positive and right negative, so one frame tests both ends of the range.
    for (size_t i = 0; i < loud.size(); i += 2) {
        loud[i] = 30000;
        loud[i + 1] = -30000;
    }
    writeSamples(a.p, loud);
    writeSamples(b.p, std::vector<int16_t>(200, 1000));
    a->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(mix(1)[0], 30000);
    b->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> both = mix(1);
    EXPECT_EQ(both[0], 31000);
    EXPECT_EQ(both[1], -29000);
    // Rewritten while it plays: the next mix must read the new samples.
    writeSamples(b.p, loud);
    both = mix(1);
    // 30000 + 30000 is 60000, which must stop at 32767; cut to 16 bits it would turn into -5536.
    EXPECT_EQ(both[0], 32767);
    EXPECT_EQ(both[1], -32768);
}

TEST_F(DirectSoundTest, FramesStraddlingTheWrapReadThroughIt) {
    // Ten bytes of stereo 16-bit: every third frame is split by the end of the ring.
    Com<IDirectSoundBuffer> buffer;
    // The third frame takes its left sample, 500, from bytes 8 and 9 and its right one, 100, from
    // bytes 0 and 1. The next frame therefore starts at byte 2, and the channels swap values on
    // each round.
    ASSERT_EQ(create(pcm(2, 16, 44100), 10, buffer.out()), DS_OK);
    writeSamples(buffer.p, {100, 200, 300, 400, 500});
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> out = mix(6);
    const std::vector<int16_t> expected = {100, 200, 300, 400, 500, 100,
                                           200, 300, 400, 500, 100, 200};
    EXPECT_EQ(out, expected);
    EXPECT_EQ(position(buffer.p), 4u); // 24 bytes consumed
}

TEST_F(DirectSoundTest, OtherRatesAndWidthsAreConverted) {
    // 22050 Hz mono: each source frame lasts two device frames, the second interpolated.
    Com<IDirectSoundBuffer> ramp;
    ASSERT_EQ(create(pcm(1, 16, 22050), 200, ramp.out()), DS_OK);
    std::vector<int16_t> samples(100);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i * 100);
    writeSamples(ramp.p, samples);
    ramp->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> out = mix(8);
    // Device frame 1 falls halfway between source samples 0 and 100 and becomes 50. Mono goes to
    // both channels, so each value appears twice.
    const std::vector<int16_t> expected = {0,   0,   50,  50,  100, 100, 150, 150,
                                           200, 200, 250, 250, 300, 300, 350, 350};
    EXPECT_EQ(out, expected);
    // Eight device frames use four source frames of 2 bytes; the cursor counts bytes of the
    // buffer's own format.
    EXPECT_EQ(position(ramp.p), 8u);
    // Otherwise the ramp would be added to the levels checked below.
    ramp->Stop();

    Com<IDirectSoundBuffer> narrow;
    ASSERT_EQ(create(pcm(1, 8, 11025), 100, narrow.out()), DS_OK);
    // 8-bit PCM is unsigned with its middle at 0x80, so this is +64, and 16 bits scale it by 256
    // to 16384.
    std::vector<uint8_t> bytes(100, 0x80 + 64);
    write(narrow.p, bytes.data(), DWORD(bytes.size()));
    narrow->Play(0, 0, DSBPLAY_LOOPING);
    out = mix(16);
    EXPECT_EQ(out[0], 64 * 256);
    EXPECT_EQ(out[31], 64 * 256);
    // At a quarter of the device rate, 16 device frames use 4 source frames of one byte each.
    EXPECT_EQ(position(narrow.p), 4u);
}

TEST_F(DirectSoundTest, NotificationsFireAsTheCursorPassesThemAlsoAtTheWrap) {
    // 4000 bytes, half 2000: offsets 64 and half + 64, mixed 1024 bytes at a time.
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 4000, buffer.out()), DS_OK);
    Com<IDirectSoundNotify> notify;
    ASSERT_EQ(
        buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(notify.out())),
        S_OK);
    const DSBPOSITIONNOTIFY at[2] = {{64, kEventA}, {2064, kEventB}};
    ASSERT_EQ(notify->SetNotificationPositions(2, at), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    // Positions can only be set while the buffer is stopped; the refused call must leave the two
    // offsets above in force, as the steps show.
    const DSBPOSITIONNOTIFY late = {100, kEventB};
    EXPECT_EQ(notify->SetNotificationPositions(1, &late), DSERR_INVALIDCALL);

    struct Step {
        DWORD cursor;
        std::vector<HANDLE> events;
    };
    // Each mix moves the cursor by 1024 bytes. From 3072 it reaches 4096, which wraps to 96 and so
    // passes offset 64 again; a plain comparison of old and new cursor would miss that.
    const Step steps[] = {
        {1024, {kEventA}}, {2048, {}},        {3072, {kEventB}}, {96, {kEventA}},
        {1120, {}},        {2144, {kEventB}}, {3168, {}},        {192, {kEventA}},
    };
    for (const Step& s : steps) {
        signalled.clear();
        mix(256);
        EXPECT_EQ(position(buffer.p), s.cursor);
        EXPECT_EQ(signalled, s.events) << "cursor " << s.cursor;
    }

    // Landing exactly on an offset passes it; staying there does not pass it again.
    buffer->Stop();
    ASSERT_EQ(buffer->SetCurrentPosition(2000), DS_OK);
    signalled.clear();
    mix(256);
    EXPECT_TRUE(signalled.empty()) << "stopped buffers neither move nor notify";
    EXPECT_EQ(position(buffer.p), 2000u);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // 16 frames are 64 bytes, from 2000 exactly to 2064.
    mix(16);
    EXPECT_EQ(signalled, std::vector<HANDLE>{kEventB});
    // This mix starts on 2064 and ends at 2068. The list was not cleared, so a single entry means
    // the offset did not fire again.
    mix(1);
    EXPECT_EQ(signalled, std::vector<HANDLE>{kEventB});

    // Stopped first, so that the refusal below is for the offset and not for playing. Valid
    // offsets end at 3999.
    buffer->Stop();
    const DSBPOSITIONNOTIFY outside = {4000, kEventA};
    EXPECT_EQ(notify->SetNotificationPositions(1, &outside), DSERR_INVALIDPARAM);
    EXPECT_EQ(buffer->SetCurrentPosition(4000), DSERR_INVALIDPARAM);
}

// The gate that keeps holdSignal from returning while it is true.
std::atomic<bool> signalHeld{false};
// Tells the test that the mixing thread is inside the signal function.
std::atomic<bool> signalReached{false};
// Records, then holds the mixing thread until the test lets it go.
BOOL WINAPI holdSignal(HANDLE event) {
    signalled.push_back(event);
    signalReached = true;
    while (signalHeld)
        std::this_thread::yield();
    return TRUE;
}

// A Stop during a mix returns only once the mix has signalled what it passed: after Stop the
// caller may close the buffer's events, and a handle reused at once is never signalled for them.
TEST_F(DirectSoundTest, StopWaitsForTheSignalsOfAMixUnderWay) {
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 4000, buffer.out()), DS_OK);
    Com<IDirectSoundNotify> notify;
    ASSERT_EQ(
        buffer->QueryInterface(IID_IDirectSoundNotify, reinterpret_cast<void**>(notify.out())),
        S_OK);
    const DSBPOSITIONNOTIFY at = {64, kEventA};
    ASSERT_EQ(notify->SetNotificationPositions(1, &at), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    dsound::SetSignalFunction(holdSignal);
    // Both flags must be set before the mixing thread starts, or holdSignal could run straight
    // through.
    signalHeld = true;
    signalReached = false;
    std::thread mixing([] { mix(256); });
    // From here on the mix is surely under way, having passed offset 64 and not yet returned from
    // its signal.
    while (!signalReached)
        std::this_thread::yield();
    std::atomic<bool> stopped{false};
    std::thread stopping([&] {
        buffer->Stop();
        stopped = true;
    });
    // Gives a Stop that does not wait the time to return. If the thread starts late, the check
    // below still passes, so a slow machine cannot make it fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(stopped) << "stopped while its notification was still being signalled";
    // Must come before the joins: the mix waits for this flag and Stop waits for the mix, so
    // joining first would never end.
    signalHeld = false;
    mixing.join();
    stopping.join();
    EXPECT_TRUE(stopped);
    // Read only after both threads have ended, since the list has no lock.
    EXPECT_EQ(signalled, std::vector<HANDLE>{kEventA});
    signalled.clear();
    mix(256);
    EXPECT_TRUE(signalled.empty());
}

TEST_F(DirectSoundTest, StopKeepsThePositionAndPlayWithoutLoopingEnds) {
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 400, buffer.out()), DS_OK);
    // 100 frames whose two samples both hold the frame's number counted from 1, so an output value
    // names the frame that was played.
    std::vector<int16_t> samples(200);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(i / 2 + 1);
    writeSamples(buffer.p, samples);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(mix(10)[0], 1);
    buffer->Stop();
    // Mixed while stopped: had the cursor moved here, the next Play would begin at 21 and not at
    // 11.
    mix(10);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(mix(10)[0], 11) << "resumes where it stopped";
    // 20 frames are used, so frames 21 to 100 fill the first 80 of this mix and silence fills the
    // other 20.
    std::vector<int16_t> rest = mix(100);
    EXPECT_EQ(rest[2 * 79], 100);
    EXPECT_EQ(rest[2 * 80], 0) << "a buffer played once stops at its end";
    // Reaching the end also puts the cursor back to the start.
    EXPECT_EQ(position(buffer.p), 0u);
}

TEST_F(DirectSoundTest, TheDeviceMixesByItself) {
    Com<IDirectSoundBuffer> buffer;
    ASSERT_EQ(create(pcm(2, 16, 44100), 44100 * 4, buffer.out()), DS_OK);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // From here the device's own callback mixes. The loop ends on movement or at the deadline, and
    // the check after it tells the two apart.
    dsound::HoldDevice(false);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (position(buffer.p) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(position(buffer.p), 0u);
}

TEST(DirectSoundCreate, RejectsWhatItCannotOffer) {
    // Non-null, so that the check below shows a refused creation clears it.
    IDirectSound8* device = reinterpret_cast<IDirectSound8*>(1);
    EXPECT_EQ(DirectSoundCreate8(&IID_IDirectSound8, &device, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(DirectSoundCreate8(nullptr, nullptr, nullptr), DSERR_INVALIDPARAM);
    ASSERT_EQ(DirectSoundCreate8(nullptr, &device, nullptr), DS_OK);
    EXPECT_EQ(device->SetCooperativeLevel(nullptr, 9), DSERR_INVALIDPARAM);
    // Zero shows that creation gave exactly one reference and that the refused call kept none.
    EXPECT_EQ(device->Release(), 0u);
}

} // namespace
