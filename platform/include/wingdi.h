// GDI stock objects (only the null brush of the window class).
#pragma once

#include "windef.h"

#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH

HGDIOBJ WINAPI GetStockObject(int object);
