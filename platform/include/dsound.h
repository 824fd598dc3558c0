// DirectSound 8: the device, secondary buffers and their position notifications.
#pragma once

#include "windef.h"
#include "winerror.h"
#include "unknwn.h"
#include "mmreg.h"

// Declares the sound interfaces. DirectSoundCreate8 gives the device, which needs its cooperative
// level set before it creates and plays buffers. A buffer is filled through Lock and Unlock, and
// QueryInterface with the IIDs below leads from it to its other interfaces. For streaming, a
// looping buffer signals events at chosen offsets, and the program refills the part already
// played.
typedef const GUID* LPCGUID;
typedef IUnknown* LPUNKNOWN;

#define DS_OK S_OK
#define DSERR_CONTROLUNAVAIL ((HRESULT)0x8878001EL)
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_INVALIDCALL ((HRESULT)0x88780032L)
#define DSERR_BADFORMAT ((HRESULT)0x88780064L)
#define DSERR_NODRIVER ((HRESULT)0x88780078L)
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_NOINTERFACE E_NOINTERFACE
#define DSERR_NOAGGREGATION ((HRESULT)0x80040110L)
#define DSERR_UNSUPPORTED E_NOTIMPL

#define DSSCL_NORMAL 0x00000001
#define DSSCL_PRIORITY 0x00000002
#define DSSCL_EXCLUSIVE 0x00000003
#define DSSCL_WRITEPRIMARY 0x00000004

// Combined in dwFlags when the buffer is created; a control not asked for there, such as volume,
// is refused later.
#define DSBCAPS_PRIMARYBUFFER 0x00000001
#define DSBCAPS_CTRLFREQUENCY 0x00000020
#define DSBCAPS_CTRLPAN 0x00000040
#define DSBCAPS_CTRLVOLUME 0x00000080
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100
#define DSBCAPS_GLOBALFOCUS 0x00008000

#define DSBLOCK_ENTIREBUFFER 0x00000002
#define DSBPLAY_LOOPING 0x00000001

// Hundredths of a decibel, and only downwards: -600 is 6 dB quieter, about half the amplitude.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
// Pan works by quietening the other side: this value takes 100 dB off the right channel.
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

typedef struct _DSBUFFERDESC {
    // Must hold the size of this struct before the call.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

typedef struct _DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
} DSBPOSITIONNOTIFY, *LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

extern const IID IID_IDirectSound8;
extern const IID IID_IDirectSoundBuffer;
extern const IID IID_IDirectSoundBuffer8;
extern const IID IID_IDirectSoundNotify;

struct IDirectSoundBuffer : IUnknown {
    STDMETHOD(GetCurrentPosition)(LPDWORD playCursor, LPDWORD writeCursor) = 0;
    // The buffer is a ring, so a range may come back in two pieces: 300 bytes from offset 900 of a
    // 1000-byte buffer give 100 at audio1 and 200 at audio2. Without a wrap audio2 is null.
    STDMETHOD(Lock)
    (DWORD offset, DWORD bytes, LPVOID* audio1, LPDWORD bytes1, LPVOID* audio2, LPDWORD bytes2,
     DWORD flags) = 0;
    STDMETHOD(Play)(DWORD reserved, DWORD priority, DWORD flags) = 0;
    STDMETHOD(SetCurrentPosition)(DWORD newPosition) = 0;
    STDMETHOD(SetVolume)(LONG volume) = 0;
    STDMETHOD(SetPan)(LONG pan) = 0;
    STDMETHOD(Stop)() = 0;
    // Takes the two pointers from Lock with the bytes really written to each.
    STDMETHOD(Unlock)(LPVOID audio1, DWORD bytes1, LPVOID audio2, DWORD bytes2) = 0;

protected:
    ~IDirectSoundBuffer() = default;
};

// Adds no methods; it exists as a type of its own with its own IID.
struct IDirectSoundBuffer8 : IDirectSoundBuffer {
protected:
    ~IDirectSoundBuffer8() = default;
};

struct IDirectSoundNotify : IUnknown {
    // DirectSound accepts new positions only while the buffer is stopped.
    STDMETHOD(SetNotificationPositions)(DWORD count, LPCDSBPOSITIONNOTIFY positions) = 0;

protected:
    ~IDirectSoundNotify() = default;
};

struct IDirectSound8 : IUnknown {
    STDMETHOD(CreateSoundBuffer)
    (LPCDSBUFFERDESC desc, IDirectSoundBuffer** buffer, LPUNKNOWN outer) = 0;
    STDMETHOD(SetCooperativeLevel)(HWND window, DWORD level) = 0;

protected:
    ~IDirectSound8() = default;
};

typedef IDirectSound8* LPDIRECTSOUND8;
typedef IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;
typedef IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;

HRESULT WINAPI DirectSoundCreate8(LPCGUID device, LPDIRECTSOUND8* sound, LPUNKNOWN outer);
