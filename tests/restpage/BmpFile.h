// Picture files for the restaurant fixtures, written by the tests themselves.
#pragma once

#include <cstdint>
#include <string>

// A 24-bit BMP of w x h pixels in one colour (0xRRGGBB).
std::string MakeBmp(int w, int h, uint32_t rgb);
