// COM start-up: nothing to set up for the layer's objects, which count their own references.
#include <objbase.h>

const IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

HRESULT WINAPI CoInitializeEx(LPVOID, DWORD) {
    return S_OK;
}

void WINAPI CoUninitialize(void) {}
