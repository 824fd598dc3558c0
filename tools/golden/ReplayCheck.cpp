// replay_check FILE... [--every N] [--trace OUT] [--golden TRACE] [--most STEPS]: plays replay
// files as the replay list does, on the real play screen without a window, sound or pacing, as
// fast as it runs. Prints "stage <s> step <n> hash <h>" every N steps and a last line "end <how>
// stage <s> steps <n> score <points>". --trace writes the golden trace (every 60th step with its
// digests, then the last line); --golden compares the run with one and names the first step,
// object and field that differ. Exit 0 when every file played (and matched), 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "game/app/saves/ReplayData.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/StateHash.h"
#include "tests/game/engine/GoldenTrace.h"
#include "tools/golden/HeadlessPlay.h"
#include "wcharconv.h"

namespace {

struct Options {
    std::vector<std::string> files;
    int32_t every = 0;
    std::string trace;
    std::string golden;
    int32_t most = 500000;
};

bool readOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--every" && hasValue)
            o.every = std::atoi(argv[++i]);
        else if (a == "--trace" && hasValue)
            o.trace = argv[++i];
        else if (a == "--golden" && hasValue)
            o.golden = argv[++i];
        else if (a == "--most" && hasValue)
            o.most = std::atoi(argv[++i]);
        else if (a.rfind("--", 0) == 0)
            return false;
        else
            o.files.push_back(a);
    }
    const bool single = o.trace.empty() && o.golden.empty();
    return !o.files.empty() && o.every >= 0 && o.most > 0 && (single || o.files.size() == 1);
}

struct Played {
    std::vector<GoldenTrace::Line> lines;
    std::string last;
};

// Counted by the play screen's hook after every step that ran.
int32_t stepsRun = 0;
void stepEnded(Qor::GamePanel&) {
    ++stepsRun;
}

bool play(const std::string& file, const Options& o, bool traced, Played& played) {
    Vesk::Ptr<Qor::ReplayData> record = Qor::OpenReplay(WideText::FromUtf8(file).c_str());
    if (!record) {
        std::fprintf(stderr, "%s: cannot be opened\n", file.c_str());
        return false;
    }
    if (!record->usable) {
        std::fprintf(stderr,
                     "%s: damaged: its header, difficulty, ship or sections are not those of a "
                     "replay the game plays\n",
                     file.c_str());
        return false;
    }
    stepsRun = 0;
    Qor::playHooks.stepEnded = stepEnded;
    Vesk::Ptr<Qor::GamePanel> game = Vesk::MakePtr<Qor::GamePanel>(record);
    Golden::Start(game);
    Golden::End end = Golden::End::Playing;
    int32_t printed = 0;
    while ((end = Golden::EndOf(*game)) == Golden::End::Playing && stepsRun < o.most) {
        Golden::RunFrame();
        if (stepsRun == printed) continue;
        printed = stepsRun;
        if (o.every > 0 && stepsRun % o.every == 0)
            std::printf("stage %d step %d hash %016llx\n", game->stage + 1, stepsRun,
                        static_cast<unsigned long long>(Qor::HashState(*game)));
        if (traced && stepsRun % GoldenTrace::kEvery == 0)
            played.lines.push_back(GoldenTrace::LineOf(*game, stepsRun));
    }
    const int32_t stage = std::min(game->stage, Qor::GamePanel::kStages - 1) + 1;
    played.last = "end " + std::string(end == Golden::End::Playing ? "stopped" : EndName(end)) +
                  " stage " + std::to_string(stage) + " steps " + std::to_string(stepsRun) +
                  " score " + std::to_string(game->score);
    std::printf("%s\n", played.last.c_str());
    Vesk::Game::Frame::GetInstance()->panels.clear();
    return true;
}

std::string readWhole(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = bool(in);
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!readOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: replay_check FILE... [--every N] [--most STEPS]\n"
                             "       replay_check FILE --trace OUT | --golden TRACE\n");
        return 2;
    }
    // The files are named from here; the run goes on in a scratch folder.
    for (std::string& file : o.files)
        file = std::filesystem::absolute(file).lexically_normal().string();
    if (!o.trace.empty()) o.trace = std::filesystem::absolute(o.trace).string();
    if (!o.golden.empty()) o.golden = std::filesystem::absolute(o.golden).string();
    std::string golden;
    if (!o.golden.empty()) {
        bool read = false;
        golden = readWhole(o.golden, read);
        if (!read) {
            std::fprintf(stderr, "%s: cannot be read\n", o.golden.c_str());
            return 1;
        }
    }
    Golden::HeadlessPlay headless(KARVELLE_DATA_DAT);
    if (!headless.ok) return 1;
    bool allPlayed = true;
    for (const std::string& file : o.files) {
        const auto began = std::chrono::steady_clock::now();
        Played played;
        const bool traced = !o.trace.empty() || !o.golden.empty();
        if (!play(file, o, traced, played)) {
            allPlayed = false;
            continue;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::fprintf(stderr, "%s: played in %.1f s\n", file.c_str(), seconds);
        if (!o.trace.empty()) {
            std::ofstream out(o.trace, std::ios::binary);
            for (const GoldenTrace::Line& line : played.lines)
                out << GoldenTrace::Format(line) << '\n';
            out << played.last << '\n';
            if (!out) {
                std::fprintf(stderr, "%s: cannot be written\n", o.trace.c_str());
                allPlayed = false;
            }
        }
        if (!o.golden.empty()) {
            const std::string name = std::filesystem::path(o.golden).stem().string();
            const std::string difference =
                GoldenTrace::Compare(name, golden, played.lines, played.last);
            if (!difference.empty()) {
                std::fprintf(stderr, "%s\n", difference.c_str());
                allPlayed = false;
            }
        }
    }
    return allPlayed ? 0 : 1;
}
