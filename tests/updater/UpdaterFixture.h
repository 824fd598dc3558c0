// Runs of the updater routine on made-up installations: small stand-in resources, an old install
// cut from a small archive, one forked child per run in a scratch folder with its boxes answered
// and its file calls seen (or failed, or ended) through the layer's test hooks, and whole folder
// trees compared byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <platform_test.h>
#include <wcharconv.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/updater/StandInUpdate.h"
#include "updater/Qorvane.h"
#include "updater/UpdateData.h"

namespace UpdaterTest {

namespace fs = std::filesystem;
using Qorvane::Bytes;

inline const std::string kConfirm = "アップデートを実行します。\r\nセーブデータ、リプレイはすべて初"
                                    "期化されます。\r\nよろしいですか？";
inline const std::string kGameMissing = "Karvelleが見つかりません。";
inline const std::string kArchiveMissing = "data.datが見つかりません。";
inline const std::string kAlready = "既にver1.10になっています。";
inline const std::string kReadFailed = "ファイルを正常に読み取れませんでした。";
inline const std::string kDone = "正常に完了しました。";
inline const std::string kCaption = "Karvelle　～Tessmoor～";
constexpr int kErrorStatus = 3;

// One entry of a folder tree: its kind, mode bits and bytes (a link's target).
struct Node {
    char kind; // 'f' file, 'd' folder, 'l' link
    unsigned mode;
    std::string bytes;
    bool operator==(const Node&) const = default;
};
using Tree = std::map<std::string, Node>;

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
}

inline Tree Snapshot(const fs::path& root) {
    Tree tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        struct stat st;
        ::lstat(it->path().c_str(), &st);
        Node node{'f', unsigned(st.st_mode & 07777), {}};
        if (S_ISLNK(st.st_mode))
            node = Node{'l', 0, fs::read_symlink(it->path()).string()};
        else if (S_ISDIR(st.st_mode))
            node.kind = 'd';
        else
            node.bytes = readText(it->path());
        tree[it->path().lexically_relative(root).string()] = node;
    }
    return tree;
}

// What differs between two trees, for failure messages.
inline std::string Difference(const Tree& got, const Tree& want) {
    std::string out;
    for (const auto& [path, node] : want) {
        auto it = got.find(path);
        if (it == got.end())
            out += "  missing " + path + "\n";
        else if (!(it->second == node))
            out += "  differs " + path + " (" + std::to_string(it->second.bytes.size()) +
                   " bytes, mode " + std::to_string(it->second.mode) + ")\n";
    }
    for (const auto& [path, node] : got)
        if (!want.count(path)) out += "  extra " + path + "\n";
    return out;
}

struct Box {
    std::string text;
    std::string caption;
    UINT type;
};

struct Call {
    std::string api;
    std::string path;
};

struct Outcome {
    int status = -1; // exit status, or 128 + signal
    std::vector<Box> boxes;
    std::vector<Call> calls;

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Box& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
};

// Asked for each file call in the child: the call's index, name and path; returns the error to
// fail it with, or ERROR_SUCCESS. It may end the process.
using CallPolicy =
    std::function<DWORD(size_t index, const std::string& api, const std::string& path)>;

struct RunOptions {
    int confirm = IDYES;
    bool answerBoxes = true; // false: nobody answers and there is no display
    mode_t umask = 022;
    CallPolicy calls = nullptr;
};

namespace detail {

inline void send(int fd, char tag, const std::string& a, const std::string& b, UINT n) {
    std::string record = std::string(1, tag) + a + '\x1f' + b + '\x1f' + std::to_string(n) + '\x1e';
    for (size_t done = 0; done < record.size();) {
        ssize_t w = ::write(fd, record.data() + done, record.size() - done);
        if (w <= 0) break;
        done += size_t(w);
    }
}

inline std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

struct Child {
    pid_t pid = -1;
    int output = -1;
};

// Forks the routine working in folder; with a gate (a pipe), it starts once the gate's write end
// closes.
inline Child startUpdater(const fs::path& folder, const Update& update, const RunOptions& options,
                          const int* gate = nullptr) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        int out = pipeFds[1];
        if (gate) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {
            }
        }
        ::umask(options.umask);
        if (::chdir(folder.c_str()) != 0) ::_exit(120);
        update.Install();
        if (options.answerBoxes) {
            int confirm = options.confirm;
            PlatformTest::SetMessageBoxHandler(
                [out, confirm](const std::wstring& text, const std::wstring& caption, UINT type) {
                    detail::send(out, 'B', WideText::ToUtf8(text), WideText::ToUtf8(caption), type);
                    return (type & 0xF) == MB_YESNO ? confirm : IDOK;
                });
        } else {
            ::setenv("KARVELLE_MESSAGE_BOX", "stderr", 1);
        }
        if (options.calls) {
            auto counter = std::make_shared<size_t>(0);
            CallPolicy policy = options.calls;
            PlatformTest::SetFileCallHook(
                [out, counter, policy](const char* api, const std::string& path) {
                    size_t index = (*counter)++;
                    detail::send(out, 'C', api, path, 0);
                    return policy(index, api, path);
                });
        }
        ::_exit(Qorvane::wWinMain(nullptr, nullptr, nullptr, 0));
    }
    ::close(pipeFds[1]);
    return {pid, pipeFds[0]};
}

inline Outcome collect(Child child) {
    std::string received;
    char buffer[4096];
    for (ssize_t n; (n = ::read(child.output, buffer, sizeof buffer)) > 0;)
        received.append(buffer, size_t(n));
    ::close(child.output);
    Outcome run;
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (const std::string& record : detail::split(received, '\x1e')) {
        if (record.empty()) continue;
        std::vector<std::string> f = detail::split(record.substr(1), '\x1f');
        if (f.size() != 3) continue;
        if (record[0] == 'B')
            run.boxes.push_back({f[0], f[1], UINT(std::stoul(f[2]))});
        else
            run.calls.push_back({f[0], f[1]});
    }
    return run;
}

} // namespace detail

// Runs the routine in a child working in folder.
inline Outcome RunUpdater(const fs::path& folder, const Update& update,
                          const RunOptions& options = {}) {
    detail::Child child = detail::startUpdater(folder, update, options);
    if (child.pid < 0) return {};
    return detail::collect(child);
}

// Runs n routines in folder, released at the same instant; the texts of each one's boxes.
inline std::vector<std::vector<std::string>> RunTogether(const fs::path& folder,
                                                         const Update& update, int n) {
    int gate[2];
    if (::pipe(gate) != 0) return {};
    std::vector<detail::Child> children;
    for (int i = 0; i < n; ++i)
        children.push_back(detail::startUpdater(folder, update, {}, gate));
    ::close(gate[0]);
    ::close(gate[1]);
    std::vector<std::vector<std::string>> texts;
    for (const detail::Child& child : children)
        texts.push_back(child.pid < 0 ? std::vector<std::string>{}
                                      : detail::collect(child).Texts());
    return texts;
}

// Every call goes ahead; the clean run's list of calls.
inline DWORD allowAll(size_t, const std::string&, const std::string&) {
    return ERROR_SUCCESS;
}

// The sizes of the earlier builds' executables; their bytes are never read.
constexpr uint32_t kIntermediateA = 1036288;
constexpr uint32_t kIntermediateB = 1042944;
constexpr uint32_t kOldest = 1010176;

// A scratch folder holding one installation of the game, with saves and replays.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        base = fs::temp_directory_path() /
               ("qorvane-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        dir = base / "install";
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(base); }

    void write(const std::string& name, const std::string& bytes, unsigned mode = 0644) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
        fs::permissions(dir / name, fs::perms(mode));
    }
    void write(const std::string& name, const Bytes& bytes, unsigned mode = 0644) {
        write(name, std::string(bytes.begin(), bytes.end()), mode);
    }
    void folder(const std::string& name) {
        fs::create_directories(dir / name);
        fs::permissions(dir / name, fs::perms(0755));
    }

    // The game of the build whose executable has gameBytes, its archive of n members, the saves
    // and a replay folder with two replays, a capitalised name, a folder and a link.
    void MakeInstall(uint32_t gameBytes, int n = 0, bool replays = true) {
        if (n == 0)
            n = gameBytes == kOldest ? Qorvane::kOldestMembers : Qorvane::kIntermediateMembers;
        write("Karvelle", std::string(gameBytes, 'K'), 0755);
        write("data.dat", update.OldArchive(n));
        write("score.dat", std::string(100, 's'));
        write("score2.dat", std::string(8, '\1'));
        if (!replays) return;
        write("replay/rep_01.dat", std::string("replay one"));
        write("replay/rep_60.dat", std::string("replay sixty"));
        write("replay/x.DAT", std::string("capitals"));
        write("replay/notes.txt", std::string("notes"));
        folder("replay/keep.dat");
        write("replay/keep.dat/inner.dat", std::string("inside"));
        fs::create_symlink("x.DAT", dir / "replay/link.dat");
    }

    // The tree a successful update leaves from before: the new pair, no saves, replays, backups
    // or new files.
    Tree NewTree(const Tree& before, mode_t umask = 022) const {
        Tree tree;
        for (const auto& [path, node] : before) {
            bool replay = path.starts_with("replay/") && path.ends_with(".dat") &&
                          path.find('/', 7) == std::string::npos && node.kind == 'f';
            bool gone = replay || path == "score.dat" || path == "score2.dat" ||
                        path.ends_with(".old") || path.ends_with(".old2") || path.ends_with(".new");
            if (!gone) tree[path] = node;
        }
        const Bytes& game = update.Game();
        tree["Karvelle"] =
            Node{'f', 0777u & ~unsigned(umask), std::string(game.begin(), game.end())};
        tree["data.dat"] = Node{'f', 0666u & ~unsigned(umask),
                                std::string(update.archive.begin(), update.archive.end())};
        if (!tree.count("replay")) tree["replay"] = Node{'d', 0777u & ~unsigned(umask), {}};
        return tree;
    }

    // before, with the replay folder that the routine makes when it goes past the question.
    static Tree WithReplayFolder(Tree before) {
        if (!before.count("replay")) before["replay"] = Node{'d', 0755, {}};
        return before;
    }

    Update update;
    fs::path base;
    fs::path dir;
};

} // namespace UpdaterTest
