// One libFuzzer target; the build picks its entry with FUZZ_ENTRY.
#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return Fuzz::FUZZ_ENTRY(data, size);
}
