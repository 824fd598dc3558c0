// Where a step of the real play screen spends its time, without touching the play screen: the
// updates end with the last effect of layer 7, and the deletion pass starts with a dead shot at
// the head of the enemy shots (the benchmark puts one there before every step).
#pragma once

#include "BenchClock.h"
#include "game/engine/Effect.h"
#include "game/engine/Shot.h"

namespace StepMarks {

// Thread CPU times of the step being measured; start and ended are the benchmark's to set.
struct Marks {
    double start = 0, updated = 0, tested = 0, ended = 0;
};
inline Marks marks;

class UpdatesEnd : public Qor::Effect {
public:
    UpdatesEnd() : Qor::Effect(0.0f, 0.0f, 7) {}
    void Update() override { marks.updated = ThreadSeconds(); }
    void Draw(Vesk::Game::Graphics2D*) override {}
};

class DeletionStart : public Qor::Shot {
public:
    DeletionStart() : Qor::Shot(Vesk::Ptr<Qor::Shape, 0>(), 0.0f, 0.0f) { alive = false; }
    ~DeletionStart() override { marks.tested = ThreadSeconds(); }
    void Update() override {}
    void Draw(Vesk::Game::Graphics2D*) override {}
};

} // namespace StepMarks
