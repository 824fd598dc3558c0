// Multimedia system services: the millisecond clock and timer resolution.
#pragma once

#include "windows.h"

#include "timeapi.h"
