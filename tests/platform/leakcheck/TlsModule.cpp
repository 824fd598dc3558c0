// A library whose thread-local block is made on first use, as a dlopen'd GL library's is.
#include <cstdint>

thread_local char tlsBlock[32];

extern "C" uintptr_t TouchTlsBlock() {
    tlsBlock[0] = 1;
    return reinterpret_cast<uintptr_t>(&tlsBlock[0]);
}
