// Helpers for tests on UTF-16 text.
#pragma once

#include <string>

#include "bwTypes.h"

// The text as UTF-16, for comparisons with u"" literals; null counts as the empty text.
inline std::u16string U16(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }
