#pragma once

// windows.h for the Windows side. The settings store's operations share their
// names with two of its macros, which are taken back here.
#include <windows.h>

#undef GetProfileString
#undef WriteProfileString
