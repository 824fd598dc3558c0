// Closing kernel handles (files, threads, events, timers, processes, snapshots).
#pragma once

#include "windef.h"

BOOL WINAPI CloseHandle(HANDLE handle);
