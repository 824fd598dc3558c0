// The one audio device and the mixer that sums every playing secondary buffer into it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "common/fail.h"

namespace dsound {

// The layer's one failure report, for this area's files.
using platform::Fail;

class SoundBuffer;

// The device format; SDL converts it to whatever the hardware wants.
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrames = 1024;

// Opens the device on first use; true once it runs.
bool OpenDevice();

// Buffers join the mix when created and leave it before they are freed.
void Register(SoundBuffer* buffer);
void Unregister(SoundBuffer* buffer);

// The lock behind every buffer's cursor, play state, volume and notifications.
void LockMixer();
void UnlockMixer();
// The lock a whole Mix holds, the signals of what it passed included; taken before the lock
// above, never inside a signal.
void LockMix();
void UnlockMix();

// Mixes frames of device output (interleaved stereo, 16-bit) from every playing buffer and
// signals the notifications their cursors passed. The audio callback runs exactly this.
void Mix(int16_t* out, int frames);

// How a passed notification is signalled: SetEvent unless a test installs its own.
using SignalFunction = BOOL(WINAPI*)(HANDLE event);
void SetSignalFunction(SignalFunction function);

// Stops the device from calling the mixer, so a test can run Mix by hand; false resumes it.
void HoldDevice(bool hold);

} // namespace dsound
