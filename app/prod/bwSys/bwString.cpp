// The base library's wide string.
#include "bwString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bwAnsiStr.h"
#include "bwSys.h"

namespace {

constexpr int SplitBoundaryEntries = 8192;  // two per word: at most 4095 words
// An estimate beyond this cannot be allocated anyway; keeps the sums in range.
constexpr long long EstimateCap = INT_MAX / 4;

// memmove allows overlapping ranges, and the count check means a null source with length 0 is
// never passed to it.
void CopyUnits(char16_t* to, const char16_t* from, int count) {
    if (count > 0) memmove(to, from, static_cast<size_t>(count) * sizeof(char16_t));
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

const char16_t* SkipDigits(const char16_t* p) {
    while (IsDigit(*p)) p++;
    return p;
}

// One conversion's flags, width and precision, as read from the format.
struct ConversionSpec {
    bool leftJustify = false, plus = false, space = false, zeroPad = false, alternate = false;
    long long width = 0;
    long long precision = 0;
    bool hasPrecision = false;
};

// Writes into a block of a fixed capacity and never past it.
class BoundedWriter {
public:
    // The block must hold capacity + 1 units: every write stops at capacity, and Finish puts the
    // terminator at the final length, which can equal capacity.
    BoundedWriter(char16_t* block, int capacity) : block_(block), capacity_(capacity) {}
    void Put(char16_t c) {
        if (length_ < capacity_) block_[length_++] = c;
    }
    void Repeat(char16_t c, long long count) {
        for (; count > 0 && length_ < capacity_; count--) block_[length_++] = c;
    }
    void Units(const char16_t* s, long long count) {
        for (long long i = 0; i < count && length_ < capacity_; i++) block_[length_++] = s[i];
    }
    void Narrow(const char* s) {
        for (; *s && length_ < capacity_; s++) block_[length_++] = static_cast<unsigned char>(*s);
    }
    int Finish() {
        block_[length_] = 0;
        return length_;
    }

private:
    char16_t* block_;
    int capacity_;
    int length_ = 0;
};

// Pads a field of `size` units to the field width around what `body` writes.
template <typename Body>
void PadField(BoundedWriter& out, const ConversionSpec& field, long long size, Body body) {
    // A body wider than the field gets no padding. For width 5 and size 3, two spaces go before
    // the body, or after it when left-justified.
    long long pad = field.width > size ? field.width - size : 0;
    if (!field.leftJustify) out.Repeat(u' ', pad);
    body();
    if (field.leftJustify) out.Repeat(u' ', pad);
}

// Builds the sign, prefix, leading zeros and digits by hand. For "%+06d" and 42 the sign is '+',
// two digits give size 3, and zero padding adds three zeros, writing "+00042".
void FormatInteger(BoundedWriter& out, const ConversionSpec& field, char16_t conversion, int argument) {
    bool isSigned = conversion == u'd' || conversion == u'i' || conversion == u'l';
    unsigned base = conversion == u'o' ? 8 : (conversion == u'x' || conversion == u'X') ? 16 : 10;
    const char* digitSet = conversion == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";

    unsigned long long magnitude;
    char sign = 0;
    if (isSigned) {
        long long v = argument;
        if (v < 0) sign = '-';
        else if (field.plus) sign = '+';
        else if (field.space) sign = ' ';
        // The value is widened to long long before negating, so the most negative int does not
        // overflow.
        magnitude = static_cast<unsigned long long>(v < 0 ? -v : v);
    } else {
        // Unsigned conversions reinterpret the int's bits, so -1 under "%x" prints ffffffff.
        magnitude = static_cast<unsigned int>(argument);
    }

    char digits[32];
    int n = 0;
    // Digits are produced least significant first and are written out in reverse below.
    for (unsigned long long m = magnitude; m; m /= base) digits[n++] = digitSet[m % base];
    // As in printf, zero with an explicit precision of 0 prints no digits.
    if (n == 0 && !(field.hasPrecision && field.precision == 0)) digits[n++] = '0';

    const char* prefix = "";
    // The hex prefix is written only for a nonzero value.
    if (field.alternate && magnitude != 0 && base == 16) prefix = conversion == u'X' ? "0X" : "0x";
    long long zeros = field.precision > n ? field.precision - n : 0;
    // For octal, '#' adds one leading zero unless precision zeros are already there or the leading
    // digit is already '0'.
    if (field.alternate && base == 8 && zeros == 0 && (n == 0 || digits[n - 1] != '0')) zeros = 1;

    long long size = (sign ? 1 : 0) + static_cast<long long>(strlen(prefix)) + zeros + n;
    // Zero padding fills the width only when the field is right-justified and has no precision;
    // the zeros go after the sign and prefix.
    if (field.zeroPad && !field.leftJustify && !field.hasPrecision && field.width > size) {
        zeros += field.width - size;
        size = field.width;
    }
    PadField(out, field, size, [&] {
        if (sign) out.Put(static_cast<char16_t>(sign));
        out.Narrow(prefix);
        out.Repeat(u'0', zeros);
        for (int i = n - 1; i >= 0; i--) out.Put(static_cast<char16_t>(digits[i]));
    });
}

// Floating point and pointers go through the C library's 8-bit formatter.
template <typename T>
void FormatThroughC(BoundedWriter& out, const ConversionSpec& field, char conversion, T argument) {
    // The spec holds at most '%', five flags, "*.*" and the conversion: 10 units plus the
    // terminator, which fits in 16.
    char narrowSpec[16];
    int k = 0;
    narrowSpec[k++] = '%';
    if (field.leftJustify) narrowSpec[k++] = '-';
    if (field.plus) narrowSpec[k++] = '+';
    if (field.space) narrowSpec[k++] = ' ';
    if (field.zeroPad) narrowSpec[k++] = '0';
    if (field.alternate) narrowSpec[k++] = '#';
    memcpy(narrowSpec + k, "*.*", 3);
    k += 3;
    narrowSpec[k++] = conversion;
    narrowSpec[k] = 0;
    // Width and precision are capped at 4096 and passed through '*'; a precision of -1 tells
    // snprintf that none was given.
    int width = static_cast<int>(field.width > 4096 ? 4096 : field.width);
    int precision = field.hasPrecision ? static_cast<int>(field.precision > 4096 ? 4096 : field.precision) : -1;
    char buffer[8192];
    // snprintf cuts the text at the buffer's size; Narrow then widens each byte to one unit.
    snprintf(buffer, sizeof buffer, narrowSpec, width, precision, argument);
    out.Narrow(buffer);
}

// Reads flags, width, precision and length unit after a '%'. Stops at the
// conversion unit (or the end of the format) and returns its place.
const char16_t* ReadSpec(const char16_t* p, ConversionSpec& field, va_list* arguments, long long* total) {
    // Flags may come in any order and may repeat; the first unit that is not a flag ends the loop.
    for (;; p++) {
        switch (*p) {
            // Only during the estimate, '#' reserves two units for a "0x" prefix.
            case u'#': field.alternate = true; if (total) *total += 2; continue;
            case u'*': {
                int w = va_arg(*arguments, int);
                field.width = w;
                if (!total && w < 0) {  // as printf: a negative width left-justifies
                    field.leftJustify = true;
                    field.width = -static_cast<long long>(w);
                }
                continue;
            }
            case u'-': field.leftJustify = true; continue;
            case u'+': field.plus = true; continue;
            case u'0': field.zeroPad = true; continue;
            case u' ': field.space = true; continue;
            default: break;
        }
        break;
    }
    if (!*p) return p;
    // Digits are read only when no '*' has set the width. A leading '0' was already taken as the
    // zero-pad flag, so "%05d" gives width 5.
    if (field.width == 0) {
        field.width = bwParseDigitsW(p);
        p = SkipDigits(p);
    }
    if (*p == u'.') {
        p++;
        // A '.' with no digits after it gives precision 0, as in printf.
        field.hasPrecision = true;
        if (*p == u'*') {
            field.precision = va_arg(*arguments, int);
            if (!total && field.precision < 0) field.hasPrecision = false;  // as printf: negative means none
            p++;
        } else {
            field.precision = bwParseDigitsW(p);
            p = SkipDigits(p);
        }
    }
    // One length modifier is skipped; integer arguments are still read as int.
    if (*p == u'L' || *p == u'h' || *p == u'l') p++;
    return p;
}

// Caps each partial sum at EstimateCap, so the running total and the final int cast stay in range.
long long Clamp(long long v) { return v > EstimateCap ? EstimateCap : v; }

}  // namespace

// ---- blocks ----

char16_t* bwString::NewBlock(int units) {
    // Never requests zero units, since bwMalloc returns null for size 0. The first unit is zeroed
    // so a new block reads as an empty string.
    if (units <= 0) units = 1;
    auto* block = static_cast<char16_t*>(bwMalloc(static_cast<size_t>(units) * sizeof(char16_t), 0));
    if (block) block[0] = 0;
    return block;
}

void bwString::Adopt(char16_t* block, int newLength) {
    // Frees the old block, so callers must copy anything they need from text before adopting.
    free(text);
    text = block;
    length = newLength;
}

void bwString::Reserve(int n, int keep) {
    if (n < 0) n = 0;
    char16_t* block = NewBlock(n + 1);
    if (!block) return;
    // The old contents are carried over only when keep is 1 and the new size exceeds the current
    // length.
    if (keep == 1 && static_cast<unsigned>(n) > static_cast<unsigned>(length) && text) {
        CopyUnits(block, text, length);
        block[length] = 0;
    }
    Adopt(block, length);
}

// ---- construction, assignment, release ----

bwString::bwString(const char16_t* s) {
    // A null or empty source leaves the string with no block.
    int n = static_cast<int>(bwWcsLen(s));
    if (n == 0) return;
    text = NewBlock(n + 1);
    if (!text) return;
    // Copying n + 1 units brings the terminator along.
    CopyUnits(text, s, n + 1);
    length = n;
}

bwString::bwString(const bwString& other) {
    if (other.length == 0) return;
    text = NewBlock(other.length + 1);
    if (!text) return;
    CopyUnits(text, other.text, other.length);
    text[other.length] = 0;
    length = other.length;
}

bwString::bwString(bwString&& other) noexcept : text(other.text), length(other.length) {
    other.text = nullptr;
    other.length = 0;
}

bwString::~bwString() { Empty(); }

void bwString::Empty() {
    free(text);
    text = nullptr;
    length = 0;
}

bwString& bwString::operator=(const bwString& other) {
    // Self-assignment is skipped, which avoids a needless copy.
    if (this == &other) return *this;
    char16_t* block = NewBlock(other.length + 1);
    if (!block) return *this;
    CopyUnits(block, other.text, other.length);
    block[other.length] = 0;
    Adopt(block, other.length);
    return *this;
}

bwString& bwString::operator=(bwString&& other) noexcept {
    // Without this check, a self-move would free the block in Adopt and then clear the pointer,
    // leaving the string empty.
    if (this == &other) return *this;
    Adopt(other.text, other.length);
    other.text = nullptr;
    other.length = 0;
    return *this;
}

bwString& bwString::Assign(const char16_t* s) {
    int n = static_cast<int>(bwWcsLen(s));
    // Unlike the constructor, a null or empty source still gets a one-unit empty block.
    char16_t* block = NewBlock(n + 1);
    if (!block) return *this;
    CopyUnits(block, s, n);
    block[n] = 0;
    Adopt(block, n);
    return *this;
}

bwString& bwString::SetText(const char16_t* s, int count) {
    if (count < 0) count = 0;
    char16_t* block = NewBlock(count + 1);
    if (!block) return *this;
    // As a bounded copy: up to count units, zeros after an early terminator.
    int i = 0;
    for (; s && i < count && s[i]; i++) block[i] = s[i];
    for (; i < count; i++) block[i] = 0;
    block[count] = 0;
    // Length is count even when the source ends early: SetText(u"ab", 4) keeps length 4, with two
    // trailing zeros.
    Adopt(block, count);
    return *this;
}

// ---- growing ----

bwString& bwString::AppendChar(char16_t ch) {
    // A zero unit would end the text while length still counted it, so it is ignored.
    if (ch == 0) return *this;
    char16_t* block = NewBlock(length + 2);
    if (!block) return *this;
    CopyUnits(block, text, length);
    block[length] = ch;
    block[length + 1] = 0;
    Adopt(block, length + 1);
    return *this;
}

bwString& bwString::Append(const char16_t* s) {
    int added = static_cast<int>(bwWcsLen(s));
    if (added == 0) return *this;
    int n = length + added;
    char16_t* block = NewBlock(n + 2);  // one unit more than needed, as Reserve(n + 1) gives
    if (!block) return *this;
    // Both copies read the old block before Adopt frees it, so appending the string's own text
    // works.
    CopyUnits(block, text, length);
    CopyUnits(block + length, s, added);
    block[n] = 0;
    Adopt(block, n);
    return *this;
}

// ---- reading and cutting ----

char16_t bwString::GetAt(int i) const {
    if (length == 0) return 0;
    // Indexes are clamped: -3 reads the first unit and length + 5 reads the last. An empty string
    // gives 0.
    if (i < 0) i = 0;
    if (i >= length) i = length - 1;
    return text[i];
}

bwString bwString::Mid(int start, int count) const {
    bwString result;
    // A start past the end gives an empty result; a start equal to length gives an empty block.
    if (start > length) return result;
    if (start < 0) start = 0;
    // A count of zero or below, or one that runs past the end, takes the rest: "abcdef".Mid(2, 0)
    // is "cdef" and Mid(4, 10) is "ef".
    if (count <= 0 || count > length - start) count = length - start;
    result.SetText(text + start, count);
    return result;
}

void bwString::TrimLeft(char16_t ch) {
    int skip = 0;
    while (skip < length && text[skip] == ch) skip++;
    if (skip == 0) return;
    if (skip == length) {
        Empty();
        return;
    }
    int rest = length - skip;
    char16_t* block = NewBlock(rest + 1);
    // If allocation fails, the string keeps its leading units.
    if (!block) return;
    CopyUnits(block, text + skip, rest);
    block[rest] = 0;
    Adopt(block, rest);
}

void bwString::TrimRight(char16_t ch) {
    int keep = length;
    while (keep > 0 && text[keep - 1] == ch) keep--;
    if (keep == length) return;
    if (keep == 0) {
        Empty();
        return;
    }
    // Shrinks in place by moving the terminator; the block keeps its size.
    text[keep] = 0;
    length = keep;
}

void bwString::Trim(char16_t ch) {
    // Trimming 'x' from "xxabxx" gives "ab".
    TrimLeft(ch);
    TrimRight(ch);
}

// ---- other services ----

void bwString::FoldForSearch() {
    // Replaces each unit in place through bwFoldSearchChar, and the length never changes: "A-b"
    // becomes "a b".
    for (int i = 0; i < length; i++) text[i] = bwFoldSearchChar(text[i]);
}

BOOL bwString::IsExistingFile() const {
    // bwPath keeps its own copy of the text, and the result is true only for an existing regular
    // file.
    bwPath path(GetText(), bwPathSeparator);
    return path.IsExistingFile();
}

int bwString::EstimateFormatLength(const char16_t* format, va_list arguments) {
    // Walks the format the same way FormatV does, on a copy of the list. It adds one unit per
    // literal or "%%" and an upper guess per conversion, so u"id=%5d" gives 3 + 32 = 35.
    if (!format) return 0;
    va_list walk;
    va_copy(walk, arguments);
    long long total = 0;
    const char16_t* p = format;
    while (*p) {
        if (*p != u'%') {
            total++;
            p++;
            continue;
        }
        p++;
        if (*p == u'%') {
            total++;
            p++;
            continue;
        }
        ConversionSpec field;
        // Passing total lets ReadSpec add room for prefixes.
        p = ReadSpec(p, field, &walk, &total);
        if (!*p) break;
        long long count = 0;
        switch (*p) {
            case u'c':
                (void)va_arg(walk, int);
                // A character counts at least 2, or the width if larger; a nonzero precision caps
                // it.
                count = 2;
                if (field.width > count) count = field.width;
                if (field.precision != 0 && field.precision < count) count = field.precision;
                break;
            case u's': {
                const char16_t* s = va_arg(walk, const char16_t*);
                count = static_cast<long long>(bwWcsLen(s));
                // A null or empty string still counts one unit.
                if (count < 1) count = 1;
                if (field.width > count) count = field.width;
                if (field.precision != 0 && field.precision < count) count = field.precision;
                break;
            }
            case u'p':
                (void)va_arg(walk, void*);
                // Pointers and integers get at least 32 units, and floating values at least 128,
                // or width plus precision when that is larger.
                count = field.width + field.precision > 32 ? field.width + field.precision : 32;
                break;
            case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'l':
                (void)va_arg(walk, int);
                count = field.width + field.precision > 32 ? field.width + field.precision : 32;
                break;
            case u'e': case u'f': case u'g': case u'G':
                (void)va_arg(walk, double);
                count = field.width + field.precision > 128 ? field.width + field.precision : 128;
                break;
            case u'n':
                (void)va_arg(walk, int*);
                break;
            default:
                break;
        }
        total = Clamp(total + (count > 0 ? count : 0));
        p++;
    }
    va_end(walk);
    return static_cast<int>(Clamp(total));
}

int bwString::Format(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = FormatV(format, arguments);
    va_end(arguments);
    return n;
}

int bwString::FormatV(const char16_t* format, va_list arguments) {
    va_list walk;
    va_copy(walk, arguments);
    // The estimate sizes the block. The writer never goes past it, so output longer than the
    // estimate is cut off, not overflowed.
    int estimate = EstimateFormatLength(format, walk);
    va_end(walk);
    char16_t* block = NewBlock(estimate + 1);
    if (!block) {
        Empty();
        return 0;
    }
    // The arguments may point into this string's own block: it is freed only after formatting.
    BoundedWriter out(block, estimate);
    va_copy(walk, arguments);
    // The loop's p++ steps past each conversion unit.
    for (const char16_t* p = format; p && *p; p++) {
        if (*p != u'%') {
            out.Put(*p);
            continue;
        }
        p++;
        if (*p == u'%') {
            out.Put(u'%');
            continue;
        }
        ConversionSpec field;
        p = ReadSpec(p, field, &walk, nullptr);
        // A format that ends inside a spec stops the output there.
        if (!*p) break;
        switch (*p) {
            case u'c': {
                auto c = static_cast<char16_t>(va_arg(walk, int));
                PadField(out, field, 1, [&] { out.Put(c); });
                break;
            }
            case u's': {
                const char16_t* s = va_arg(walk, const char16_t*);
                long long n = static_cast<long long>(bwWcsLen(s));
                // Precision caps the units copied from a string; a null string has length 0 and
                // writes only padding.
                if (field.hasPrecision && field.precision < n) n = field.precision;
                PadField(out, field, n, [&] { out.Units(s, n); });
                break;
            }
            case u'd': case u'i': case u'u': case u'o': case u'x': case u'X': case u'l':
                FormatInteger(out, field, *p, va_arg(walk, int));
                break;
            case u'p':
                FormatThroughC(out, field, 'p', va_arg(walk, void*));
                break;
            case u'e': case u'f': case u'g': case u'G':
                FormatThroughC(out, field, static_cast<char>(*p), va_arg(walk, double));
                break;
            case u'n':
                (void)va_arg(walk, int*);  // never written through
                break;
            // An unknown conversion writes nothing and consumes no argument.
            default:
                break;
        }
    }
    va_end(walk);
    int written = out.Finish();
    // The old block is freed only here, after all arguments have been read.
    Adopt(block, written);
    return written;
}

int bwString::Split(char16_t*** words, const char16_t* separators) const {
    // Returns 0 and leaves *words untouched for an empty string or an empty separator set.
    if (length == 0 || !separators || !separators[0]) return 0;
    auto isSeparator = [separators](char16_t c) {
        for (const char16_t* s = separators; *s; s++)
            if (*s == c) return true;
        return false;
    };
    int bounds[SplitBoundaryEntries];  // start and last unit of each word
    constexpr int MaxWords = SplitBoundaryEntries / 2 - 1;
    int entries = 0;
    int i = 0;
    // Runs of separators are skipped, so no empty words appear: "  ab,c " with separators u" ,"
    // yields "ab" and "c", and Split returns 2.
    while (i < length && entries / 2 < MaxWords) {
        while (i < length && isSeparator(text[i])) i++;
        if (i == length) break;
        bounds[entries++] = i;
        while (i < length && !isSeparator(text[i])) i++;
        bounds[entries++] = i - 1;
    }
    int count = entries / 2;
    if (count == 0) return 0;
    // The array is zero-filled with one extra slot, so it ends in a null pointer, which FreeWords
    // relies on.
    auto** array = static_cast<char16_t**>(bwMalloc((count + 1) * sizeof(char16_t*), 1));
    if (!array) return 0;
    for (int w = 0; w < count; w++) {
        int n = bounds[2 * w + 1] - bounds[2 * w] + 1;
        array[w] = NewBlock(n + 1);
        if (array[w]) {
            CopyUnits(array[w], text + bounds[2 * w], n);
            array[w][n] = 0;
        }
    }
    // The caller owns the array and its words and releases them with FreeWords.
    array[count] = nullptr;
    *words = array;
    return count;
}

void bwString::FreeWords(char16_t*** words) {
    // Frees the words up to the null entry, then the array. It clears the caller's pointer, so a
    // second call does nothing.
    if (!*words) return;
    for (char16_t** w = *words; *w; w++) free(*w);
    free(*words);
    *words = nullptr;
}
