// The subset of the Windows API this program uses, implemented over POSIX, SDL2 and OpenGL.
#pragma once

#include "windef.h"
#include "winnt.h"
#include "winerror.h"
#include "errhandlingapi.h"
#include "handleapi.h"
#include "fileapi.h"
#include "memoryapi.h"
#include "synchapi.h"
#include "winbase.h"
#include "processthreadsapi.h"
#include "profileapi.h"
#include "libloaderapi.h"
#include "sysinfoapi.h"
#include "winuser.h"
#include "wingdi.h"
