// Wave format description shared by the sound layer and the decoders that feed it.
#pragma once

#include "windef.h"

#define WAVE_FORMAT_PCM 1

// 18 bytes, as the system lays it out; filled field by field, never read or written raw.
#pragma pack(push, 2)
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
} WAVEFORMATEX, *LPWAVEFORMATEX;
#pragma pack(pop)
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
