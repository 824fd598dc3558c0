// Every stage scene and boss phase by its class name, for the scene runner, the phase runner and
// tools/scene-sheet. A new scene class is one more row; SceneHeaders.h, made by the build,
// includes every header of game/stages and game/bosses.
#pragma once

#include <string>

// Made in the build folder, so included as a header of the include path.
#include <SceneHeaders.h>

#include "framework/game/image/FileImage.h"

namespace SceneTesting {

struct SceneRow {
    const char* name;
    // New from the plain heap, built under the current play screen.
    Qor::STGScene* (*make)();
};

template <class Scene> Qor::STGScene* Make() {
    return new Scene;
}

// A later phase of the stage-1 mid-boss, or a stage-1 closing scene, started on its own: at the
// phases' home, with its images loaded afresh.
template <class Phase> Qor::STGScene* MakeEyePhase() {
    return new Phase(270.0f, 120.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/眼2.png"),
                     Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png"));
}
template <class Fin> Qor::STGScene* MakeStage1Fin() {
    return new Fin(270.0f, 120.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png"));
}

// A later phase of the stage-1 boss started on its own: at the phases' home, with its images
// loaded afresh.
template <class Phase> Qor::STGScene* MakeBoss1Phase() {
    return new Phase(270.0f, 120.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/1ボス.png"),
                     Vesk::MakePtr<Vesk::Game::FileImage>(L"img/夜空.png"));
}

// A later phase of the stage-2 mid-boss, or its closing scene, started on its own: at the
// phases' home, with its images loaded afresh.
template <class Phase> Qor::STGScene* MakePumpkinPhase() {
    return new Phase(270.0f, 100.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/カボチャ.png"),
                     Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png"));
}
inline Qor::STGScene* MakePumpkinFin() {
    return new Qor::BossH2_fin(270.0f, 100.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/紫.png"));
}

// A later phase of the stage-2 boss, or its closing scene, started on its own: at the phases'
// home, with a record of its own.
template <class Phase> Qor::STGScene* MakeBoss2Phase() {
    return new Phase(270.0f, 100.0f, Qor::Boss2Data::Create());
}

// A later phase of the final boss, or its closing scene, started on its own: at (270, 120),
// with its images loaded afresh.
template <class Phase> Qor::STGScene* MakeFinalPhase() {
    return new Phase(270.0f, 120.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/ラスボス.png"),
                     Vesk::MakePtr<Vesk::Game::FileImage>(L"img/魔方陣背景.png"));
}
template <class Fin> Qor::STGScene* MakeFinalFin() {
    return new Fin(270.0f, 120.0f, Vesk::MakePtr<Vesk::Game::FileImage>(L"img/魔方陣背景.png"));
}

inline constexpr SceneRow kScenes[] = {
    {"Stage1", Make<Qor::Stage1>},
    {"Stage1_2", Make<Qor::Stage1_2>},
    {"Stage2", Make<Qor::Stage2>},
    {"Stage2_2", Make<Qor::Stage2_2>},
    {"Stage3", Make<Qor::Stage3>},
    {"BossH1_1", Make<Qor::BossH1_1>},
    {"Boss1_1", Make<Qor::Boss1_1>},
    {"BossH2_1", Make<Qor::BossH2_1>},
    {"Boss2_1", Make<Qor::Boss2_1>},
    {"Boss3_1", Make<Qor::Boss3_1>},
    // The stage-1 mid-boss and the stage-1 closing scenes.
    {"BossH1_2", MakeEyePhase<Qor::BossH1_2>},
    {"BossH1_3", MakeEyePhase<Qor::BossH1_3>},
    {"BossH1_4", MakeEyePhase<Qor::BossH1_4>},
    {"BossH1_fin", MakeStage1Fin<Qor::BossH1_fin>},
    {"Boss1_fin", MakeStage1Fin<Qor::Boss1_fin>},
    // The stage-1 boss.
    {"Boss1_2", MakeBoss1Phase<Qor::Boss1_2>},
    {"Boss1_3", MakeBoss1Phase<Qor::Boss1_3>},
    {"Boss1_4", MakeBoss1Phase<Qor::Boss1_4>},
    {"Boss1_5", MakeBoss1Phase<Qor::Boss1_5>},
    {"Boss1_6", MakeBoss1Phase<Qor::Boss1_6>},
    // The stage-2 mid-boss and its closing scene.
    {"BossH2_2", MakePumpkinPhase<Qor::BossH2_2>},
    {"BossH2_3", MakePumpkinPhase<Qor::BossH2_3>},
    {"BossH2_4", MakePumpkinPhase<Qor::BossH2_4>},
    {"BossH2_fin", MakePumpkinFin},
    // The stage-2 boss and its closing scene.
    {"Boss2_2", MakeBoss2Phase<Qor::Boss2_2>},
    {"Boss2_3", MakeBoss2Phase<Qor::Boss2_3>},
    {"Boss2_4", MakeBoss2Phase<Qor::Boss2_4>},
    {"Boss2_5", MakeBoss2Phase<Qor::Boss2_5>},
    {"Boss2_6", MakeBoss2Phase<Qor::Boss2_6>},
    {"Boss2_fin", MakeBoss2Phase<Qor::Boss2_fin>},
    // The final boss's later phases and its closing scene.
    {"Boss3_2", MakeFinalPhase<Qor::Boss3_2>},
    {"Boss3_3", MakeFinalPhase<Qor::Boss3_3>},
    {"Boss3_10", MakeFinalPhase<Qor::Boss3_10>},
    {"Boss3_fin", MakeFinalFin<Qor::Boss3_fin>},
    // The final boss's phases 4 to 9.
    {"Boss3_4", MakeFinalPhase<Qor::Boss3_4>},
    {"Boss3_5", MakeFinalPhase<Qor::Boss3_5>},
    {"Boss3_6", MakeFinalPhase<Qor::Boss3_6>},
    {"Boss3_7", MakeFinalPhase<Qor::Boss3_7>},
    {"Boss3_8", MakeFinalPhase<Qor::Boss3_8>},
    {"Boss3_9", MakeFinalPhase<Qor::Boss3_9>},
};

// The row of a class name (without Qor::), or null.
inline const SceneRow* FindScene(const std::string& name) {
    for (const SceneRow& row : kScenes)
        if (name == row.name) return &row;
    return nullptr;
}

} // namespace SceneTesting
