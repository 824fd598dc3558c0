// The scratch files of the entries that need a real file.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "FuzzEntries.h"
#include "wcharconv.h"

namespace Fuzz {

namespace fs = std::filesystem;

const std::wstring& ScratchFile(const char* name) {
    static const fs::path dir = [] {
        const fs::path memory = "/dev/shm";
        fs::path base = fs::is_directory(memory) ? memory : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's files.
        fs::path made = base / ("karvelle-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    // Registered after dir is built, so the handler runs before dir is destroyed and can still use
    // it.
    static const bool removedAtExit = [] {
        std::atexit([] { fs::remove_all(dir); });
        return true;
    }();
    (void)removedAtExit;
    // Map nodes do not move, so returned references stay valid as more names are added.
    static std::map<std::string, std::wstring> paths;
    auto [it, added] = paths.try_emplace(name);
    if (added) it->second = WideText::FromUtf8((dir / name).string());
    return it->second;
}

} // namespace Fuzz
