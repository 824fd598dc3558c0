// One Frame and one scratch folder for the whole screens test program.
#include "tests/game/app/ScreenTestSupport.h"

namespace {

const auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ScreenTesting::ScreenEnvironment());

} // namespace
