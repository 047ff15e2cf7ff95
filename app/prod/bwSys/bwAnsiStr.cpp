// Accent folding for the search and for 8-bit text, and the 8-bit string.
#include "bwAnsiStr.h"

#include <climits>
#include <cstdlib>

#include "bwSys.h"

char16_t bwFoldSearchChar(char16_t u) {
    // Latin-1 letters from 192 to 255 with their base letter; 0 for those that are no plain letter.
    static constexpr char accented[64 + 1] =
        "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0\0"   // 192-223
        "aaaaaa\0ceeeeiiii\0nooooo\0\0uuuuy\0y";   // 224-255
    if (u >= 192 && u <= 255) {
        char base = accented[u - 192];
        return base ? static_cast<char16_t>(base) : u' ';
    }
    if (u >= u'A' && u <= u'Z') return static_cast<char16_t>(u + 32);
    if (u >= u'a' && u <= u'z') return u;
    return u' ';
}

char bwFoldAnsiChar(char16_t u) {
    switch (u) {
        case 225: case 226: return 'a';
        case 231: return 'c';
        case 233: return 'e';
        case 237: return 'i';
        case 241: return 'n';
        case 242: case 243: return 'o';
        case 250: case 251: return 'u';
        default: return static_cast<char>(u & 0xFF);
    }
}

char* bwWcsToFoldedAnsi(const char16_t* text) {
    static char buffer[bwFoldedAnsiBufferSize];
    int n = 0;
    for (; text && text[n] && n < bwFoldedAnsiBufferSize - 1; n++) buffer[n] = bwFoldAnsiChar(text[n]);
    buffer[n] = 0;
    return buffer;
}

int bwParseDigitsA(const char* text) {
    char digits[1024];
    int n = 0;
    for (; text && text[n] >= '0' && text[n] <= '9' && n < static_cast<int>(sizeof digits) - 1; n++)
        digits[n] = text[n];
    digits[n] = 0;
    // atoi's result is undefined past INT_MAX: such a run counts as no number.
    long long value = 0;
    for (int i = 0; i < n; i++) {
        value = value * 10 + (digits[i] - '0');
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(value);
}

bwAnsiStr::bwAnsiStr(const char16_t* source) {
    const char* folded = bwWcsToFoldedAnsi(source);
    int n = static_cast<int>(bwStrLen(folded));
    if (n == 0) return;
    text = static_cast<char*>(bwMalloc(static_cast<size_t>(n) + 1, 0));
    if (!text) return;
    bwStrCopy(text, folded);
    length = n;
}

void bwAnsiStr::Free() {
    free(text);
    text = nullptr;
    length = 0;
}

int bwAnsiStr::ToInt() const { return length ? bwParseDigitsA(text) : 0; }
