// UTF-8 <-> UTF-16 as standard strings, for the tools, the tests and the program's
// own lines on standard error, which work with std::string (the program otherwise
// keeps to the C-style helpers of bwSys.h).
#pragma once

#include <cstdlib>
#include <string>

#include "bwSys.h"

inline std::string bwToUtf8(const char16_t* text) {
    char* converted = bwUtf16ToUtf8(text);
    std::string result = converted ? converted : "";
    free(converted);
    return result;
}

inline std::u16string bwToUtf16(const std::string& text) {
    char16_t* converted = bwUtf8ToUtf16(text.c_str());
    std::u16string result = converted ? converted : u"";
    free(converted);
    return result;
}
