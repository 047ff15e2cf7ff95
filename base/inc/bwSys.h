// The system-information object, the path object, the null-safe memory and
// string helpers, and the fatal reporter: the lowest layer of the base library.
#pragma once

#include "bwTypes.h"

// Null-safe helpers: a null text is the empty text, a null block is nothing to do.
void* bwMalloc(size_t size, int zeroFill);
void* bwMemSet(void* buffer, int value, size_t count);
void* bwMemCopy(void* destination, const void* source, size_t count);
void* bwRealloc(void* block, size_t size, int zeroFill);
char* bwStrCopy(char* destination, const char* source);
char16_t* bwWcsCopy(char16_t* destination, const char16_t* source);
char16_t* bwWcsNCopy(char16_t* destination, const char16_t* source, size_t n);
char16_t* bwWcsCat(char16_t* destination, const char16_t* source);
size_t bwStrLen(const char* text);
size_t bwWcsLen(const char16_t* text);
char16_t* bwWcsDup(const char16_t* text);

// 1 when both texts are non-null and equal; ignoreCase folds only 'A' to 'Z'.
int bwWcsEqual(const char16_t* a, const char16_t* b, int ignoreCase);
// The value of the leading run of '0' to '9' (wraps modulo 2^32), 0 without one.
uint32_t bwParseDigitsW(const char16_t* text);

// UTF-8 <-> UTF-16 for the file system and the C library. The result is a
// terminated bwMalloc block that the caller frees; null for a null text.
// Unpaired surrogates and bad UTF-8 bytes become U+FFFD.
char* bwUtf16ToUtf8(const char16_t* text);
char16_t* bwUtf8ToUtf16(const char* text);
// 1 when count bytes are well-formed UTF-8: no stray or missing continuation byte, no
// overlong form, no surrogate, nothing above U+10FFFF. A 0 byte is a character like any other.
int bwIsValidUtf8(const char* bytes, size_t count);
// 1 when count units are well-formed UTF-16: every surrogate is half of a pair.
int bwIsValidUtf16(const char16_t* units, size_t count);

// Writes the message, a line break, and ends the program with exit code 1.
[[noreturn]] void bwFatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void bwAssertFailed(const char* file, int line);

// The path being examined and the separator that divides it.
class bwPath {
public:
    bwPath(const char16_t* path, char16_t separator);
    ~bwPath();
    bwPath(const bwPath&) = delete;
    bwPath& operator=(const bwPath&) = delete;

    // TRUE when the path names an existing regular file.
    BOOL IsExistingFile() const;
    // Length of the folder part with its separator; -1 when the file does not exist.
    int GetFolderLength() const;

    char16_t separator;
    char16_t* path;
};

// One per process: knows the program file's name and folder.
class bwSys {
public:
    bwSys();
    ~bwSys();
    bwSys(const bwSys&) = delete;
    bwSys& operator=(const bwSys&) = delete;

    char16_t* versionDate = nullptr;
    char16_t* makerNotice = nullptr;
    char16_t* moduleFileName = nullptr;
    char16_t* moduleFolder = nullptr;

private:
    void Init();
    static int instanceCount;
};
