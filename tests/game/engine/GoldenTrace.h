// Golden traces: a run's state hash every so many steps, written as text lines, with digests of
// the state hash's log per object class and per field, so that a run that no longer matches is
// told the first step, object and field that differ. Used by the replay checker and the scene
// goldens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Qor {
class GamePanel;
}

namespace GoldenTrace {

// The steps between two lines of a golden's trace.
constexpr int32_t kEvery = 60;

// The run after one step: "stage <s> step <n> hash <16 hex>", then the digests.
struct Line {
    int32_t stage = 0;
    int32_t step = 0;
    uint64_t hash = 0;
    // " <object>*<count>:<hex>/<digits>" per object class in the log's order: the class's
    // objects, a digest of their lines and one digit per field name.
    std::string digests;
    // The state hash's log, for a line made from a run; empty for a parsed one.
    std::string log;
};

// The run's state now; stage counts from 1.
Line LineOf(const Qor::GamePanel& game, int32_t step);
// The digests of a state hash's log.
std::string Digests(const std::string& log);

std::string Format(const Line& line);
// False for a line that is not a step line.
bool Parse(const std::string& text, Line& line);

// What first differs between a golden's step and the run's: "object <class> (<counts>), field
// <name>"; got is a line made from the run.
std::string Difference(const Line& expected, const Line& got);

// Compares a run's trace lines (and its last line) with a golden's text. Empty when they agree;
// else "<name>: step <n>, stage <s>: ..." naming the first differing step, object and field.
std::string Compare(const std::string& name, const std::string& golden,
                    const std::vector<Line>& lines, const std::string& last);

} // namespace GoldenTrace
