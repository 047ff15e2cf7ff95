/*
 * Tests CString formatting, searching, slicing, comparison, concatenation and direct buffer
 * writes. The last test uses AfxTest so that LoadString can read the registered string table.
 */
#include "AfxTestSupport.h"

namespace {

// Copies each UTF-16 code unit into a char, so only ASCII text comes through unchanged, which is
// all these tests use.
std::string U8(const CString& s) { return std::string(s.Str().begin(), s.Str().end()); }

TEST(CStringFormat, ConversionsFlagsAndArgumentKinds) {
    const CString name(u"varlo");
    const char16_t* nullText = nullptr;
    struct Case {
        const char* expected;
        CString actual;
    };
    // Lets each case build its formatted string inline in the table below.
    auto fmt = [](auto&&... args) {
        CString s;
        s.Format(args...);
        return s;
    };
    // The -1 given to %u prints as 4294967295, its 32-bit unsigned value. In "%*d" the width comes
    // from the argument list: 3 pads the 7 to "  7".
    const Case cases[] = {
        {"Can't open database - varlo.db!", fmt(u"Can't open database - %s.db!", name)},
        {"50+ items.", fmt(u"%d+ items.", 50)},
        {"Zooming: -7%", fmt(u"Zooming: %d%%", -7)},
        {"[  42][42  ][0042][+42]", fmt(u"[%4d][%-4d][%04d][%+d]", 42, 42, 42, 42)},
        {"[-042][ab][   ab]", fmt(u"[%04d][%.2s][%5.2s]", -42, u"abc", u"abc")},
        {"ff FF 4294967295", fmt(u"%x %X %u", 255, 255, -1)},
        {"<>", fmt(u"<%s>", nullText)},
        // A missing argument, or one of the wrong kind, prints nothing.
        {"a= b=", fmt(u"a=%d b=%s", u"text")},
        {"x%q", fmt(u"x%q", 1)},
        {"c=Z", fmt(u"c=%c", (char16_t)u'Z')},
        {"[  7]", fmt(u"[%*d]", 3, 7)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, U8(c.actual));
}

// The expected text shows that the arguments are read before `s` is overwritten.
TEST(CStringFormat, FormatMayUseItsOwnTextAsArgument) {
    CString s(u"abc");
    s.Format(u"<%s|%s>", s, s);
    EXPECT_EQ("<abc|abc>", U8(s));
}

TEST(CStringOps, FindMidCompareAndConcatenate) {
    CString link(u"foodid://12#part");
    EXPECT_EQ(0, link.Find(u"foodid://"));
    EXPECT_EQ(11, link.Find(u'#'));
    EXPECT_EQ(-1, link.Find(u"zz"));
    // The '#' is at index 11, so a search starting at 12 finds nothing. An empty needle is found
    // at its start index, and Mid(-3) is clamped to the start of the string.
    EXPECT_EQ(-1, link.Find(u'#', 12));
    EXPECT_EQ(-1, link.Find(u'f', 100));
    EXPECT_EQ(3, link.Find(u"", 3));
    EXPECT_EQ("12#part", U8(link.Mid(9)));
    EXPECT_EQ("12", U8(link.Mid(9, 2)));
    EXPECT_EQ("", U8(link.Mid(50)));
    EXPECT_EQ("foodid://12#part", U8(link.Mid(-3)));
    EXPECT_EQ("part", U8(link.Right(4)));
    EXPECT_EQ("food", U8(link.Left(4)));

    CString a(u"Abc"), b(u"abc");
    EXPECT_NE(a, b);  // exact, case-sensitive
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_EQ(0, a.CompareNoCase(b));
    EXPECT_TRUE(a == u"Abc");
    EXPECT_EQ(0, CString().Compare(nullptr));

    // 7 + 11 + 2 characters gives 20. After the append, index 20 holds the '!', and an index past
    // the end reads as 0.
    CString line = CString(u"Build: ") + u"Oct 27 2006" + CString(u"  ");
    EXPECT_EQ(20, line.GetLength());
    line += u'!';
    EXPECT_EQ("Build: Oct 27 2006  !", U8(line));
    EXPECT_EQ(u'!', line[20]);
    EXPECT_EQ(0, line[99]);

    CString copy = line;
    copy.Delete(0, 7);
    EXPECT_EQ("Oct 27 2006  !", U8(copy));
    EXPECT_EQ("Build: Oct 27 2006  !", U8(line));  // value semantics
    CString self(u"xyz");
    // The new value is read from a pointer into `self`'s own buffer.
    self = self.GetString() + 1;
    EXPECT_EQ("yz", U8(self));
}

TEST(CStringOps, BufferRoundTrip) {
    CString s;
    LPWSTR p = s.GetBuffer(8);
    p[0] = u'h';
    p[1] = u'i';
    p[2] = 0;
    // With no length given, ReleaseBuffer measures up to the terminator written at index 2.
    s.ReleaseBuffer();
    EXPECT_EQ(2, s.GetLength());
    EXPECT_EQ("hi", U8(s));
}

class CStringResourceTest : public AfxTest {};

TEST_F(CStringResourceTest, LoadStringByIdAndMissingStringIsEmpty) {
    CString s(u"old");
    EXPECT_TRUE(s.LoadString(kIdsHello));
    EXPECT_EQ("Hello", U8(s));
    // The failed load returns FALSE and also empties the "Hello" the string held before.
    EXPECT_FALSE(s.LoadString(4999));
    EXPECT_TRUE(s.IsEmpty());

    CString f;
    f.LoadString(kIdsFormat);
    CString out;
    // The loaded text serves as the format string, with a CString passed for %s.
    out.Format(f, 50, CString(u"food"));
    EXPECT_EQ("50+ items of food", U8(out));
}

}  // namespace
