// Multimedia system services.
#pragma once

#include "windows.h"

#include "timeapi.h"
