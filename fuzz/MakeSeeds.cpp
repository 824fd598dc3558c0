// Writes a seed corpus for every fuzz target: <folder>/fuzz_<name>/seed_<n>.
#include <filesystem>
#include <fstream>

#include "FuzzEntries.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    namespace fs = std::filesystem;
    for (const auto& [name, files] : Fuzz::Seeds()) {
        fs::path dir = fs::path(argv[1]) / ("fuzz_" + name);
        fs::create_directories(dir);
        // A rerun overwrites seeds of the same number, but files left by an earlier, longer list
        // stay. Each temporary stream closes at the end of its statement, before the next one
        // opens.
        for (size_t i = 0; i < files.size(); ++i)
            std::ofstream(dir / ("seed_" + std::to_string(i)), std::ios::binary)
                .write(reinterpret_cast<const char*>(files[i].data()),
                       std::streamsize(files[i].size()));
    }
    return 0;
}
