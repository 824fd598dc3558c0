#include "assets/Music.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "assets/Ogg.h"
#include "assets/SystemFiles.h"

namespace Assets {
namespace {

// RMS all tracks are brought to (about -17 dBFS), and where the soft limiter starts.
constexpr double kTargetRms = 0.14;
constexpr double kKnee = 0.85;

struct MidiEvent {
    long long sample;
    int order; // note-offs before note-ons at the same sample
    int channel, key, velocity;
};

struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};
struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};

// FluidSynth starts notes on its 64-sample block boundaries. The loop and the lead-in are whole
// blocks, so a note lands on the same spot of the grid in the lead-in and in the loop and its
// tail over the loop point matches the end exactly.
constexpr long long kBlock = 64;

long long RoundToBlocks(double samples) {
    return std::max(1LL, std::llround(samples / kBlock)) * kBlock;
}

struct Timeline {
    long long loop; // samples of one loop
    double samplesPerBeat;
    long long at(double beat) const { return std::llround(beat * samplesPerBeat); }
};

Timeline TimelineOf(const Song& song) {
    long long loop = RoundToBlocks(song.lengthBeats * 60.0 / song.tempo * kMusicRate);
    return {loop, loop / song.lengthBeats};
}

// The lead-in only needs the notes that can still sound at the loop end: those starting within
// the longest note plus this much release and reverb before it.
constexpr double kTailSeconds = 4.0;

// The reverb's modulated delays and the chorus run on absolute time, so even a faithful second
// pass does not join the first sample-exactly. The render runs on this far into the next pass,
// and that run-on is crossfaded into the loop's start: the end then flows into the start.
constexpr long long kRunOn = 4096;

// Events of a lead-in (the end of one loop), one whole loop and the run-on (the start of the
// next); samples are counted from the start of the lead-in, whose length is *preRoll.
std::vector<MidiEvent> Schedule(const Song& song, const Timeline& time, long long* preRoll) {
    const long long loop = time.loop;
    double longest = 0;
    for (const Note& n : song.notes)
        longest = std::max(longest, n.length);
    const long long pre =
        std::min(loop, RoundToBlocks(time.at(longest) + kTailSeconds * kMusicRate));
    *preRoll = pre;
    std::vector<MidiEvent> ev;
    ev.reserve(song.notes.size() * 4);
    for (int pass = 0; pass < 3; ++pass) {
        long long shift = pre + (pass - 1) * loop;
        for (const Note& n : song.notes) {
            long long on = time.at(n.beat);
            long long off = time.at(n.beat + n.length);
            if (pass == 0 && on < loop - pre) continue;
            if (pass == 2 && on >= kRunOn) continue;
            ev.push_back({.sample = on + shift,
                          .order = 1,
                          .channel = n.channel,
                          .key = n.key,
                          .velocity = n.velocity});
            ev.push_back({.sample = std::max(off, on + 1) + shift,
                          .order = 0,
                          .channel = n.channel,
                          .key = n.key,
                          .velocity = 0});
        }
    }
    std::stable_sort(ev.begin(), ev.end(), [](const MidiEvent& a, const MidiEvent& b) {
        return a.sample != b.sample ? a.sample < b.sample : a.order < b.order;
    });
    return ev;
}

std::unique_ptr<fluid_settings_t, SettingsDeleter> MakeSettings(const Song& song) {
    std::unique_ptr<fluid_settings_t, SettingsDeleter> s(new_fluid_settings());
    fluid_settings_setnum(s.get(), "synth.sample-rate", kMusicRate);
    fluid_settings_setint(s.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(s.get(), "synth.threadsafe-api", 0);
    fluid_settings_setint(s.get(), "synth.polyphony", 256);
    fluid_settings_setnum(s.get(), "synth.gain", 0.5);
    fluid_settings_setnum(s.get(), "synth.reverb.room-size", song.reverbRoom);
    fluid_settings_setnum(s.get(), "synth.reverb.damp", song.reverbDamp);
    fluid_settings_setnum(s.get(), "synth.reverb.width", song.reverbWidth * 100);
    fluid_settings_setnum(s.get(), "synth.reverb.level", song.reverbLevel);
    fluid_settings_setnum(s.get(), "synth.chorus.level", 1.2);
    return s;
}

void SetUpParts(fluid_synth_t* synth, int font, const Song& song) {
    for (const Part& p : song.parts) {
        int bank = p.drums ? 128 : 0;
        if (fluid_synth_program_select(synth, p.channel, font, bank, p.program - 1) != FLUID_OK) {
            fluid_synth_program_select(synth, p.channel, font, bank, 0);
        }
        fluid_synth_cc(synth, p.channel, 7, p.volume);
        fluid_synth_cc(synth, p.channel, 10, p.pan);
        fluid_synth_cc(synth, p.channel, 91, p.reverb);
        fluid_synth_cc(synth, p.channel, 93, p.chorus);
    }
}

} // namespace

void SilenceSynthLog() {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) {
        fluid_set_log_function(level, nullptr, nullptr);
    }
}

std::string SoundFontPath() {
    return SystemFiles::kSoundFont.path;
}

std::vector<float> RenderLoop(const Song& song, const std::string& soundFont) {
    const Timeline time = TimelineOf(song);
    const long long loop = time.loop;
    auto settings = MakeSettings(song);
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) throw std::runtime_error("fluidsynth: cannot make a synthesiser");
    int font = fluid_synth_sfload(synth.get(), soundFont.c_str(), 1);
    if (font == FLUID_FAILED) {
        throw MissingSystemFile("soundfont", {soundFont.c_str(), SystemFiles::kSoundFont.package});
    }
    SetUpParts(synth.get(), font, song);
    fluid_synth_set_interp_method(synth.get(), -1, FLUID_INTERP_LINEAR);

    long long pre = 0;
    std::vector<MidiEvent> events = Schedule(song, time, &pre);
    const long long end = pre + loop + kRunOn;
    std::vector<float> left(static_cast<std::size_t>(end)), right(left.size());
    long long now = 0;
    std::size_t next = 0;
    while (now < end) {
        while (next < events.size() && events[next].sample <= now) {
            const MidiEvent& e = events[next++];
            if (e.order == 1)
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
        long long until = next < events.size() ? std::min(events[next].sample, end) : end;
        until = std::min(until, now + 8192);
        int n = static_cast<int>(until - now);
        fluid_synth_write_float(synth.get(), n, left.data() + now, 0, 1, right.data() + now, 0, 1);
        now = until;
    }
    std::vector<float> out(static_cast<std::size_t>(loop) * 2);
    for (long long i = 0; i < loop; ++i) {
        float l = left[pre + i], r = right[pre + i];
        if (i < kRunOn && kRunOn < loop) {
            float w = static_cast<float>(i) / kRunOn;
            l = w * l + (1 - w) * left[pre + loop + i];
            r = w * r + (1 - w) * right[pre + loop + i];
        }
        out[2 * i] = l;
        out[2 * i + 1] = r;
    }
    return out;
}

void NormaliseLoudness(std::vector<float>& pcm) {
    double sum = 0;
    for (float v : pcm)
        sum += double(v) * v;
    double rms = pcm.empty() ? 0 : std::sqrt(sum / pcm.size());
    if (rms <= 1e-9) return;
    double gain = kTargetRms / rms;
    for (float& v : pcm) {
        double x = v * gain;
        double a = std::fabs(x);
        if (a > kKnee) a = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
        v = static_cast<float>(std::copysign(a, x));
    }
}

Bytes MakeMusic(const std::string& scorePath, int serial) {
    std::ifstream in(scorePath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + scorePath);
    std::ostringstream text;
    text << in.rdbuf();
    Song song;
    try {
        song = ParseScore(text.str());
    } catch (const ScoreError& e) {
        throw std::runtime_error(scorePath + ": " + e.what());
    }
    std::vector<float> pcm = RenderLoop(song, SoundFontPath());
    NormaliseLoudness(pcm);
    return EncodeOgg(pcm, kMusicRate, serial);
}

} // namespace Assets
