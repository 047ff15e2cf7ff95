// Accent folding for the search and for 8-bit text, and the 8-bit string.
#pragma once

#include "bwTypes.h"

// Search folding: 'a' to 'z' for letters (accents dropped), ' ' for everything else.
char16_t bwFoldSearchChar(char16_t unit);
// 8-bit folding: a few accented lower-case letters to their base letter, the rest to their low byte.
char bwFoldAnsiChar(char16_t unit);

constexpr int bwFoldedAnsiBufferSize = 3072;
// The text folded to 8 bits in a static buffer, valid until the next call; cut at 3071 bytes.
char* bwWcsToFoldedAnsi(const char16_t* text);
// The value of the leading digits (at most 1023 are read); 0 without digits or when too large for an int.
int bwParseDigitsA(const char* text);

class bwAnsiStr {
public:
    explicit bwAnsiStr(const char16_t* text);
    ~bwAnsiStr() { Free(); }
    bwAnsiStr(const bwAnsiStr&) = delete;
    bwAnsiStr& operator=(const bwAnsiStr&) = delete;

    void Free();
    char* GetBuffer() const { return text; }
    int ToInt() const;

    char* text = nullptr;
    int length = 0;
};
