// The opening every stage's first scene plays before its timeline: the music stopped, the white
// flash, the stage's music marked heard, the scenario text copied out, and two waits.
#pragma once

#include <cstdint>

namespace Qor {

class Effect;
class STGScene;

struct StageOpening {
    // Every enemy bullet, pending ones too, turned into items first.
    bool clearShots;
    // The stage's white flash, new on the TLSF heap.
    Effect* (*makeFlash)();
    const wchar_t* music;
    // The music room's byte of the track.
    int32_t musicTrack;
    const wchar_t* scenarioMember;
    const wchar_t* scenarioPath;
    // After the copy, before the timeline.
    int32_t secondWait;
};

// Runs the opening inside scene's script; returns after its second wait.
void OpenStage(STGScene& scene, const StageOpening& opening);

} // namespace Qor
