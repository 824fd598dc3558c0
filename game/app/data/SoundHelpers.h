// Sounds from data.dat: effects started at most once per simulation step per name, the
// background music and its fade, and the menus' decide and cancel sounds.
#pragma once

#include "framework/core/Ptr.h"
#include "framework/core/Stream.h"

namespace Qor {

constexpr wchar_t kOkSoundName[] = L"sound/ok.wav";
constexpr wchar_t kCancelSoundName[] = L"sound/cancel.wav";

// Starts the effect unless one of exactly that name was started since the list was emptied.
void PlaySound(const wchar_t* file);
// Starts the effect at the volume (0 to 1), centred, whatever else was started: a fresh decoder
// each time.
void PlayDirectSound(const wchar_t* file, float volume);
// Empties the started-sound list; the play screen does it at the start of every step.
void ClearStartedSounds();
// Stops the music at once.
void StopMusic();
// Replaces the music with the track, looping from its beginning.
void PlayMusic(const wchar_t* file);
// Replaces the music with the track, played to its end once.
void PlayMusicOnce(const wchar_t* file);
// Fades the music out when its play thread says it is playing (the question waits for the
// thread's answer).
void FadeOutPlayingMusic();

// Streams of the two menu sounds, counted across threads.
Vesk::Ptr<Vesk::InStream, 1> OpenOkSound();
Vesk::Ptr<Vesk::InStream, 1> OpenCancelSound();
// The decide and cancel sounds at full volume, centred; they bypass the started-sound list.
void PlayOkSound();
void PlayCancelSound();

// Told the member name of every effect and track started here, after it was started.
using SoundWatcher = void (*)(const wchar_t* file);
extern SoundWatcher soundWatcher;

// Set by programs that play runs without sound (the replay checker): the helpers above never
// reach the sound manager, whose threads would only slow the run down; the watcher still hears
// every start.
extern bool soundMuted;

} // namespace Qor
