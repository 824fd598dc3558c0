// golden_search SHIP DIFFICULTY SEED OUT [--jobs N] [--horizon STEPS]: plays a live run from the
// title's choice of ship and difficulty with keys a player could press, choosing every few steps
// the move whose look-ahead survives best: each candidate is played out in a forked copy of the
// process (the fork is the snapshot). Never continues. Files the run with the game's replay
// writer when the staff roll is reached, or the furthest run when the ship is lost. The choice
// does not depend on --jobs. tests/golden/ holds seed 1 of ship 0 on EASY, ship 1 on NORMAL and
// ship 2 on HARD (build/release/tools/golden_search 2 2 1 tests/golden/striker-hard.dat).
#include <dinput.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/game/Frame.h"
#include "game/app/saves/ReplayData.h"
#include "game/engine/BossScene.h"
#include "game/engine/Enemy.h"
#include "game/engine/PlayHooks.h"
#include "game/engine/Player.h"
#include "tools/golden/HeadlessPlay.h"
#include "wcharconv.h"

namespace {

// One held set of keys: a direction (0 none, then 8 compass points), slow mode, the shot always.
struct Move {
    int direction;
    bool slow;
    bool bomb;
};

constexpr int kDirections = 9;
constexpr int kDx[kDirections] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[kDirections] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
// Steps a chosen move is held before the next choice.
constexpr int kHold = 4;

struct Options {
    int ship = 0;
    int difficulty = 0;
    uint32_t seed = 1;
    std::string out;
    int jobs = 6;
    int horizon = 24;
};

uint32_t seedValue = 1;
uint32_t readClock() {
    return seedValue;
}

int32_t stepsRun = 0;
void stepEnded(Qor::GamePanel&) {
    ++stepsRun;
}

void keysOf(const Move& m, uint8_t* keys) {
    std::memset(keys, 0, 256);
    keys[DIK_Z] = 0x80;
    if (m.slow) keys[DIK_LSHIFT] = 0x80;
    if (m.bomb) keys[DIK_X] = 0x80;
    if (kDx[m.direction] < 0) keys[DIK_LEFT] = 0x80;
    if (kDx[m.direction] > 0) keys[DIK_RIGHT] = 0x80;
    if (kDy[m.direction] < 0) keys[DIK_UP] = 0x80;
    if (kDy[m.direction] > 0) keys[DIK_DOWN] = 0x80;
}

// Plays frames with the move held until `steps` more steps ran or the run ended; false when it
// ended.
bool hold(Qor::GamePanel& game, const Move& m, int steps) {
    uint8_t keys[256];
    keysOf(m, keys);
    const int32_t until = stepsRun + steps;
    while (stepsRun < until) {
        if (Golden::EndOf(game) != Golden::End::Playing) return false;
        Golden::RunFrame(keys);
        keys[DIK_X] = 0;
    }
    return Golden::EndOf(game) == Golden::End::Playing;
}

bool hitNow(const Qor::GamePanel& game) {
    return game.player && game.player->deathTimer > 0;
}

// Where the ship would like to be: under the boss or the lowest enemy, low on the field.
void target(const Qor::GamePanel& game, float& x, float& y) {
    x = 270.0f;
    y = 470.0f;
    if (game.boss) {
        x = game.boss->x;
        return;
    }
    float best = -1.0f;
    for (const Qor::Enemy* e : game.enemies)
        if (e->alive && e->y > best && e->y < 400.0f && e->x > 20.0f && e->x < 520.0f) {
            best = e->y;
            x = e->x;
        }
}

// The value of a played-out move: surviving first, then the latest hit, then points and place.
double rollout(Qor::GamePanel& game, const Move& first, int horizon) {
    const int32_t start = stepsRun;
    const int64_t score0 = game.score;
    const int32_t bombs0 = game.player->bombs;
    const int32_t lives0 = game.player->lives;
    const int32_t bossHp0 = game.boss ? game.boss->hp : 0;
    Qor::BossScene* boss0 = game.boss;
    int32_t hitAt = -1;
    Move m = first;
    for (int s = 0; s < horizon; ++s) {
        if (!hold(game, m, 1)) {
            if (Golden::EndOf(game) == Golden::End::StaffRoll) return 1e12;
            hitAt = stepsRun - start;
            break;
        }
        m.bomb = false;
        if (hitNow(game) || game.player->lives < lives0) {
            hitAt = stepsRun - start;
            break;
        }
    }
    double value = 0.0;
    if (hitAt >= 0) value -= 1e9 - hitAt * 1e6;
    value += double(game.score - score0) * 1e-3;
    if (game.boss && game.boss == boss0) value += double(bossHp0 - game.boss->hp) * 10.0;
    value -= double(bombs0 - game.player->bombs) * 2e5;
    float tx, ty;
    target(game, tx, ty);
    value -= std::fabs(game.player->x - tx) * 20.0 + std::fabs(game.player->y - ty) * 10.0;
    return value;
}

// Each candidate in a child; the values come back through one pipe each.
std::vector<double> evaluate(Qor::GamePanel& game, const std::vector<Move>& moves, int jobs,
                             int horizon) {
    std::vector<double> values(moves.size(), -1e18);
    size_t next = 0;
    struct Child {
        pid_t pid;
        int fd;
        size_t index;
    };
    std::vector<Child> running;
    while (next < moves.size() || !running.empty()) {
        while (next < moves.size() && int(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) std::abort();
            std::fflush(stdout);
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const double v = rollout(game, moves[next], horizon);
                (void)!write(fds[1], &v, sizeof v);
                _exit(0);
            }
            close(fds[1]);
            running.push_back({pid, fds[0], next++});
        }
        Child c = running.front();
        running.erase(running.begin());
        double v = -1e18;
        if (read(c.fd, &v, sizeof v) == sizeof v) values[c.index] = v;
        close(c.fd);
        waitpid(c.pid, nullptr, 0);
    }
    return values;
}

bool readOptions(int argc, char** argv, Options& o) {
    if (argc < 5) return false;
    o.ship = std::atoi(argv[1]);
    o.difficulty = std::atoi(argv[2]);
    o.seed = uint32_t(std::strtoul(argv[3], nullptr, 10));
    o.out = std::filesystem::absolute(argv[4]).string();
    for (int i = 5; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--jobs")
            o.jobs = std::max(1, std::atoi(argv[i + 1]));
        else if (a == "--horizon")
            o.horizon = std::max(kHold, std::atoi(argv[i + 1]));
        else
            return false;
    }
    return o.ship >= 0 && o.ship < 3 && o.difficulty >= 0 && o.difficulty < 3;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!readOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: golden_search SHIP DIFFICULTY SEED OUT [--jobs N] "
                             "[--horizon STEPS]\n");
        return 2;
    }
    Golden::HeadlessPlay headless(KARVELLE_DATA_DAT);
    if (!headless.ok) return 1;
    seedValue = o.seed;
    Qor::playHooks.readClock = readClock;
    Qor::playHooks.stepEnded = stepEnded;
    Vesk::Ptr<Qor::GamePanel> game = Vesk::MakePtr<Qor::GamePanel>(o.ship, o.difficulty);
    Golden::Start(game);
    std::vector<Move> moves;
    for (int d = 0; d < kDirections; ++d)
        for (bool slow : {false, true})
            moves.push_back({d, slow, false});
    int32_t lastReport = 0;
    while (Golden::EndOf(*game) == Golden::End::Playing) {
        std::vector<Move> tried = moves;
        std::vector<double> values = evaluate(*game, tried, o.jobs, o.horizon);
        size_t best = size_t(std::max_element(values.begin(), values.end()) - values.begin());
        // Every move is hit soon: a bomb with the best of them.
        if (values[best] < -5e8 && game->player->bombs > 0 && game->player->bombTimer == 0) {
            std::vector<Move> bombed = moves;
            for (Move& m : bombed)
                m.bomb = true;
            std::vector<double> bombedValues = evaluate(*game, bombed, o.jobs, o.horizon);
            const size_t b = size_t(std::max_element(bombedValues.begin(), bombedValues.end()) -
                                    bombedValues.begin());
            if (bombedValues[b] > values[best]) {
                tried = bombed;
                values = bombedValues;
                best = b;
            }
        }
        hold(*game, tried[best], kHold);
        if (stepsRun - lastReport >= 600) {
            lastReport = stepsRun;
            std::fprintf(stderr, "step %d stage %d frame %d lives %d bombs %d score %d\n", stepsRun,
                         game->stage + 1, game->frame, game->player->lives, game->player->bombs,
                         game->score);
        }
    }
    const Golden::End end = Golden::EndOf(*game);
    std::fprintf(stderr, "end %s stage %d steps %d score %d\n", Golden::EndName(end),
                 std::min(game->stage, 2) + 1, stepsRun, game->score);
    const bool saved =
        Qor::SaveReplay(WideText::FromUtf8(o.out).c_str(), game->difficulty, game->ship, game->seed,
                        L"GOLDEN", 0, game->GetRecordedInputs());
    if (!saved) std::fprintf(stderr, "%s: cannot be written\n", o.out.c_str());
    return saved && end == Golden::End::StaffRoll ? 0 : 1;
}
