/*
 * Starts effects and music from archive members: a play call opens a new stream, wraps it in a
 * wave or Ogg decoder, hands that to the sound manager and then tells the watcher. PlaySound adds
 * a list of names already started, and a listed name stays silent there until ClearStartedSounds
 * empties the list. The mute flag bypasses the manager, but neither the list nor the watcher.
 */
#include "game/app/data/SoundHelpers.h"

#include <string>
#include <vector>

#include "framework/core/AllocatorForSTL.h"
#include "framework/game/sound/OggDecoder.h"
#include "framework/game/sound/SoundManager.h"
#include "framework/game/sound/WaveDecoder.h"
#include "game/app/data/ArcInStream.h"

namespace Qor {

SoundWatcher soundWatcher = nullptr;
bool soundMuted = false;

namespace {

using Name = std::basic_string<wchar_t, std::char_traits<wchar_t>, Vesk::AllocatorForSTL<wchar_t>>;
using NameList = std::vector<Name, Vesk::AllocatorForSTL<Name>>;

// The list is built on first use, so it does not depend on the order in which static objects are
// constructed.
NameList& startedSounds() {
    static NameList names;
    return names;
}

// Sound streams and decoders may be released last on a play thread: interlocked counts.
Vesk::Ptr<Vesk::InStream, 1> openMember(const wchar_t* file) {
    return Vesk::MakePtr<ArcInStream, 1>(file);
}

// loopMs goes straight to the decoder: 0 loops from the beginning, and kNoLoop plays the track
// once.
void playTrack(const wchar_t* file, uint32_t loopMs) {
    if (!soundMuted)
        Vesk::Game::SoundManager::GetInstance()->PlayBGM(
            Vesk::MakePtr<Vesk::Game::OggDecoder, 1>(openMember(file), loopMs));
    if (soundWatcher) soundWatcher(file);
}

} // namespace

void PlayDirectSound(const wchar_t* file, float volume) {
    if (!soundMuted)
        Vesk::Game::SoundManager::GetInstance()->PlaySE(
            Vesk::MakePtr<Vesk::Game::WaveDecoder, 1>(openMember(file),
                                                      Vesk::Game::SoundDecoder::kNoLoop),
            volume, 0.0f);
    if (soundWatcher) soundWatcher(file);
}

void PlaySound(const wchar_t* file) {
    NameList& names = startedSounds();
    // Compares the characters, not the pointers, so equal names from different literals count as
    // the same sound.
    for (const Name& name : names)
        if (name == file) return;
    // The name is listed even when muted, so the watcher hears the same starts as in a run with
    // sound.
    PlayDirectSound(file, 1.0f);
    names.emplace_back(file);
}

void ClearStartedSounds() {
    startedSounds().clear();
}

void StopMusic() {
    if (!soundMuted) Vesk::Game::SoundManager::GetInstance()->StopBGM();
}

void PlayMusic(const wchar_t* file) {
    playTrack(file, 0u);
}

void PlayMusicOnce(const wchar_t* file) {
    playTrack(file, Vesk::Game::SoundDecoder::kNoLoop);
}

void FadeOutPlayingMusic() {
    if (soundMuted) return;
    Vesk::Game::SoundManager* sound = Vesk::Game::SoundManager::GetInstance();
    if (sound->bgm.GetState() == Vesk::Game::SoundPlayer::State::Playing) sound->FadeOutBGM();
}

Vesk::Ptr<Vesk::InStream, 1> OpenOkSound() {
    return openMember(kOkSoundName);
}

Vesk::Ptr<Vesk::InStream, 1> OpenCancelSound() {
    return openMember(kCancelSoundName);
}

void PlayOkSound() {
    PlayDirectSound(kOkSoundName, 1.0f);
}

void PlayCancelSound() {
    PlayDirectSound(kCancelSoundName, 1.0f);
}

} // namespace Qor
