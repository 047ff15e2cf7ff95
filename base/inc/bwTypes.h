// Basic types of the base library: the 16-bit text unit and the success values.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef NOMVA_BOOL_DEFINED
#define NOMVA_BOOL_DEFINED
typedef int BOOL;
#endif
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// The one folder separator of every path the program builds.
constexpr char16_t bwPathSeparator = u'/';
