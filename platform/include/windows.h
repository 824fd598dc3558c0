// The subset of the Windows API this program uses, implemented over POSIX, SDL2 and OpenGL.
#pragma once

#include "windef.h"
#include "minwinbase.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "handleapi.h"
#include "fileapi.h"
#include "winbase.h"
#include "sysinfoapi.h"
#include "timezoneapi.h"
