// One Frame, initialised as the start-up does, for the whole input test program.
#include "framework/game/FrameTestSupport.h"

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new FrameTesting::FrameEnvironment());

} // namespace
