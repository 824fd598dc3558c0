#include "SoundManager.h"

#include "framework/core/ErrorCallback.h"
#include "framework/game/Frame.h"

namespace Vesk::Game {

SoundManager::SoundManager() : FrameListener(1), bgm(Ptr<IDirectSound8, 1>(), 1.0f, 0.0f) {
    bgm.Start();
    IDirectSound8* created = nullptr;
    if (FAILED(DirectSoundCreate8(nullptr, &created, nullptr)) || !created) {
        ErrorCallback(L"サウンドデバイスの取得に失敗しました。");
        return;
    }
    device = MakeComPtr<IDirectSound8, 1>(created);
    if (FAILED(device->SetCooperativeLevel(Frame::GetInstance()->window, DSSCL_PRIORITY)))
        ErrorCallback(L"サウンドデバイスの初期化に失敗しました。");
    bgm.SetDevice(device);
}

// Each effect player joins its thread as it goes; the music thread is joined before the device
// it may still hold a buffer of is released.
SoundManager::~SoundManager() {
    effects.clear();
    bgm.Quit();
}

void SoundManager::cancelFade() {
    if (fadeFrames <= 0) return;
    bgm.stopMessage.Post();
    bgm.volumeMessage.Post(bgmVolume);
    fadeFrames = 0;
}

void SoundManager::PlayBGM(Ptr<SoundDecoder, 1> decoder) {
    if (decoder) {
        bgm.stopMessage.Post();
        bgm.volumeMessage.Post(bgmVolume);
        bgm.SetDecoder(std::move(decoder));
        bgm.playMessage.Post();
        fadeFrames = 0;
        return;
    }
    cancelFade();
    if (bgm.GetState() == SoundPlayer::State::Paused) bgm.playMessage.Post();
}

void SoundManager::PauseBGM() {
    cancelFade();
    bgm.pauseMessage.Post();
}

void SoundManager::StopBGM() {
    if (fadeFrames > 0) {
        fadeFrames = 0;
        bgm.volumeMessage.Post(bgmVolume);
    }
    bgm.stopMessage.Post();
}

void SoundManager::PlaySE(Ptr<SoundDecoder, 1> decoder, float volume, float pan) {
    Ptr<SoundPlayer> player =
        MakePtr<SoundPlayer>(device, std::move(decoder), seVolume * volume, pan);
    if (!player) return;
    player->playThread.playMessage.Post();
    // The oldest is cut off whether or not it has finished; its thread is joined here.
    if (effects.size() >= kMaxEffects) effects.pop_front();
    effects.push_back(std::move(player));
}

void SoundManager::SetBGMVolume(float v) {
    bgmVolume = v;
    if (fadeFrames <= 0) bgm.volumeMessage.Post(v);
}

void SoundManager::SetSEVolume(float v) {
    seVolume = v;
}

void SoundManager::FadeOutBGM() {
    fadeFrames = kFadeFrames;
}

void SoundManager::OnFrame() {
    if (fadeFrames > 0) {
        const int32_t old = fadeFrames--;
        if (old != 1) {
            bgm.volumeMessage.Post(float(old - 1) * bgmVolume * (1.0f / float(kFadeFrames)));
        } else {
            // The volume comes back for the next piece of music.
            bgm.stopMessage.Post();
            bgm.volumeMessage.Post(bgmVolume);
        }
    }
    if (++reapCounter < kReapFrames) return;
    reapCounter = 0;
    for (auto it = effects.begin(); it != effects.end();) {
        if ((*it)->playThread.GetState() != SoundPlayer::State::Playing)
            it = effects.erase(it);
        else
            ++it;
    }
}

} // namespace Vesk::Game
