// The program's icons as text pixel art.
#pragma once

#include "Resources.h"

// The icon table and its length.
const ResourceIcon* ProgramIcons(int* count);
