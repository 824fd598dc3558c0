// PeekMessageW: window messages for a window handle; the calling thread's own queue otherwise.
#include <windows.h>

namespace window {
bool PeekWindowMessage(LPMSG msg, HWND handle, UINT filterMin, UINT filterMax, UINT remove);
}

BOOL WINAPI PeekMessageW(LPMSG msg, HWND handle, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg) return FALSE;
    if (handle) return window::PeekWindowMessage(msg, handle, filterMin, filterMax, remove);
    // Thread messages join here when the thread queues exist.
    return FALSE;
}
