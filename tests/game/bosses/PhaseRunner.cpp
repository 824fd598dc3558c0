/*
 * Wraps a scene run and turns it into data that tests can query. Objects entering play are
 * described into spawns through a hook handed to the scene runner, and a step callback appends one
 * record to steps after each step. Both kinds of entry are read back by step number. Draws are
 * counted with a second generator of the same seed, which is advanced until its state equals the
 * run's, so the game's own generator is only read.
 */
#include "tests/game/bosses/PhaseRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <typeinfo>

#include "framework/game/sound/SoundManager.h"
#include "game/engine/DelayEffect.h"
#include "game/engine/Item.h"
#include "game/engine/Player.h"
#include "game/engine/STGScene.h"
#include "game/engine/SimpleShot.h"
#include "game/engine/StateHash.h"
#include "tests/game/engine/PlayTestSupport.h"
#include "tests/game/stages/SceneCatalogue.h"

namespace PhaseTesting {

namespace {

// More outputs than any step takes: a copy that has not caught up by then never will.
constexpr int64_t kMostDraws = 1 << 20;

float degrees(Qor::Angle heading) {
    return heading.GetRadians() * (180.0f / Qor::kPi);
}

void describeShot(const Qor::SimpleShot& shot, Spawn& spawn) {
    spawn.kind = shot.bulletKind;
    spawn.heading = degrees(shot.heading);
    if (const auto* angled = dynamic_cast<const Qor::AngleShot*>(&shot))
        spawn.speed = angled->speed;
}

Spawn describe(const Qor::Sprite& object, const SceneTesting::Added& added) {
    Spawn spawn{.added = added};
    // A pending shot is described by the shot it holds, so its kind and heading can be checked
    // before it enters play; if it holds none, kind stays -1 and only the delay is filled in.
    if (const auto* pending = dynamic_cast<const Qor::DelayEffect*>(&object)) {
        if (pending->shot) describeShot(*pending->shot, spawn);
        spawn.delay = pending->frames;
    } else if (const auto* shot = dynamic_cast<const Qor::SimpleShot*>(&object)) {
        describeShot(*shot, spawn);
    } else if (const auto* item = dynamic_cast<const Qor::Item*>(&object)) {
        spawn.kind = item->kind;
    }
    return spawn;
}

// The hook keeps a reference to the runner and can fire while the runner's constructor is still
// running, so it may touch only members built before scene.
SceneTesting::RunOptions runOptions(PhaseRunner& runner, const PhaseOptions& options) {
    return {.difficulty = options.difficulty,
            .ship = options.ship,
            .seed = options.seed,
            .replay = options.replay,
            .untouchable = options.untouchable,
            .onAdded = [&runner](const Qor::Sprite& object, const SceneTesting::Added& added) {
                runner.spawns.push_back(describe(object, added));
            }};
}

} // namespace

PhaseRunner::PhaseRunner(const std::string& phase, PhaseOptions options)
    : scene(phase, runOptions(*this, options)), pin(options.pin), rng(options.seed) {
    // The scene runner has failed the test and built no run.
    if (!SceneTesting::FindScene(phase)) return;
    // Brings the copy level with the run here, so that the first step's record does not include
    // the construction's draws.
    constructionDraws = drawsSince();
    if (pin && Game().player) {
        Game().player->x = pin->x;
        Game().player->y = pin->y;
    }
    PlayTesting::StepCallbacks().push_back([this](Qor::GamePanel& game) { stepEnded(game); });
}

std::string PhaseRunner::SceneName() const {
    const Qor::STGScene* current = Game().scene;
    if (!current) return "";
    const std::string name = SceneTesting::TypeName(typeid(*current));
    return name.rfind("Qor::", 0) == 0 ? name.substr(5) : name;
}

void PhaseRunner::Kill(int32_t power) {
    Qor::BossScene* boss = Boss();
    if (!boss) return;
    Game().AddPlayerShot(new PlayTesting::TestPShot("kill", boss->x, boss->y, power));
}

// Values go behind those still queued, so successive calls add up.
void PhaseRunner::ForceDraws(std::vector<float> values) {
    Game().forcedDraws.insert(Game().forcedDraws.end(), values.begin(), values.end());
}

// Only stores the point; the ship is moved when stepEnded next runs.
void PhaseRunner::Pin(Point at) {
    pin = at;
}

std::vector<Spawn> PhaseRunner::SpawnsAt(int32_t step, const std::string& type,
                                         bool pending) const {
    std::vector<Spawn> found;
    for (const Spawn& s : spawns)
        if (s.added.step == step && (type.empty() || s.added.type == type) &&
            (!pending || s.delay > 0))
            found.push_back(s);
    return found;
}

// Relies on stepEnded adding one record per step from step 1 on, so step 1 is at index 0. A step
// out of range fails the test and yields an empty record, which keeps the returned reference
// valid.
const StepRecord& PhaseRunner::At(int32_t step) const {
    static const StepRecord none{};
    if (step < 1 || step > int32_t(steps.size())) {
        ADD_FAILURE() << "no record of step " << step;
        return none;
    }
    return steps[size_t(step - 1)];
}

void PhaseRunner::stepEnded(Qor::GamePanel& game) {
    if (&game != &Game()) return;
    StepRecord record{.step = Steps(), .scene = SceneName()};
    if (const Qor::BossScene* boss = game.boss) {
        record.boss = true;
        record.x = boss->x;
        record.y = boss->y;
        record.hp = boss->hp;
        record.invincible = boss->invincible;
        record.shape = bool(boss->hitShape);
    }
    record.fadeFrames = Vesk::Game::SoundManager::GetInstance()->fadeFrames;
    const Qor::MusicRoomData& room = Qor::LoadMusicRoomData();
    std::copy(std::begin(room.flag), std::end(room.flag), record.musicRoom.begin());
    record.draws = drawsSince();
    record.hash = Qor::HashState(game);
    steps.push_back(record);
    // Done after the hash, so the record shows the ship where the step left it, and the next step
    // starts from the pin.
    if (pin && game.player) {
        game.player->x = pin->x;
        game.player->y = pin->y;
    }
}

// Compares before advancing, so a step without draws gives 0 and one with three outputs gives 3.
// If no state matches, the test fails, -1 is returned and the copy is set to the run's state, so
// later steps count correctly again.
int64_t PhaseRunner::drawsSince() {
    const std::mt19937& target = Game().rng;
    for (int64_t n = 0; n <= kMostDraws; ++n) {
        if (rng == target) return n;
        rng();
    }
    ADD_FAILURE() << "the generator ran more than " << kMostDraws << " outputs ahead";
    rng = target;
    return -1;
}

} // namespace PhaseTesting
