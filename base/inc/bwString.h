// The base library's wide string: a pointer and a length, no sharing, no spare capacity.
#pragma once

#include <cstdarg>

#include "bwTypes.h"

class bwString {
public:
    bwString() = default;
    bwString(const char16_t* s);  // NOLINT: converts like a text
    bwString(const bwString& other);
    bwString(bwString&& other) noexcept;
    ~bwString();

    bwString& operator=(const bwString& other);
    bwString& operator=(bwString&& other) noexcept;

    // A new block of n + 1 units with the terminator first; keeps the old text
    // when keep is 1 and n exceeds the length. The length does not change.
    void Reserve(int n, int keep);
    void Empty();

    bwString& Assign(const char16_t* s);
    bwString& SetText(const char16_t* s, int count);
    bwString& AppendChar(char16_t ch);
    bwString& Append(const char16_t* s);

    char16_t GetAt(int i) const;
    bwString Mid(int start, int count) const;
    void TrimLeft(char16_t ch);
    void TrimRight(char16_t ch);
    void Trim(char16_t ch);

    void FoldForSearch();
    BOOL IsExistingFile() const;

    // printf-style with %s (UTF-16 text; null is the empty text), %d, %i, %u, %x,
    // %X, %o, %c and %%, with flags, width and precision. Returns the new length.
    int Format(const char16_t* format, ...);
    int FormatV(const char16_t* format, va_list arguments);
    // The length that Format allocates for: an upper bound of its result.
    static int EstimateFormatLength(const char16_t* format, va_list arguments);

    // Splits into words at any of the separators: at most 4095 words, a
    // null-terminated array of heap copies. Returns the count; 0 makes no array.
    int Split(char16_t*** words, const char16_t* separators) const;
    static void FreeWords(char16_t*** words);

    // The text, or the empty text when the length is 0.
    const char16_t* GetText() const { return length ? text : u""; }
    int GetLength() const { return length; }

    char16_t* text = nullptr;
    int length = 0;

private:
    // Every change fills a new block before the old one is freed, so that a
    // source text inside the string's own block stays readable while it is copied.
    static char16_t* NewBlock(int units);
    void Adopt(char16_t* block, int newLength);
};
