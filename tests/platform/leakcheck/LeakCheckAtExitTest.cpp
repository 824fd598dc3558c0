// The leak check at exit survives a dynamic TLS block that starts 16 bytes into a page: the
// program places one there and ends normally; the sanitizer's exit code says whether the check
// ran through.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr uintptr_t kPage = 4096;
constexpr size_t kBlockBytes = 32;     // the module's block: one allocator chunk of this size
constexpr uintptr_t kChunkStride = 48; // the chunk and its header

} // namespace

int main() {
    // Chunks of one size come in order: stop just before the one that starts 16 bytes in.
    std::vector<void*> kept;
    kept.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        kept.push_back(std::malloc(kBlockBytes));
        if ((reinterpret_cast<uintptr_t>(kept.back()) + kChunkStride) % kPage == 16) break;
    }
    void* module = dlopen(TLS_MODULE_PATH, RTLD_NOW);
    if (!module) {
        std::fprintf(stderr, "cannot open %s: %s\n", TLS_MODULE_PATH, dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<uintptr_t (*)()>(dlsym(module, "TouchTlsBlock"));
    uintptr_t block = touch();
    if (block % kPage != 16) {
        std::fprintf(stderr, "the TLS block landed at page offset %zu, not 16\n",
                     size_t(block % kPage));
        return 2;
    }
    for (void* p : kept)
        std::free(p);
    return 0;
}
