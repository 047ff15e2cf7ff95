/*
 * CString keeps its text in one std::u16string and takes positions and counts as ints, clamping or
 * checking them so out-of-range values give empty results, 0 or no change. Pointer inputs are
 * measured with TextLength, which treats null as the empty text. Formatting walks a printf-style
 * format against an array of FormatArg values that the header's Format template builds, and
 * renders into a separate string that replaces the text only at the end. The free operators build
 * on the members: + copies the left side and appends, and == with a pointer goes through Compare.
 */
#include "AfxString.h"

#include "Resources.h"

#include <algorithm>

namespace {

// Counts units up to the terminator, and counts null as 0, so callers can measure any pointer they
// are given without testing it first.
size_t TextLength(LPCWSTR s) {
    size_t n = 0;
    if (s)
        while (s[n]) ++n;
    return n;
}

// If v is out of range, the nearer bound is returned: Clamp(7, 0, 5) is 5 and Clamp(-2, 0, 5) is
// 0.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

CString::CString(LPCWSTR text) {
    if (text) m_text.assign(text, TextLength(text));
}

// Takes exactly `length` units without looking for a terminator, so `text` must hold that many; a
// null pointer or a length of 0 or less gives the empty text.
CString::CString(LPCWSTR text, int length) {
    if (text && length > 0) m_text.assign(text, (size_t)length);
}

CString::CString(WCHAR ch, int repeat) {
    if (repeat > 0) m_text.assign((size_t)repeat, ch);
}

CString& CString::operator=(LPCWSTR text) {
    // The text may lie inside this string's own buffer.
    std::u16string copy = text ? std::u16string(text, TextLength(text)) : std::u16string();
    m_text.swap(copy);
    return *this;
}

CString& CString::operator=(WCHAR ch) {
    m_text.assign(1, ch);
    return *this;
}

WCHAR CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return 0;
    return m_text[(size_t)index];
}

void CString::SetAt(int index, WCHAR ch) {
    // An index outside the text is ignored without any signal to the caller.
    if (index >= 0 && index < GetLength()) m_text[(size_t)index] = ch;
}

BOOL CString::LoadString(UINT id) {
    const char16_t* text = FindStringResource(id);
    if (!text) {
        m_text.clear();
        return FALSE;
    }
    // The table's text is copied, so later edits never reach the table.
    m_text.assign(text, TextLength(text));
    return TRUE;
}

// A negative start counts as 0. A start equal to the length is still searched, so an empty `sub`
// matches there: for "abc", Find(u"", 3) is 3.
int CString::Find(LPCWSTR sub, int start) const {
    if (start < 0) start = 0;
    if (start > GetLength()) return -1;
    size_t n = TextLength(sub);
    size_t pos = m_text.find(sub ? sub : u"", (size_t)start, n);
    return pos == std::u16string::npos ? -1 : (int)pos;
}

int CString::Find(WCHAR ch, int start) const {
    if (start < 0) start = 0;
    // Here `>=` is used because no single unit can match at the end.
    if (start >= GetLength()) return -1;
    size_t pos = m_text.find(ch, (size_t)start);
    return pos == std::u16string::npos ? -1 : (int)pos;
}

int CString::ReverseFind(WCHAR ch) const {
    size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : (int)pos;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// `first` is clamped before `count`, so `count` is limited to what remains. For "hello", Mid(3,
// 10) is "lo" and Mid(-1, 2) is "he".
CString CString::Mid(int first, int count) const {
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    CString r;
    r.m_text = m_text.substr((size_t)first, (size_t)count);
    return r;
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
    // `count` is clamped first so the start never goes negative: Right(10) of "abc" is "abc".
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

int CString::Delete(int index, int count) {
    if (index >= 0 && index < GetLength() && count > 0)
        m_text.erase((size_t)index, (size_t)std::min(count, GetLength() - index));
    return GetLength();
}

int CString::Insert(int index, LPCWSTR text) {
    // An index past the end appends.
    index = Clamp(index, 0, GetLength());
    // The copy is made before inserting, so `text` may point into this string's own buffer.
    std::u16string add = text ? std::u16string(text, TextLength(text)) : std::u16string();
    m_text.insert((size_t)index, add);
    return GetLength();
}

int CString::Replace(LPCWSTR oldText, LPCWSTR newText) {
    size_t n = TextLength(oldText);
    // An empty `oldText` would match at every position, and with an empty `newText` the position
    // would never advance, so it replaces nothing.
    if (n == 0) return 0;
    std::u16string from(oldText, n);
    std::u16string to = newText ? std::u16string(newText, TextLength(newText)) : std::u16string();
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from, pos)) != std::u16string::npos) {
        m_text.replace(pos, n, to);
        // Skipping past the inserted text keeps it from being searched again: replacing "a" with
        // "aa" in "aa" gives "aaaa" and a count of 2.
        pos += to.size();
        ++count;
    }
    return count;
}

// Space, and the units from tab through carriage return.
static bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

void CString::TrimLeft() {
    size_t i = 0;
    while (i < m_text.size() && IsSpace(m_text[i])) ++i;
    m_text.erase(0, i);
}

void CString::TrimRight() {
    size_t n = m_text.size();
    while (n > 0 && IsSpace(m_text[n - 1])) --n;
    m_text.resize(n);
}

int CString::Compare(LPCWSTR other) const {
    const char16_t* a = m_text.c_str();
    const char16_t* b = other ? other : u"";
    // A unit differs from the terminator, so a prefix sorts first: "ab" < "abc". A zero unit
    // inside m_text ends the comparison there.
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

int CString::CompareNoCase(LPCWSTR other) const {
    // Only A–Z are folded, by adding 32; every other unit compares as it stands.
    auto lower = [](char16_t c) -> char16_t { return (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c; };
    const char16_t* a = m_text.c_str();
    const char16_t* b = other ? other : u"";
    for (;; ++a, ++b) {
        char16_t x = lower(*a), y = lower(*b);
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(LPCWSTR text) {
    std::u16string add = text ? std::u16string(text, TextLength(text)) : std::u16string();
    m_text += add;
    return *this;
}

CString& CString::operator+=(WCHAR ch) {
    m_text += ch;
    return *this;
}

LPWSTR CString::GetBuffer(int minLength) {
    // Grows with zero units and never shrinks; a smaller minLength leaves the text as it is.
    if (minLength > GetLength()) m_text.resize((size_t)minLength, 0);
    return &m_text[0];
}

void CString::ReleaseBuffer(int newLength) {
    // A negative length measures up to the first zero unit. After GetBuffer(10) and a written
    // "abc" with its terminator, the length becomes 3. A length above the current size is capped.
    if (newLength < 0) newLength = (int)TextLength(m_text.c_str());
    m_text.resize((size_t)std::min(newLength, GetLength()));
}

// ---------------------------------------------------------------------------------------------
// Formatting

namespace {

// The flags, width and precision of one conversion. A precision of -1 means none was given.
struct Spec {
    bool left = false, zero = false, plus = false, space = false;
    int width = 0;
    int precision = -1;
};

void Pad(std::u16string& out, const std::u16string& body, const Spec& field, bool numeric) {
    // Width counts units. '-' wins over '0', and '0' applies only to numbers: "-42" at width 6
    // with '0' becomes "-00042".
    int pad = field.width - (int)body.size();
    if (pad <= 0) {
        out += body;
    } else if (field.left) {
        out += body;
        out.append((size_t)pad, u' ');
    } else if (field.zero && numeric) {
        // Zeros go after the sign.
        size_t signLen = (!body.empty() && (body[0] == u'-' || body[0] == u'+' || body[0] == u' ')) ? 1 : 0;
        out += body.substr(0, signLen);
        out.append((size_t)pad, u'0');
        out += body.substr(signLen);
    } else {
        out.append((size_t)pad, u' ');
        out += body;
    }
}

std::u16string Digits(uint64_t v, unsigned base, bool upper) {
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string s;
    do {
        // Each digit is inserted at the front, so the most significant digit comes first. The
        // do-while makes 0 print "0".
        s.insert(s.begin(), (char16_t)set[v % base]);
        v /= base;
    } while (v);
    return s;
}

}  // namespace

void CString::FormatList(LPCWSTR format, const FormatArg* args, int count) {
    // The output is built apart from m_text, so the format or the text arguments may point into
    // this string itself.
    std::u16string out;
    int next = 0;
    // Gives null once the arguments run out, so extra fields print nothing instead of reading past
    // the array.
    auto take = [&]() -> const FormatArg* { return next < count ? &args[next++] : nullptr; };
    const char16_t* p = format ? format : u"";
    while (*p) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        ++p;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        Spec field;
        for (;; ++p) {
            if (*p == u'-') field.left = true;
            else if (*p == u'0') field.zero = true;
            else if (*p == u'+') field.plus = true;
            else if (*p == u' ') field.space = true;
            else if (*p == u'#') {
            } else break;
        }
        // A '*' width uses up an argument even when it is not an integer, and then the width is 0.
        // A negative width such as -5 means left-justified at width 5. Digit widths and precisions
        // are capped at 100000 so a long run of digits cannot overflow.
        if (*p == u'*') {
            const FormatArg* a = take();
            field.width = (a && a->kind == FormatArg::Int) ? (int)a->number : 0;
            if (field.width < 0) {
                field.left = true;
                field.width = -field.width;
            }
            ++p;
        } else {
            while (*p >= u'0' && *p <= u'9') field.width = std::min(field.width * 10 + (*p++ - u'0'), 100000);
        }
        if (*p == u'.') {
            ++p;
            // A '.' with no digits means precision 0. A '*' precision with a non-integer argument
            // means none.
            field.precision = 0;
            if (*p == u'*') {
                const FormatArg* a = take();
                field.precision = (a && a->kind == FormatArg::Int) ? (int)a->number : -1;
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') field.precision = std::min(field.precision * 10 + (*p++ - u'0'), 100000);
            }
        }
        // Length modifiers change nothing: the arguments carry their own sizes.
        while (*p == u'l' || *p == u'h' || *p == u'L' || *p == u'I' || *p == u'w' || *p == u'z' || *p == u'j' || *p == u't') ++p;
        char16_t conv = *p;
        // A format that ends inside a field drops that field: "50%" prints "50".
        if (!conv) break;
        ++p;
        bool known = conv == u's' || conv == u'S' || conv == u'c' || conv == u'C' || conv == u'd' ||
                     conv == u'i' || conv == u'u' || conv == u'x' || conv == u'X';
        // Only these conversions use up an argument; an unknown one takes none.
        const FormatArg* a = known ? take() : nullptr;
        switch (conv) {
        case u's':
        case u'S': {
            std::u16string body;
            if (a && a->kind == FormatArg::Text && a->text) {
                body = a->text;
                // Precision cuts the text: "%.3s" of "abcdef" gives "abc". A null or non-text
                // argument still gets padded to the width.
                if (field.precision >= 0 && (int)body.size() > field.precision) body.resize((size_t)field.precision);
            }
            Pad(out, body, field, false);
            break;
        }
        case u'c':
        case u'C': {
            std::u16string body;
            // The integer is narrowed to one UTF-16 unit.
            if (a && a->kind == FormatArg::Int) body += (char16_t)a->number;
            Pad(out, body, field, false);
            break;
        }
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X': {
            // A missing or non-integer argument prints nothing, not even padding.
            if (!a || a->kind != FormatArg::Int) break;
            std::u16string body;
            bool isSigned = conv == u'd' || conv == u'i';
            uint64_t mag;
            bool negative = false;
            if (isSigned) {
                negative = a->number < 0;
                // The unsigned subtraction also handles INT64_MIN: its magnitude 2^63 fits in
                // uint64_t.
                mag = negative ? (uint64_t)0 - (uint64_t)a->number : (uint64_t)a->number;
            } else {
                // A negative int printed unsigned shows its 32-bit pattern, as on the platform.
                mag = (a->number < 0 && a->number >= INT32_MIN) ? (uint64_t)(uint32_t)(int32_t)a->number
                                                                : (uint64_t)a->number;
            }
            // By the rule above, -1 printed with %x gives "ffffffff". Values below INT32_MIN keep
            // their 64-bit pattern.
            std::u16string digits = Digits(mag, (conv == u'x' || conv == u'X') ? 16 : 10, conv == u'X');
            if (field.precision >= 0) {
                // Precision 0 with the value 0 prints no digits. Precision pads with zeros after
                // the sign: "%.4d" of -7 gives "-0007".
                if (field.precision == 0 && mag == 0) digits.clear();
                if ((int)digits.size() < field.precision) digits.insert(0, (size_t)(field.precision - (int)digits.size()), u'0');
            }
            if (negative) body += u'-';
            else if (isSigned && field.plus) body += u'+';
            else if (isSigned && field.space) body += u' ';
            body += digits;
            Spec s2 = field;
            // With a precision, the '0' flag is dropped and spaces pad instead: "%06.2d" of 5
            // gives "    05".
            if (field.precision >= 0) s2.zero = false;
            Pad(out, body, s2, true);
            break;
        }
        default:
            // An unknown conversion is copied as it stands.
            out += u'%';
            // Flags and width are not copied: "%5f" prints "%f".
            out += conv;
            break;
        }
    }
    m_text.swap(out);
}

// ---------------------------------------------------------------------------------------------

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, LPCWSTR b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(LPCWSTR a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, WCHAR b) {
    CString r(a);
    r += b;
    return r;
}

// Compares whole contents, zero units included, while the pointer forms stop at the first zero
// through Compare.
bool operator==(const CString& a, const CString& b) { return a.Str() == b.Str(); }
bool operator==(const CString& a, LPCWSTR b) { return a.Compare(b) == 0; }
bool operator==(LPCWSTR a, const CString& b) { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) { return !(a == b); }
bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }
bool operator!=(LPCWSTR a, const CString& b) { return !(a == b); }
// Orders by unit values, as std::u16string compares them.
bool operator<(const CString& a, const CString& b) { return a.Str() < b.Str(); }
