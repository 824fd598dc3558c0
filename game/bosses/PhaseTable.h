// The table of every boss phase: hit points, hit circle, where it starts and moves home, the
// constructor's clear, the reward its script drops and the form of its opening. Constructors
// and scripts take their numbers from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Qor {

// The enemy shots a phase's constructor clears.
enum class ShotClear {
    None,
    // Cancellable shots vanish without items.
    Sparing,
    // Every shot and pending shot leaves an item.
    ToItems,
};

// The opening of a phase's script, before it can be hit (BossPhase.h).
enum class Prologue {
    Standard,
    EyeOpening,
    Music,
    Long,
};

inline constexpr int32_t kNoRewardItem = -1;

struct PhaseRow {
    // A first phase places itself with this velocity; a later one is built where its
    // predecessor died.
    struct Start {
        float x;
        float y;
        float vy;
    };
    // The constructor's move home; 0 frames for none.
    struct Home {
        float x = 0.0f;
        float y = 0.0f;
        int32_t frames = 0;
    };
    // An extra item (1 bomb, 2 extra life) and point items, dropped where the script says.
    struct Reward {
        int32_t item = kNoRewardItem;
        int32_t points = 0;
    };

    // The class name.
    std::string_view name;
    int32_t hp;
    // 0: no hit shape until the script sets one.
    float radius;
    std::optional<Start> start = {};
    Home home = {};
    ShotClear clear = ShotClear::None;
    Reward reward = {};
    Prologue prologue = Prologue::Standard;
};

namespace PhaseRows {

using enum Prologue;
using enum ShotClear;
using Start = PhaseRow::Start;

inline constexpr PhaseRow kAll[] = {
    {.name = "BossH1_1",
     .hp = 1300,
     .radius = 0.0f,
     .start = Start{270.0f, 110.0f, 0.0f},
     .clear = ToItems,
     .prologue = EyeOpening},
    {.name = "BossH1_2",
     .hp = 1500,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing},
    {.name = "BossH1_3",
     .hp = 1600,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing,
     .reward = {.points = 10}},
    {.name = "BossH1_4",
     .hp = 1800,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing},
    {.name = "Boss1_1",
     .hp = 1300,
     .radius = 30.0f,
     .start = Start{270.0f, -10.0f, 2.0f},
     .prologue = Music},
    {.name = "Boss1_2", .hp = 600, .radius = 30.0f, .home = {270.0f, 120.0f, 60}, .clear = Sparing},
    {.name = "Boss1_3",
     .hp = 1700,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing,
     .reward = {.points = 20}},
    {.name = "Boss1_4",
     .hp = 1200,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing},
    {.name = "Boss1_5",
     .hp = 1300,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing,
     .reward = {.item = 2, .points = 20}},
    {.name = "Boss1_6",
     .hp = 1550,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .clear = Sparing},
    {.name = "BossH2_1",
     .hp = 1800,
     .radius = 40.0f,
     .start = Start{270.0f, -50.0f, 0.0f},
     .home = {270.0f, 100.0f, 60},
     .prologue = Long},
    {.name = "BossH2_2", .hp = 1800, .radius = 40.0f, .home = {270.0f, 100.0f, 60}},
    {.name = "BossH2_3",
     .hp = 1800,
     .radius = 40.0f,
     .home = {270.0f, 100.0f, 60},
     .reward = {.points = 20}},
    {.name = "BossH2_4", .hp = 2400, .radius = 40.0f, .home = {270.0f, 100.0f, 60}},
    {.name = "Boss2_1",
     .hp = 1800,
     .radius = 30.0f,
     .start = Start{470.0f, -40.0f, 0.0f},
     .home = {270.0f, 100.0f, 60},
     .prologue = Music},
    {.name = "Boss2_2", .hp = 1800, .radius = 30.0f, .home = {270.0f, 100.0f, 2}},
    {.name = "Boss2_3",
     .hp = 1800,
     .radius = 30.0f,
     .home = {270.0f, 120.0f, 60},
     .reward = {.item = 2, .points = 20}},
    {.name = "Boss2_4", .hp = 1800, .radius = 30.0f, .home = {270.0f, 100.0f, 60}},
    {.name = "Boss2_5",
     .hp = 1800,
     .radius = 30.0f,
     .home = {270.0f, 100.0f, 60},
     .reward = {.points = 20}},
    {.name = "Boss2_6", .hp = 2400, .radius = 30.0f, .home = {270.0f, 100.0f, 60}},
    {.name = "Boss3_1",
     .hp = 1200,
     .radius = 50.0f,
     .start = Start{270.0f, -20.0f, 0.0f},
     .prologue = Music},
    {.name = "Boss3_2", .hp = 2400, .radius = 50.0f, .home = {270.0f, 120.0f, 60}},
    {.name = "Boss3_3",
     .hp = 2000,
     .radius = 50.0f,
     .home = {270.0f, 120.0f, 60},
     .reward = {.item = 1, .points = 20}},
    {.name = "Boss3_4", .hp = 2500, .radius = 50.0f, .home = {270.0f, 120.0f, 60}},
    {.name = "Boss3_5",
     .hp = 1750,
     .radius = 50.0f,
     .home = {270.0f, 120.0f, 60},
     .reward = {.points = 20}},
    {.name = "Boss3_6", .hp = 2600, .radius = 50.0f, .home = {270.0f, 120.0f, 60}},
    {.name = "Boss3_7",
     .hp = 3430,
     .radius = 50.0f,
     .home = {338.2f, 150.0f, 70},
     .reward = {.points = 20}},
    {.name = "Boss3_8", .hp = 2700, .radius = 50.0f, .home = {270.0f, 150.0f, 60}},
    {.name = "Boss3_9", .hp = 1900, .radius = 50.0f, .home = {270.0f, 150.0f, 60}},
    {.name = "Boss3_10", .hp = 3700, .radius = 50.0f, .home = {270.0f, 150.0f, 60}},
};

} // namespace PhaseRows

inline constexpr auto& kPhaseTable = PhaseRows::kAll;

// The row of a class, at compile time: a name the table lacks does not compile.
consteval const PhaseRow& PhaseRowOf(std::string_view name) {
    for (const PhaseRow& row : kPhaseTable)
        if (row.name == name) return row;
    throw "no such phase";
}

} // namespace Qor
