// karvelle_assets: makes every member of data.dat, writes each as a plain file for looking at,
// packs the archive, and lays the play-field images out on one contact sheet.
//   karvelle_assets --src <assets dir> --out <members dir> --archive <data.dat> [--only i,j,...]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "assets/Archive.h"
#include "assets/ArchiveFormat.h"
#include "assets/Catalogue.h"
#include "assets/ContactSheet.h"
#include "assets/Music.h"

#ifdef KARVELLE_ASAN
// A build tool: the libraries it drives keep caches until exit.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer reads this string at startup; only the leak check is turned off.
    return "detect_leaks=0";
}
#endif

namespace fs = std::filesystem;
using namespace Assets;

namespace {

struct Options {
    fs::path src, out, archive;
    // Member indexes to make; empty means all of them.
    std::set<int> only;
};

// Reads flags in pairs with their values. A last flag without a value is passed over by the loop
// but makes argc even, so the final test rejects it: "--src a --out" gives argc 4. The archive may
// be left out.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string k = argv[i], v = argv[i + 1];
        if (k == "--src")
            o.src = v;
        else if (k == "--out")
            o.out = v;
        else if (k == "--archive")
            o.archive = v;
        else if (k == "--only") {
            // strtok cuts up argv itself, which is harmless to v, copied before.
            for (char* t = std::strtok(argv[i + 1], ","); t; t = std::strtok(nullptr, ","))
                o.only.insert(std::atoi(t));
        } else
            return false;
    }
    return !o.src.empty() && !o.out.empty() && (argc % 2 == 1);
}

// Written beside and renamed over, so a failed run never leaves half a file.
void WriteFile(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary file is in the same directory as its target, so the rename stays within one
    // file system.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename; Windows may refuse to rename a file
        // that is still open.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

fs::path MemberPath(const fs::path& out, int index) {
    std::string_view name = MemberNames()[index];
    // Going through u8string makes the path read the name as UTF-8 whatever the system's code
    // page.
    return out / fs::path(std::u8string(name.begin(), name.end()));
}

// Runs the makers on a few threads, slowest first; the results do not depend on the order.
std::vector<Bytes> MakeAll(const std::vector<MemberMaker>& makers, const Context& ctx,
                           const std::set<int>& only) {
    // Holds pointers into makers, which must stay unchanged until the threads are joined.
    std::vector<const MemberMaker*> queue;
    for (const MemberMaker& m : makers) {
        if (only.empty() || only.count(m.index)) queue.push_back(&m);
    }
    std::stable_sort(queue.begin(), queue.end(),
                     [](const MemberMaker* a, const MemberMaker* b) { return a->cost > b->cost; });
    // Slots go by member index, not queue position, so every index must be below makers.size().
    // Threads write without a lock, which relies on no two makers sharing an index. Members left
    // out by only stay empty.
    std::vector<Bytes> result(makers.size());
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::string error;
    auto work = [&] {
        // The atomic increment hands each queue position to one thread only.
        for (std::size_t i; (i = next++) < queue.size();) {
            try {
                result[queue[i]->index] = queue[i]->make(ctx);
            } catch (const std::exception& e) {
                std::lock_guard lock(errorLock);
                if (error.empty()) {
                    error = std::string(MemberNames()[queue[i]->index]) + ": " + e.what();
                }
                // Moves the counter to the end so no thread takes new work; makers already running
                // still finish. Only the first error is kept.
                next = queue.size();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, which becomes 2; 16 becomes 8.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back(work);
    // Joining comes before error and result are read, and before the locals that work captures by
    // reference go away.
    for (std::thread& t : pool)
        t.join();
    if (!error.empty()) throw std::runtime_error(error);
    return result;
}

void WriteListing(const fs::path& out, const std::vector<Bytes>& members) {
    std::string text = "index\tname\tbytes\n";
    for (int i = 0; i < kMemberCount; ++i) {
        text += std::to_string(i) + "\t" + std::string(MemberNames()[i]) + "\t" +
                std::to_string(members[i].size()) + "\n";
    }
    WriteFile(out / "members.tsv", Bytes(text.begin(), text.end()));
}

} // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: karvelle_assets --src <assets dir> --out <dir> [--archive <data.dat>]"
                     " [--only i,j,...]\n");
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    try {
        SilenceSynthLog();
        std::vector<MemberMaker> makers = Catalogue();
        std::vector<Bytes> members = MakeAll(makers, Context{opt.src}, opt.only);
        for (int i = 0; i < kMemberCount; ++i) {
            // Members not selected are empty here, and writing them would replace good files from
            // an earlier run.
            if (opt.only.empty() || opt.only.count(i))
                WriteFile(MemberPath(opt.out, i), members[i]);
        }
        // The listing, contact sheet and archive take the whole set of members, so a partial run
        // leaves the existing ones alone.
        if (opt.only.empty()) {
            WriteListing(opt.out, members);
            WriteFile(opt.out / "contact_field.png",
                      MakeContactSheet(members, FieldImageMembers()));
            if (!opt.archive.empty()) WriteFile(opt.archive, PackArchive(members));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "karvelle_assets: %s\n", e.what());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("karvelle_assets: %s in %.1f s\n",
                opt.only.empty() ? "all members" : "selected members", secs);
    return 0;
}
