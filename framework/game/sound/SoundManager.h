// The one way the game makes sound: the DirectSound device, the music player and up to ten
// effect players, the music and effect volumes and the music fade-out. Main thread only.
#pragma once

#include <list>

#include "framework/core/AllocatorForSTL.h"
#include "framework/core/Singleton.h"
#include "framework/game/FrameListener.h"
#include "framework/game/sound/SoundPlayer.h"

namespace Vesk::Game {

class SoundManager : public Singleton<SoundManager>, public FrameListener {
public:
    // Effects sounding at once; the next one cuts off the oldest.
    static constexpr size_t kMaxEffects = 10;
    // Frames of a music fade-out; also how often finished effects are ended.
    static constexpr int32_t kFadeFrames = 60;
    static constexpr int32_t kReapFrames = 60;

    // A new decoder restarts the music with it at the music volume; an empty one resumes
    // paused music.
    void PlayBGM(Ptr<SoundDecoder, 1> decoder);
    void PauseBGM();
    // Cancels a fade and stops the music, ready to start again from the beginning.
    void StopBGM();
    void PlaySE(Ptr<SoundDecoder, 1> decoder, float volume, float pan);
    // Heard at once unless a fade runs; then when the fade ends.
    void SetBGMVolume(float v);
    // For effects started from now on.
    void SetSEVolume(float v);
    void FadeOutBGM();
    void OnFrame() override;

    Ptr<IDirectSound8, 1> device;
    SoundPlayer::PlayThread bgm;
    // Oldest first.
    std::list<Ptr<SoundPlayer>, AllocatorForSTL<Ptr<SoundPlayer>>> effects;
    float bgmVolume = 1.0f;
    float seVolume = 1.0f;
    int32_t reapCounter = 0;
    // Above 0 while a fade-out runs.
    int32_t fadeFrames = 0;

private:
    friend class Singleton<SoundManager>;
    SoundManager();
    ~SoundManager();

    void cancelFade();
};

} // namespace Vesk::Game
