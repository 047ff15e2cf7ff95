// The system-information object, the path object, the null-safe helpers and the fatal reporter.
#include "bwSys.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// ---- memory and string helpers ----

void* bwMalloc(size_t size, int zeroFill) {
    // Size 0 returns null without calling malloc; zeroFill clears the whole block.
    if (size == 0) return nullptr;
    void* block = malloc(size);
    if (block && zeroFill) memset(block, 0, size);
    return block;
}

void* bwMemSet(void* buffer, int value, size_t count) {
    // A null buffer returns null and nothing is written.
    if (!buffer) return nullptr;
    return memset(buffer, value, count);
}

void* bwMemCopy(void* destination, const void* source, size_t count) {
    // Nothing is copied to a null destination or for count 0; otherwise source must be valid.
    if (destination && count) memcpy(destination, source, count);
    return destination;
}

void* bwRealloc(void* block, size_t size, int zeroFill) {
    // A null block becomes a fresh allocation and size 0 frees the block. Otherwise realloc is
    // used, which on failure returns null and leaves the old block allocated.
    if (!block) return bwMalloc(size, zeroFill);
    if (size == 0) {
        free(block);
        return nullptr;
    }
    return realloc(block, size);
}

char* bwStrCopy(char* destination, const char* source) {
    // A null source writes an empty string; destination must always be valid.
    if (!source) {
        destination[0] = 0;
        return destination;
    }
    return strcpy(destination, source);
}

char16_t* bwWcsCopy(char16_t* destination, const char16_t* source) {
    if (!source) {
        destination[0] = 0;
        return destination;
    }
    char16_t* out = destination;
    // The terminator is copied before the loop stops.
    while ((*out++ = *source++) != 0) {
    }
    return destination;
}

char16_t* bwWcsNCopy(char16_t* destination, const char16_t* source, size_t n) {
    if (!source || n == 0) {
        destination[0] = 0;
        return destination;
    }
    // As wcsncpy: copy up to n units, pad with zeros after an early terminator.
    size_t i = 0;
    for (; i < n && source[i]; i++) destination[i] = source[i];
    for (; i < n; i++) destination[i] = 0;
    return destination;
}

char16_t* bwWcsCat(char16_t* destination, const char16_t* source) {
    // Destination must already hold a terminated string and have room for both texts.
    bwWcsCopy(destination + bwWcsLen(destination), source);
    return destination;
}

size_t bwStrLen(const char* text) { return text ? strlen(text) : 0; }

size_t bwWcsLen(const char16_t* text) {
    if (!text) return 0;
    const char16_t* end = text;
    while (*end) end++;
    return static_cast<size_t>(end - text);
}

char16_t* bwWcsDup(const char16_t* text) {
    // Null input gives null; the copy includes the terminator.
    if (!text) return nullptr;
    size_t n = bwWcsLen(text);
    auto* copy = static_cast<char16_t*>(bwMalloc((n + 1) * sizeof(char16_t), 0));
    if (copy) memcpy(copy, text, (n + 1) * sizeof(char16_t));
    return copy;
}

int bwWcsEqual(const char16_t* a, const char16_t* b, int ignoreCase) {
    // Null on either side counts as unequal, even when both are null; lengths are compared before
    // any unit.
    if (!a || !b) return 0;
    size_t n = bwWcsLen(a);
    if (n != bwWcsLen(b)) return 0;
    for (size_t i = 0; i < n; i++) {
        char16_t x = a[i], y = b[i];
        // Only ASCII A to Z are folded; other letters must match exactly.
        if (ignoreCase) {
            if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
            if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        }
        if (x != y) return 0;
    }
    return 1;
}

uint32_t bwParseDigitsW(const char16_t* text) {
    uint32_t value = 0;
    if (!text) return 0;
    // Reads leading decimal digits only: "12a" gives 12, and "" or "x" gives 0.
    for (; *text >= u'0' && *text <= u'9'; text++) value = value * 10u + static_cast<uint32_t>(*text - u'0');
    return value;
}

// ---- UTF-8 <-> UTF-16 ----

char* bwUtf16ToUtf8(const char16_t* text) {
    if (!text) return nullptr;
    std::string out;
    for (const char16_t* p = text; *p; p++) {
        uint32_t c = *p;
        // A high surrogate followed by a low one joins into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            p++;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // An unpaired surrogate becomes U+FFFD.
            c = 0xFFFD;
        }
        // Uses one to four bytes depending on whether the value is below 0x80, 0x800 or 0x10000,
        // or above.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // The caller frees the result, which is null if allocation fails.
    auto* result = static_cast<char*>(bwMalloc(out.size() + 1, 0));
    if (result) memcpy(result, out.c_str(), out.size() + 1);
    return result;
}

char16_t* bwUtf8ToUtf16(const char* text) {
    if (!text) return nullptr;
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t c = *p;
        // The lead byte gives the number of continuation bytes; -1 marks a byte that cannot start
        // a sequence, and it is replaced by U+FFFD.
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            out += u'\xFFFD';
            p++;
            continue;
        }
        // Keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three continuation
        // bytes.
        c &= extra == 0 ? 0x7F : (0x3F >> extra);
        int i = 1;
        for (; i <= extra; i++) {
            // A missing continuation, including the terminator, stops the read there, so the loop
            // never passes the end.
            if ((p[i] & 0xC0) != 0x80) break;
            c = (c << 6) | (p[i] & 0x3F);
        }
        static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // Short sequences, overlong forms (below least[extra]), values past U+10FFFF and
        // surrogates each become one U+FFFD. p moves past the bytes read, and the byte that broke
        // a sequence is read again as a new lead.
        if (i <= extra || c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += u'\xFFFD';
            p += i;
            continue;
        }
        p += i;
        // Code points above U+FFFF split into a surrogate pair: 0x1F600 gives D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    auto* result = static_cast<char16_t*>(bwMalloc((out.size() + 1) * sizeof(char16_t), 0));
    if (result) memcpy(result, out.c_str(), (out.size() + 1) * sizeof(char16_t));
    return result;
}

int bwIsValidUtf8(const char* bytes, size_t count) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    size_t i = 0;
    while (i < count) {
        unsigned char lead = p[i];
        if (lead < 0x80) {
            i++;
            continue;
        }
        // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
        int extra;
        unsigned char low = 0x80, high = 0xBF;
        // 0xC0 and 0xC1 fall to the failing branch, since they could only start overlong two-byte
        // forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            // E0 needs A0 to BF (anything lower is below 0x800), ED allows 80 to 9F (excluding
            // D800 to DFFF), F0 needs 90 to BF (below 0x10000 otherwise), and F4 allows 80 to 8F
            // (capping at 10FFFF).
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return 0;
        }
        // A sequence cut off by the end of count fails.
        if (count - i <= static_cast<size_t>(extra)) return 0;
        if (p[i + 1] < low || p[i + 1] > high) return 0;
        for (int k = 2; k <= extra; k++)
            if ((p[i + k] & 0xC0) != 0x80) return 0;
        i += static_cast<size_t>(extra) + 1;
    }
    return 1;
}

int bwIsValidUtf16(const char16_t* units, size_t count) {
    for (size_t i = 0; i < count; i++) {
        char16_t c = units[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        // A low surrogate first, or a high one at the end or not followed by a low one, fails; a
        // valid pair is stepped over as one.
        if (c >= 0xDC00 || i + 1 == count || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) return 0;
        i++;
    }
    return 1;
}

// ---- fatal reporter ----

void bwFatal(const char* format, ...) {
    // The message is static and cut at 1023 bytes; the process then exits with status 1, so the
    // call never returns.
    static char message[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(message, sizeof message, format, arguments);  // cut, never past the buffer
    va_end(arguments);
    fputs(message, stdout);
    fputc('\n', stdout);
    fflush(stdout);
    exit(1);
}

void bwAssertFailed(const char* file, int line) {
    // Both branches go through bwFatal, so a failed assertion ends the process.
    if (file)
        bwFatal("Assertion failed in file %s, line %d.\n", file, line);
    else
        bwFatal("Assertion failed.\n");
}

// ---- bwPath ----

bwPath::bwPath(const char16_t* path, char16_t separator) : separator(separator), path(bwWcsDup(path)) {}

bwPath::~bwPath() { free(path); }

BOOL bwPath::IsExistingFile() const {
    // A null or empty path is never a file. stat sees the UTF-8 form, and directories or other
    // non-regular entries give FALSE.
    if (!path || !path[0]) return FALSE;
    char* utf8 = bwUtf16ToUtf8(path);
    struct stat status;
    bool regular = utf8 && stat(utf8, &status) == 0 && S_ISREG(status.st_mode);
    free(utf8);
    return regular ? TRUE : FALSE;
}

int bwPath::GetFolderLength() const {
    // Returns -1 unless the path names an existing regular file. Otherwise it returns the length
    // up to and including the last separator: "/a/b/run" with '/' gives 5, and a path with no
    // separator gives 0.
    if (!IsExistingFile()) return -1;
    int folderLength = 0;
    for (int i = 0; path[i]; i++)
        if (path[i] == separator) folderLength = i + 1;
    return folderLength;
}

// ---- bwSys ----

int bwSys::instanceCount = 0;

bwSys::bwSys() {
    // A second construction while an instance is counted reports a failed assertion and exits.
    if (instanceCount > 0) bwAssertFailed("..\\..\\bwSys\\bwSys", 30);
    instanceCount++;
    Init();
}

bwSys::~bwSys() {
    free(versionDate);
    free(makerNotice);
    free(moduleFileName);
    free(moduleFolder);
}

void bwSys::Init() {
    versionDate = bwWcsDup(u"2006/07/30");
    makerNotice = bwWcsDup(u"Nomva, a pocket food phrasebook and restaurant guide for Varlo.\n");
    // Both module fields stay null if the executable path cannot be read.
    moduleFileName = nullptr;
    moduleFolder = nullptr;

    char own[PATH_MAX];
    // readlink does not terminate its output, so one byte is kept free for the terminator added
    // below.
    ssize_t n = readlink("/proc/self/exe", own, sizeof own - 1);
    if (n <= 0) return;
    own[n] = 0;
    char16_t* modulePath = bwUtf8ToUtf16(own);
    if (modulePath && modulePath[0]) {
        bwPath path(modulePath, bwPathSeparator);
        if (path.IsExistingFile()) {
            // The folder keeps its trailing separator: "/a/b/run" gives moduleFolder "/a/b/" and
            // moduleFileName "run".
            int k = path.GetFolderLength();
            int length = static_cast<int>(bwWcsLen(modulePath));
            if (k > 0) {
                moduleFolder = static_cast<char16_t*>(bwMalloc((k + 1) * sizeof(char16_t), 0));
                if (moduleFolder) {
                    bwWcsNCopy(moduleFolder, modulePath, k);
                    moduleFolder[k] = 0;
                }
            }
            if (k < length) moduleFileName = bwWcsDup(modulePath + k);
        }
    }
    // The fields hold their own copies, so the converted path is freed here.
    free(modulePath);
}
