// The two folding tables, the 8-bit conversion and the 8-bit string.
#include "bwAnsiStr.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The search folding, over every unit up to 255 and a few above.
TEST(bwFoldSearchChar, MapsEveryLatin1UnitAsItsTableSays) {
    // Builds the expected result. ASCII capitals drop to lower case and lower-case letters stay as
    // they are. The accented Latin-1 letters in ranges fold to their base letter. Every other
    // unit, digits and punctuation included, becomes a space.
    auto expected = [](char16_t u) -> char16_t {
        if (u >= u'A' && u <= u'Z') return static_cast<char16_t>(u - u'A' + u'a');
        if (u >= u'a' && u <= u'z') return u;
        struct Range {
            int from, to;
            char base;
        };
        // Each range is inclusive at both ends. For example, 201 lies in {200, 203, 'e'} and folds
        // to 'e'. 198 and 216 lie between ranges, so they fall through to the space.
        static const Range ranges[] = {
            {192, 197, 'a'}, {224, 229, 'a'}, {199, 199, 'c'}, {231, 231, 'c'}, {200, 203, 'e'},
            {232, 235, 'e'}, {204, 207, 'i'}, {236, 239, 'i'}, {209, 209, 'n'}, {241, 241, 'n'},
            {210, 214, 'o'}, {242, 246, 'o'}, {217, 220, 'u'}, {249, 252, 'u'}, {221, 221, 'y'},
            {253, 253, 'y'}, {255, 255, 'y'},
        };
        for (const auto& r : ranges)
            if (u >= r.from && u <= r.to) return static_cast<char16_t>(r.base);
        return u' ';
    };
    // Runs past 255 up to 0x2000, so units above Latin-1 are checked too; the expected function
    // maps all of them to a space.
    for (int u = 0; u <= 0x2000; u++)
        EXPECT_EQ(bwFoldSearchChar(static_cast<char16_t>(u)), expected(static_cast<char16_t>(u))) << u;
    EXPECT_EQ(bwFoldSearchChar(0xFFFF), u' ');
}

TEST(bwFoldSearchChar, NamedCases) {
    const std::pair<char16_t, char16_t> cases[] = {
        {201, u'e'}, {241, u'n'}, {224, u'a'}, {u'Q', u'q'}, {223, u' '}, {230, u' '},
        {u'7', u' '}, {u'-', u' '}, {0x20AC, u' '}, {198, u' '}, {216, u' '}, {255, u'y'},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(bwFoldSearchChar(in), out) << static_cast<int>(in);
}

// bwFoldAnsiChar replaces only the listed letters. Other Latin-1 units such as 224 and 201 come
// back unchanged. Units above 255 keep only their low byte: 0x20AC gives 0xAC and 0x0141 gives
// 0x41.
TEST(bwFoldAnsiChar, ReplacesOnlyItsFewLetters) {
    const std::pair<char16_t, unsigned char> cases[] = {
        {225, 'a'}, {226, 'a'}, {231, 'c'}, {233, 'e'}, {237, 'i'}, {241, 'n'}, {242, 'o'},
        {243, 'o'}, {250, 'u'}, {251, 'u'},
        {224, 224}, {201, 201}, {232, 232}, {252, 252}, {u'A', 'A'}, {0x20AC, 0xAC}, {0x0141, 0x41},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(static_cast<unsigned char>(bwFoldAnsiChar(in)), out) << static_cast<int>(in);
}

// bwWcsToFoldedAnsi returns one shared buffer, so each call overwrites the text that an earlier
// pointer still sees. Null and empty input both give the empty string.
TEST(bwWcsToFoldedAnsi, SharesOneBufferAndCutsLongText) {
    char* first = bwWcsToFoldedAnsi(u"U\u00F1al");
    EXPECT_STREQ(first, "Unal");
    char* second = bwWcsToFoldedAnsi(u"top");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "top");
    EXPECT_STREQ(bwWcsToFoldedAnsi(nullptr), "");
    EXPECT_STREQ(bwWcsToFoldedAnsi(u""), "");

    // 5000 units of á each fold to 'a', but the result is cut to bwFoldedAnsiBufferSize - 1
    // characters, which leaves room for the terminator.
    std::u16string longText(5000, u'\u00E1');
    std::string folded = bwWcsToFoldedAnsi(longText.c_str());
    EXPECT_EQ(folded, std::string(bwFoldedAnsiBufferSize - 1, 'a'));
}

TEST(bwAnsiStr, HoldsTheFoldedTextAndItsLeadingNumber) {
    struct Case {
        const char16_t* text;
        const char* expected;  // null: {null, 0}
        int number;
    };
    // INT_MAX parses in full, but 2147483648 and the 20-digit run both give 0 rather than a
    // wrapped value. A non-ASCII source is folded before it is stored.
    const Case cases[] = {
        {u"123abc", "123abc", 123}, {u"12\"", "12\"", 12}, {u"abc", "abc", 0},
        {u"", nullptr, 0}, {nullptr, nullptr, 0}, {u"U\u00F1al", "Unal", 0},
        {u"0042/x", "0042/x", 42}, {u"2147483647", "2147483647", INT_MAX},
        {u"2147483648", "2147483648", 0}, {u"99999999999999999999", "99999999999999999999", 0},
    };
    for (const auto& c : cases) {
        bwAnsiStr s(c.text);
        if (c.expected) {
            EXPECT_STREQ(s.GetBuffer(), c.expected);
            EXPECT_EQ(s.length, static_cast<int>(std::string(c.expected).size()));
        } else {
            EXPECT_EQ(s.GetBuffer(), nullptr);
            EXPECT_EQ(s.length, 0);
        }
        EXPECT_EQ(s.ToInt(), c.number);
        // After Free the text pointer is null and ToInt reads 0, so ToInt may be called after
        // Free.
        s.Free();
        EXPECT_EQ(s.text, nullptr);
        EXPECT_EQ(s.ToInt(), 0);
    }
}

TEST(bwParseDigitsA, ReadsAtMost1023Digits) {
    EXPECT_EQ(bwParseDigitsA("77abc"), 77);
    EXPECT_EQ(bwParseDigitsA("x1"), 0);
    EXPECT_EQ(bwParseDigitsA(""), 0);
    EXPECT_EQ(bwParseDigitsA(nullptr), 0);
    // A digit run longer than 1023 gives 0 rather than the value of its first 1023 digits. 1022
    // zeros then 5 reads 5, one more zero reads 0, and 5000 nines read 0.
    std::string zeros(1023, '0');
    EXPECT_EQ(bwParseDigitsA((zeros + "5").c_str()), 0);  // the 1024th digit is past the buffer
    EXPECT_EQ(bwParseDigitsA((std::string(1022, '0') + "5").c_str()), 5);
    EXPECT_EQ(bwParseDigitsA(std::string(5000, '9').c_str()), 0);
}

}  // namespace
