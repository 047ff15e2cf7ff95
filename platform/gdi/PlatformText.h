// UTF-16 <-> UTF-8 for the platform's edges: file names, the trace, the host's
// scripts and the shell's web addresses. Unpaired surrogates and bad UTF-8 bytes
// become U+FFFD.
#pragma once

#include <string>

std::string PlatformUtf16ToUtf8(const char16_t* text);  // null is the empty text
std::u16string PlatformUtf8ToUtf16(const std::string& text);
