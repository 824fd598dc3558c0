/*
 * Streams PCM from a decoder through a looping DirectSound buffer that holds one second, on a
 * thread of its own. Callers post messages; Run executes them on the play thread, which also wakes
 * on position notifications and refills the half that has finished. The current decoder, the
 * buffer and the state therefore belong to that thread, while a new decoder is handed over through
 * pending under a lock. The thread must be started before the first post and joined with Quit
 * before the PlayThread is destroyed.
 */
#include "SoundPlayer.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "framework/core/CriticalSectionLock.h"
#include "framework/core/ErrorCallback.h"

namespace Vesk::Game {
namespace {

constexpr DWORD kBufferFlags = DSBCAPS_GLOBALFOCUS | DSBCAPS_CTRLPOSITIONNOTIFY |
                               DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY;
// Bytes past each half's start at which the play thread is woken.
constexpr DWORD kNotifyLead = 64;

template <class I> Ptr<I, 1> wrapCom(I* object) {
    return MakeComPtr<I, 1>(object);
}

template <class I> Ptr<I, 1> queryCom(IUnknown* from, REFIID iid) {
    void* object = nullptr;
    if (FAILED(from->QueryInterface(iid, &object)) || !object) return Ptr<I, 1>();
    return wrapCom(static_cast<I*>(object));
}

} // namespace

// 5000 log10 v, truncated; below the floor (and NaN) is silence, which DirectSound's range
// cannot go under.
int32_t ToSoundVolume(float volume) {
    if (!(volume > 0.0f)) return DSBVOLUME_MIN;
    if (volume >= 1.0f) return DSBVOLUME_MAX;
    // In hundredths of a decibel: 0.5 gives -1505, and 0.01 reaches the floor of -10000.
    float hundredths = 5000.0f * std::log10(volume);
    return hundredths <= float(DSBVOLUME_MIN) ? DSBVOLUME_MIN : int32_t(hundredths);
}

int32_t ToSoundPan(float pan) {
    if (pan >= 1.0f) return DSBPAN_RIGHT;
    if (pan <= -1.0f) return DSBPAN_LEFT;
    // NaN fails both comparisons above and must not reach the integer conversion, which is
    // undefined for it.
    if (!(pan == pan)) return DSBPAN_CENTER;
    return int32_t(10000.0f * pan);
}

SoundPlayer::SoundPlayer(Ptr<IDirectSound8, 1> device, Ptr<SoundDecoder, 1> decoder, float volume,
                         float pan)
    : playThread(std::move(device), volume, pan) {
    playThread.Start();
    playThread.SetDecoder(std::move(decoder));
}

SoundPlayer::~SoundPlayer() {
    playThread.Quit();
}

SoundPlayer::PlayThread::PlayThread(Ptr<IDirectSound8, 1> device, float volume, float pan)
    : device(std::move(device)), volume(ToSoundVolume(volume)), pan(ToSoundPan(pan)),
      notify(true, false) {
    InitializeCriticalSection(&pendingLock);
    MessageBase* messages[] = {&setDecoderMessage, &playMessage, &pauseMessage,   &stopMessage,
                               &volumeMessage,     &panMessage,  &getStateMessage};
    for (MessageBase* m : messages)
        m->Link(this, this);
}

SoundPlayer::PlayThread::~PlayThread() {
    if (buffer) buffer->Stop();
    DeleteCriticalSection(&pendingLock);
    // The members go in reverse order: the notify event, the decoders, the buffer, the device,
    // and last the reply event.
}

void SoundPlayer::PlayThread::SetDevice(Ptr<IDirectSound8, 1> newDevice) {
    CriticalSectionLock hold(&pendingLock);
    if (!device) device = std::move(newDevice);
}

void SoundPlayer::PlayThread::SetDecoder(Ptr<SoundDecoder, 1> decoder) {
    {
        CriticalSectionLock hold(&pendingLock);
        // A decoder still waiting here is replaced. An empty one makes takeDecoder return early,
        // so the current sound plays on.
        pending = std::move(decoder);
    }
    setDecoderMessage.Post();
}

// Blocks until the play thread answers, so that thread must be running and must not be the caller.
// Messages the caller posted earlier run first, so a play just posted is already reflected.
SoundPlayer::State SoundPlayer::PlayThread::GetState() {
    State result = State::NoBuffer;
    // Cleared before the post: cleared later, it could wipe out the answer and leave the wait
    // below hanging.
    if (!ResetEvent(getStateMessage.reply.GetHandle())) ReportLastError();
    getStateMessage.Post(&result);
    getStateMessage.reply.Wait(INFINITE);
    return result;
}

void SoundPlayer::PlayThread::Quit() {
    if (!PostThreadMessageW(GetThreadId(), WM_QUIT, 0, 0)) ReportLastError();
    Wait(INFINITE);
}

uint32_t SoundPlayer::PlayThread::Run() {
    for (;;) {
        WaitForMessageOrObject(notify);
        // Messages behind WM_QUIT are never run.
        if (!ReceiveMessages()) return 0;
        // Reset before the refill, so a notification arriving meanwhile stays set and brings
        // another pass. After a mere message, refill returns when no half is due.
        if (!ResetEvent(notify.GetHandle())) ReportLastError();
        refill();
    }
}

// A decoder is taken whole under the lock, so a second SetDecoder cannot tear the handle.
void SoundPlayer::PlayThread::takeDecoder() {
    {
        CriticalSectionLock hold(&pendingLock);
        if (!pending || !device) return;
        current = pending;
    }
    if (buffer) {
        buffer->Stop();
        buffer.Reset();
    }
    // Set before the checks, so a decoder that is not open or gets no buffer leaves play and pause
    // without effect.
    state = State::NoBuffer;
    if (!current->IsOpen()) return;
    if (makeBuffer()) {
        state = State::Stopped;
    } else if (buffer) {
        // A buffer that cannot wake this thread would loop its first second forever.
        buffer.Reset();
    }
}

bool SoundPlayer::PlayThread::makeBuffer() {
    WAVEFORMATEX format = {};
    current->GetFormat(&format);
    // One second of sound: 44100 Hz, 16-bit stereo gives 176400 bytes, halves of 88200 and
    // wake-ups at 64 and 88264.
    bufferBytes = format.nAvgBytesPerSec;
    silence = format.wBitsPerSample == 8 ? 0x80 : 0;
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = kBufferFlags;
    desc.dwBufferBytes = bufferBytes;
    desc.lpwfxFormat = &format; // no 3D algorithm: the GUID stays zero
    IDirectSoundBuffer* created = nullptr;
    if (FAILED(device->CreateSoundBuffer(&desc, &created, nullptr)) || !created) return false;
    Ptr<IDirectSoundBuffer, 1> plain = wrapCom(created);
    buffer = queryCom<IDirectSoundBuffer8>(plain.Get(), IID_IDirectSoundBuffer8);
    if (!buffer) return false;
    buffer->SetVolume(volume);
    buffer->SetPan(pan);
    Ptr<IDirectSoundNotify, 1> notifier =
        queryCom<IDirectSoundNotify>(buffer.Get(), IID_IDirectSoundNotify);
    if (!notifier) return false;
    DSBPOSITIONNOTIFY positions[2] = {{kNotifyLead, notify.GetHandle()},
                                      {bufferBytes / 2 + kNotifyLead, notify.GetHandle()}};
    // Refused for a buffer too small to hold both positions.
    return SUCCEEDED(notifier->SetNotificationPositions(2, positions));
}

void SoundPlayer::PlayThread::play() {
    if (!device || !buffer || state == State::NoBuffer) return;
    if (state == State::Stopped) {
        if (!writeHalf(0, bufferBytes, true)) return;
        // endHalf 0 names the second half, so a sound that fits the buffer plays through it once,
        // padding included, before refill stops it.
        if (current->IsEnd()) endHalf = 0;
        nextHalf = 0;
    }
    // A paused buffer resumes where it stopped.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    state = State::Playing;
}

void SoundPlayer::PlayThread::pause() {
    if (!device || !buffer || state != State::Playing) return;
    buffer->Stop();
    state = State::Paused;
}

void SoundPlayer::PlayThread::stop() {
    if (!device || !buffer) return;
    stopAtEnd();
}

void SoundPlayer::PlayThread::stopAtEnd() {
    buffer->Stop();
    // Rewind also clears the decoder's end flag. The buffer keeps its old samples, but play fills
    // it whole when starting from Stopped.
    current->Rewind();
    buffer->SetCurrentPosition(0);
    state = State::Stopped;
}

bool SoundPlayer::PlayThread::writeHalf(uint32_t offset, uint32_t bytes, bool decode) {
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    DWORD flags = bytes == bufferBytes ? DSBLOCK_ENTIREBUFFER : 0;
    if (FAILED(buffer->Lock(offset, bytes, &first, &firstBytes, &second, &secondBytes, flags)))
        return false;
    // A lock that wraps around the buffer's end comes in two pieces; otherwise second is null.
    // What the decoder leaves short becomes silence.
    for (auto [p, n] : {std::pair{first, firstBytes}, std::pair{second, secondBytes}}) {
        if (!p) continue;
        uint32_t got = decode ? current->Read(p, n) : 0;
        std::memset(static_cast<uint8_t*>(p) + got, silence, n - got);
    }
    buffer->Unlock(first, firstBytes, second, secondBytes);
    return true;
}

// Writes the half that has just finished playing; once the data has ended, stops when the half
// holding its last bytes has played out.
void SoundPlayer::PlayThread::refill() {
    if (!device || !buffer || state != State::Playing) return;
    DWORD position = 0;
    buffer->GetCurrentPosition(&position, nullptr);
    const bool ended = current->IsEnd();
    const uint32_t half = bufferBytes / 2;
    const bool firstPlaying = position < half;
    uint32_t offset, bytes;
    uint8_t thisHalf; // the end-half value meaning "the data ended in the half written now"
    // A half is written only while the other plays. With 176400 bytes, a wake at 88264 finds
    // nextHalf 0 and writes the first half; the next, at 64 after the wrap, writes the second. A
    // repeated wake matches neither case.
    if (nextHalf == 1 && firstPlaying) {
        offset = half, bytes = bufferBytes - half, thisHalf = 0;
    } else if (nextHalf == 0 && !firstPlaying) {
        offset = 0, bytes = half, thisHalf = 1;
    } else {
        return;
    }
    // Data ending in the first half sets endHalf to 1. The next pass writes silence to the second
    // half, and the one after finds the first half played out and stops.
    if (ended && endHalf == thisHalf) return stopAtEnd();
    if (!writeHalf(offset, bytes, !ended)) return;
    if (!ended && current->IsEnd()) endHalf = thisHalf;
    nextHalf = uint8_t(1 - nextHalf);
}

void SoundPlayer::PlayThread::SetDecoderMessage::Execute() {
    Owner<PlayThread>()->takeDecoder();
}
void SoundPlayer::PlayThread::PlayMessage::Execute() {
    Owner<PlayThread>()->play();
}
void SoundPlayer::PlayThread::PauseMessage::Execute() {
    Owner<PlayThread>()->pause();
}
void SoundPlayer::PlayThread::StopMessage::Execute() {
    Owner<PlayThread>()->stop();
}

void SoundPlayer::PlayThread::VolumeMessage::Execute(float value) {
    PlayThread* t = Owner<PlayThread>();
    // Kept even without a buffer; makeBuffer applies it to the next one.
    t->volume = ToSoundVolume(value);
    if (t->buffer) t->buffer->SetVolume(t->volume);
}

void SoundPlayer::PlayThread::PanMessage::Execute(float value) {
    PlayThread* t = Owner<PlayThread>();
    t->pan = ToSoundPan(value);
    if (t->buffer) t->buffer->SetPan(t->pan);
}

void SoundPlayer::PlayThread::GetStateMessage::Execute(State* result) {
    *result = Owner<PlayThread>()->state;
    // Signalled last, because result points at a local of GetState that is gone once the caller
    // wakes.
    if (!SetEvent(reply.GetHandle())) ReportLastError();
}

} // namespace Vesk::Game
