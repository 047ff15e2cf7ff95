// Records the largest single block asked of operator new, so that a test can show that a
// decoder refused a huge picture before allocating anything for it.
#pragma once

#include <cstddef>

void ResetLargestAllocation();
size_t LargestAllocation();
