// Messages and message queues.
#pragma once

#include "windef.h"

// Thread message queues.

#define WM_NULL 0x0000u
#define WM_QUIT 0x0012u
#define WM_USER 0x0400u
#define WM_APP 0x8000u

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

#define QS_ALLINPUT 0x04FFu

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// A queue call creates the calling thread's queue; posting to a thread without one fails.
BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT first, UINT last, UINT removal);
// 0 for WM_QUIT, -1 on failure, otherwise non-zero.
BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT first, UINT last);
// Wakes on a signalled handle or on any message in the calling thread's queue.
DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                       DWORD milliseconds, DWORD wakeMask);
