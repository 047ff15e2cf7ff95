// The wide string: blocks, cutting, trimming, formatting, splitting.
#include "bwString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "U16.h"
#include "bwSys.h"

namespace {

// Builds the std::u16string from the length field, so a null text with length 0 becomes the empty
// string without reading the pointer.
std::u16string Text(const bwString& s) { return s.length ? std::u16string(s.text, s.length) : std::u16string(); }

// Null, an empty source and a copy of an empty string all leave text null and length 0. After
// Assign(nullptr), GetText still reads as the empty text, so callers need no null check.
TEST(bwString, EmptyAndNullSourcesHoldNoBlock) {
    bwString fromNull(nullptr), fromEmpty(u""), copyOfEmpty(fromEmpty);
    for (const bwString* s : {&fromNull, &fromEmpty, &copyOfEmpty}) {
        EXPECT_EQ(s->text, nullptr);
        EXPECT_EQ(s->length, 0);
    }
    bwString assigned(u"abc");
    assigned.Assign(nullptr);
    EXPECT_EQ(assigned.length, 0);
    EXPECT_EQ(U16(assigned.GetText()), u"");
}

// Reserve(n, 1) keeps the text only when n is greater than the current length. Growing from 4 to
// 10 keeps "abcd". Reserve(2, 1) on a length of 4 leaves the length at 4 but the first unit at 0.
TEST(bwString, ReserveKeepsTheTextOnlyWhenAskedAndGrowing) {
    bwString s(u"abcd");
    s.Reserve(10, 1);
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(U16(s.text), u"abcd");
    s.Reserve(2, 1);  // not greater than the length: nothing kept
    EXPECT_EQ(s.length, 4);
    EXPECT_EQ(s.text[0], 0);
}

// Mid clamps a negative start to 0 and cuts a count that runs past the end. A count of 0 or below
// takes everything from the start onward. A start at or past the length gives a string with no
// block. GetAt clamps its index into the text, so -1 reads the first unit and 99 the last. An
// empty string gives 0.
TEST(bwString, MidAndGetAtClampTheirArguments) {
    bwString s(u"abcdef");
    struct Case {
        int start, count;
        std::u16string expected;
    };
    const Case cases[] = {
        {2, 3, u"cde"}, {-5, 2, u"ab"}, {4, 10, u"ef"}, {2, 0, u"cdef"},
        {2, -1, u"cdef"}, {6, 1, u""}, {7, 1, u""}, {0, 6, u"abcdef"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(s.Mid(c.start, c.count)), c.expected) << c.start << "," << c.count;
    EXPECT_EQ(s.Mid(7, 1).text, nullptr);

    bwString abc(u"abc"), empty;
    EXPECT_EQ(abc.GetAt(-1), u'a');
    EXPECT_EQ(abc.GetAt(1), u'b');
    EXPECT_EQ(abc.GetAt(99), u'c');
    EXPECT_EQ(empty.GetAt(0), 0);
}

// Each case trims three copies, one per direction. When nothing but the trimmed unit remains, the
// block is released and text becomes null rather than an empty allocation.
TEST(bwString, TrimRemovesRunsAtEitherEnd) {
    struct Case {
        const char16_t* text;
        std::u16string left, right, both;
    };
    const Case cases[] = {
        {u"  two words  ", u"two words  ", u"  two words", u"two words"},
        {u"    ", u"", u"", u""},
        {u"none", u"none", u"none", u"none"},
        {u"", u"", u"", u""},
    };
    for (const auto& c : cases) {
        bwString l(c.text), r(c.text), b(c.text);
        l.TrimLeft(u' ');
        r.TrimRight(u' ');
        b.Trim(u' ');
        EXPECT_EQ(Text(l), c.left);
        EXPECT_EQ(Text(r), c.right);
        EXPECT_EQ(Text(b), c.both);
        if (c.both.empty()) {
            EXPECT_EQ(b.text, nullptr);
        }
    }
}

// Appending a zero unit, null or the empty text keeps the same block pointer, so nothing is
// reallocated. AppendChar returns the string, so calls can chain.
TEST(bwString, AppendingNothingChangesNothing) {
    bwString s(u"ab");
    char16_t* block = s.text;
    s.AppendChar(0);
    s.Append(nullptr);
    s.Append(u"");
    EXPECT_EQ(s.text, block);
    EXPECT_EQ(Text(s), u"ab");
    s.AppendChar(u'c').Append(u"de");
    EXPECT_EQ(Text(s), u"abcde");
    bwString empty;
    empty.Append(u"x");
    EXPECT_EQ(Text(empty), u"x");
}

// Operations given text that lies inside the string's own block must read it
// before the block is freed (ASan reports a use after free otherwise).
TEST(bwString, SourcesInsideTheOwnBlockAreSafe) {
    bwString a(u"abc");
    a.Append(a.text);
    EXPECT_EQ(Text(a), u"abcabc");

    bwString b(u"hello");
    b.Assign(b.text + 1);
    EXPECT_EQ(Text(b), u"ello");

    bwString c(u"hello");
    c.SetText(c.text + 2, 2);
    EXPECT_EQ(Text(c), u"ll");

    bwString d(u"xy");
    d.AppendChar(d.text[1]);
    EXPECT_EQ(Text(d), u"xyy");

    bwString e(u"self");
    // Format must read e.text for both %s arguments before it replaces the block, which gives
    // "[self|self]".
    e.Format(u"[%s|%s]", e.text, e.text);
    EXPECT_EQ(Text(e), u"[self|self]");

    bwString f(u"same");
    // Self-assignment keeps the text instead of releasing it first.
    f = f;
    EXPECT_EQ(Text(f), u"same");
}

// SetText copies exactly count units and puts a terminator after them, so unit 9 is 0 even though
// the source goes on. A count of 0 empties the string.
TEST(bwString, SetTextCopiesCountUnits) {
    bwString s;
    s.SetText(u"character data", 9);
    EXPECT_EQ(Text(s), u"character");
    EXPECT_EQ(s.text[9], 0);
    s.SetText(u"x", 0);
    EXPECT_EQ(s.length, 0);
}

// Wraps EstimateFormatLength in a variadic function so the tests can pass their arguments through
// a real va_list.
int Estimate(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    int n = bwString::EstimateFormatLength(format, arguments);
    va_end(arguments);
    return n;
}

// Each integer conversion counts 32, %f counts 128, %c counts 2 and %% counts 1. %s counts its
// text length but at least 1, and an unknown conversion such as %E counts 0. For example, "%s-%d"
// with "abc" and 7 gives 3 + 1 + 32 = 36, and "%#x" adds 2 for its prefix. "%30.5d" gives width
// plus precision, 35, while "%10.5d" stays at 32.
TEST(bwString, FormatEstimateFollowsItsTable) {
    EXPECT_EQ(Estimate(u"%s-%d", u"abc", 7), 36);
    EXPECT_EQ(Estimate(u"%5s", u"ab"), 5);
    EXPECT_EQ(Estimate(u"%.1s", u"abcd"), 1);
    EXPECT_EQ(Estimate(u"%c", 'x'), 2);
    EXPECT_EQ(Estimate(u"%-*d", 40, 1), 40);
    EXPECT_EQ(Estimate(u"%%"), 1);
    EXPECT_EQ(Estimate(u"%#x", 255), 2 + 32);
    EXPECT_EQ(Estimate(u"%s", static_cast<const char16_t*>(nullptr)), 1);  // at least 1
    EXPECT_EQ(Estimate(u"%s", u""), 1);
    EXPECT_EQ(Estimate(u"%10.5d", 3), 32);
    EXPECT_EQ(Estimate(u"%30.5d", 3), 35);
    EXPECT_EQ(Estimate(u"%f", 1.5), 128);
    EXPECT_EQ(Estimate(u"%ld|%s", 5, u"abcdef"), 32 + 1 + 6);  // one 'l' is skipped
    EXPECT_EQ(Estimate(u"%E"), 0);
    EXPECT_EQ(Estimate(u"ab%"), 2);  // a format ending inside a conversion ends the scan
    EXPECT_EQ(Estimate(u"ab%-"), 2);
    EXPECT_EQ(Estimate(nullptr), 0);
    // Arguments are walked in step: the text after two numbers is measured.
    EXPECT_EQ(Estimate(u"%d%d%s", 1, 2, u"0123456789012345678901234567890123456789"), 32 + 32 + 40);
}

TEST(bwString, FormatProducesTheProgramsTexts) {
    struct Case {
        std::u16string expected;
        int (*format)(bwString&);
    };
    // The cases cover printf flags in wide form. A null %s writes nothing, %c takes an int unit
    // such as 0xF1, and %u prints -1 as 4294967295. A negative '*' width left-justifies.
    const Case cases[] = {
        {u"SELECT * FROM food", [](bwString& s) { return s.Format(u"SELECT * FROM %s", u"food"); }},
        {u"SELECT * FROM xmltxt WHERE fID=42",
         [](bwString& s) { return s.Format(u"SELECT * FROM %s WHERE %s=%d", u"xmltxt", u"fID", 42); }},
        {u"unknow open mode (3)", [](bwString& s) { return s.Format(u"unknow open mode (%d)", 3); }},
        {u"<h2>", [](bwString& s) { return s.Format(u"<h%d>", 2); }},
        {u"-2147483648", [](bwString& s) { return s.Format(u"%d", -2147483647 - 1); }},
        {u"file Gu\u00EDa.db does not exist, fail to open.",
         [](bwString& s) { return s.Format(u"file %s does not exist, fail to open.", u"Gu\u00EDa.db"); }},
        {u"[   ab][ab   ][a]", [](bwString& s) { return s.Format(u"[%5s][%-5s][%.1s]", u"ab", u"ab", u"abc"); }},
        {u"[00042][42   ][+7][ 7]", [](bwString& s) { return s.Format(u"[%05d][%-5d][%+d][% d]", 42, 42, 7, 7); }},
        {u"[0xff][FF][17][4294967295][007]",
         [](bwString& s) { return s.Format(u"[%#x][%X][%o][%u][%.3d]", 255, 255, 15, -1, 7); }},
        {u"[x][  \u00F1]%", [](bwString& s) { return s.Format(u"[%c][%3c]%%", 'x', 0xF1); }},
        {u"()", [](bwString& s) { return s.Format(u"(%s)", static_cast<const char16_t*>(nullptr)); }},
        {u"[1.50]", [](bwString& s) { return s.Format(u"[%.2f]", 1.5); }},
        {u"[        12]", [](bwString& s) { return s.Format(u"[%*d]", 10, 12); }},
        {u"[12        ]", [](bwString& s) { return s.Format(u"[%*d]", -10, 12); }},
    };
    // Each case starts from "previous", so Format replaces the old text rather than appending to
    // it. The return value equals the new length, and the text is terminated there.
    for (const auto& c : cases) {
        bwString s(u"previous");
        int n = c.format(s);
        EXPECT_EQ(Text(s), c.expected);
        EXPECT_EQ(n, static_cast<int>(c.expected.size()));
        EXPECT_EQ(s.length, n);
        EXPECT_EQ(s.text[n], 0);
    }
}

// Where the estimate is below what printf would write, the result is cut at
// the estimate: never a write past the block (ASan checks the bound).
TEST(bwString, FormatNeverWritesPastItsEstimate) {
    bwString s;
    // A negative precision from '*' makes the estimate 0, while printf would write the whole text.
    EXPECT_EQ(s.Format(u"%.*s|", -1, u"abcdefgh"), 1);
    EXPECT_EQ(Text(s), u"a");
    // A negative width from '*' left-justifies; the estimate of 32 holds the 30 units.
    EXPECT_EQ(s.Format(u"%*d", -30, 1), 30);
    // "%.0s" counts at least 1 in the estimate and writes nothing.
    EXPECT_EQ(s.Format(u"%.0s|", u"abc"), 1);
    // Two 5000-unit texts are estimated at 10000 and fit exactly, so the whole length is returned.
    std::u16string big(5000, u'y');
    EXPECT_EQ(s.Format(u"%s%s", big.c_str(), big.c_str()), 10000);
}

// One Split case: the text, its separator set and the words expected in order.
struct SplitCase {
    const char16_t* text;
    const char16_t* separators;
    std::vector<std::u16string> words;
};

// Split makes one word per run of non-separator units, so leading, trailing or repeated separators
// make no empty words. Null or empty separators, an empty text or a text of only separators return
// 0.
TEST(bwString, SplitMakesWordsOfNonSeparatorRuns) {
    const SplitCase cases[] = {
        {u" a  bc\td ", u" \t\n", {u"a", u"bc", u"d"}},
        {u"   ", u" ", {}},
        {u"abc", u" ", {u"abc"}},
        {u"kor belisa", nullptr, {}},
        {u"kor belisa", u"", {}},
        {u"", u" ", {}},
        {u"x,,y,", u",", {u"x", u"y"}},
    };
    for (const auto& c : cases) {
        bwString s(c.text);
        char16_t** words = reinterpret_cast<char16_t**>(0x1);  // left as it was when nothing is split
        int n = s.Split(&words, c.separators);
        // ASSERT ends the case when the count differs, because the loop below indexes words up to
        // n.
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << static_cast<int>(U16(c.text).size());
        if (n == 0) {
            EXPECT_EQ(words, reinterpret_cast<char16_t**>(0x1));
            continue;
        }
        for (int i = 0; i < n; i++) EXPECT_EQ(U16(words[i]), c.words[i]);
        // A null follows the last word. FreeWords frees the array and sets the caller's pointer to
        // null.
        EXPECT_EQ(words[n], nullptr);
        bwString::FreeWords(&words);
        EXPECT_EQ(words, nullptr);
    }
}

// 5000 words are offered, but Split stops at 4095 and still puts the null at index 4095.
TEST(bwString, SplitTakesAtMost4095Words) {
    std::u16string many;
    for (int i = 0; i < 5000; i++) many += u"w ";
    bwString s(many.c_str());
    char16_t** words = nullptr;
    EXPECT_EQ(s.Split(&words, u" "), 4095);
    EXPECT_EQ(words[4095], nullptr);
    bwString::FreeWords(&words);
    bwString::FreeWords(&words);  // a second call on the emptied array does nothing
}

// FoldForSearch applies the search folding unit by unit. K becomes k, ö and Í fold to o and i, and
// '-' and '7' become spaces, so the 12 units stay 12.
TEST(bwString, FoldForSearchKeepsTheLength) {
    bwString s(u"K\u00F6r-Bel\u00CDsa 7");
    s.FoldForSearch();
    EXPECT_EQ(Text(s), u"kor belisa  ");
}

}  // namespace
