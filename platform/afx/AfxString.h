// CString: a UTF-16 text with value semantics, as the framework's programs use it: built from
// literals and pointers, loaded from the string table, formatted with %s (UTF-16) and %d,
// searched, cut and compared.
#pragma once

#include "PlatformTypes.h"

#include <cstdint>
#include <string>

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    // A null pointer is the empty text.
    CString(LPCWSTR text);
    CString(LPCWSTR text, int length);
    CString(WCHAR ch, int repeat = 1);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(LPCWSTR text);
    CString& operator=(WCHAR ch);

    int GetLength() const { return (int)m_text.size(); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // Never null: the empty text is "".
    operator LPCWSTR() const { return m_text.c_str(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    // The unit at `index`; 0 outside the text.
    WCHAR GetAt(int index) const;
    WCHAR operator[](int index) const { return GetAt(index); }
    void SetAt(int index, WCHAR ch);

    // The string table's text with this id; a missing string leaves the text empty and returns
    // FALSE.
    BOOL LoadString(UINT id);

    // Replaces the text with the formatted one. The format understands %s (a UTF-16 text: a
    // CString or a char16_t pointer, null printing as empty), %d and %i (integers), %u, %x, %X,
    // %c (a character) and %%, with the flags '-', '0', '+' and ' ', a width and a precision
    // (digits or '*'). An argument of the wrong kind or a missing one prints nothing; extra
    // arguments are ignored.
    template <typename... Args>
    void Format(LPCWSTR format, const Args&... args) {
        const FormatArg list[] = {FormatArg(), MakeArg(args)...};
        FormatList(format, list + 1, (int)sizeof...(Args));
    }
    template <typename... Args>
    void AppendFormat(LPCWSTR format, const Args&... args) {
        CString more;
        more.Format(format, args...);
        m_text += more.m_text;
    }

    // Position of the first match at or after `start`, -1 when there is none (an empty text to
    // find matches at `start` when that lies within the text).
    int Find(LPCWSTR sub, int start = 0) const;
    int Find(WCHAR ch, int start = 0) const;
    int ReverseFind(WCHAR ch) const;

    // The text from `first` on; with a count, at most `count` units. Out-of-range values are
    // clamped to the text.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    // Removes up to `count` units at `index`; returns the new length.
    int Delete(int index, int count = 1);
    int Insert(int index, LPCWSTR text);
    int Replace(LPCWSTR oldText, LPCWSTR newText);
    void TrimLeft();
    void TrimRight();

    // Unit-by-unit comparison: < 0, 0 or > 0. A null text counts as empty.
    int Compare(LPCWSTR other) const;
    // The same with ASCII letters folded to lower case.
    int CompareNoCase(LPCWSTR other) const;

    CString& operator+=(const CString& other);
    CString& operator+=(LPCWSTR text);
    CString& operator+=(WCHAR ch);

    // A writable buffer of at least `minLength` units plus the terminator, for calls that fill
    // a character buffer; ReleaseBuffer takes the text up to its terminator (or `newLength`).
    LPWSTR GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    const std::u16string& Str() const { return m_text; }

    // One argument of Format; public so that the template above can build them.
    struct FormatArg {
        enum Kind { None, Int, Text };
        Kind kind = None;
        int64_t number = 0;
        LPCWSTR text = nullptr;
    };

private:
    static FormatArg MakeArg(const CString& s) { return TextArg(s.GetString()); }
    static FormatArg MakeArg(LPCWSTR s) { return TextArg(s); }
    static FormatArg MakeArg(LPWSTR s) { return TextArg(s); }
    static FormatArg MakeArg(char16_t c) { return IntArg(c); }
    static FormatArg MakeArg(bool v) { return IntArg(v ? 1 : 0); }
    static FormatArg MakeArg(int v) { return IntArg(v); }
    static FormatArg MakeArg(unsigned v) { return IntArg(v); }
    static FormatArg MakeArg(long v) { return IntArg(v); }
    static FormatArg MakeArg(unsigned long v) { return IntArg((int64_t)v); }
    static FormatArg MakeArg(long long v) { return IntArg(v); }
    static FormatArg MakeArg(unsigned long long v) { return IntArg((int64_t)v); }
    static FormatArg MakeArg(short v) { return IntArg(v); }
    static FormatArg MakeArg(unsigned short v) { return IntArg(v); }
    // Anything else (an 8-bit text, a pointer of another kind) prints nothing.
    template <typename T>
    static FormatArg MakeArg(const T&) { return FormatArg(); }
    static FormatArg TextArg(LPCWSTR s) {
        FormatArg a;
        a.kind = FormatArg::Text;
        a.text = s;
        return a;
    }
    static FormatArg IntArg(int64_t v) {
        FormatArg a;
        a.kind = FormatArg::Int;
        a.number = v;
        return a;
    }
    void FormatList(LPCWSTR format, const FormatArg* args, int count);

    std::u16string m_text;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, LPCWSTR b);
CString operator+(LPCWSTR a, const CString& b);
CString operator+(const CString& a, WCHAR b);

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, LPCWSTR b);
bool operator==(LPCWSTR a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, LPCWSTR b);
bool operator!=(LPCWSTR a, const CString& b);
bool operator<(const CString& a, const CString& b);
