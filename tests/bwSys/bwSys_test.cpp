// The system object, the path object, the null-safe helpers and the fatal reporter.
#include "bwSys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "ChildProcess.h"
#include "U16.h"

namespace {

// One bwWcsEqual case: the two texts, whether case is ignored, and the expected result.
struct EqualCase {
    const char16_t* a;
    const char16_t* b;
    int ignoreCase;
    int expected;
};

// Ignoring case folds only A to Z. A null on either side compares unequal, even against the empty
// text, while two empty texts compare equal.
TEST(bwWcsEqual, FoldsOnlyAsciiLettersAndNeedsBothTexts) {
    const EqualCase cases[] = {
        {u"Salmi", u"SALMI", 1, 1},
        {u"Salmi", u"SALMI", 0, 0},
        {u"Salmi", u"Salmi", 0, 1},
        {u"\u00D1", u"\u00F1", 1, 0},  // Ñ and ñ: only A to Z fold
        {u"abc", u"abcd", 1, 0},
        {u"", u"", 0, 1},
        {u"[", u"{", 1, 0},  // neighbours of the letters do not fold
        {nullptr, u"", 0, 0},
        {u"", nullptr, 1, 0},
        {nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bwWcsEqual(c.a, c.b, c.ignoreCase), c.expected) << U16(c.a).size() << " " << c.ignoreCase;
}

// bwParseDigitsW reads the leading decimal digits into an unsigned 32-bit value and stops at the
// first non-digit. Overflow wraps, so 4294967296 gives 0 and 4294967297 gives 1.
TEST(bwParseDigitsW, ReadsTheLeadingRun) {
    EXPECT_EQ(bwParseDigitsW(u"0042abc"), 42u);
    EXPECT_EQ(bwParseDigitsW(u"x12"), 0u);
    EXPECT_EQ(bwParseDigitsW(u""), 0u);
    EXPECT_EQ(bwParseDigitsW(nullptr), 0u);
    EXPECT_EQ(bwParseDigitsW(u"4294967296"), 0u);  // wraps modulo 2^32
    EXPECT_EQ(bwParseDigitsW(u"4294967297"), 1u);
}

// bwMalloc of zero units gives null. bwRealloc from null returns 8 zero bytes here, and a size of
// 0 returns null.
TEST(NullSafeHelpers, NullIsTheEmptyTextAndNothingToDo) {
    EXPECT_EQ(bwMalloc(0, 1), nullptr);

    auto* zeros = static_cast<unsigned char*>(bwRealloc(nullptr, 8, 1));
    ASSERT_NE(zeros, nullptr);
    for (int i = 0; i < 8; i++) EXPECT_EQ(zeros[i], 0);
    EXPECT_EQ(bwRealloc(zeros, 0, 0), nullptr);  // freed (ASan would report a leak otherwise)

    // The copy helpers treat a null source as the empty text and write only a terminator;
    // bwWcsNCopy with a count of 0 does the same. The length and duplicate helpers give 0 or null
    // for null input, and bwMemSet and bwMemCopy return null for a null destination.
    char16_t buffer[4] = {u'x', u'y', u'z', 0};
    bwWcsCopy(buffer, nullptr);
    EXPECT_EQ(buffer[0], 0);
    char narrow[4] = "abc";
    bwStrCopy(narrow, nullptr);
    EXPECT_EQ(narrow[0], 0);
    char16_t nbuffer[4] = {u'x', u'y', 0, 0};
    bwWcsNCopy(nbuffer, u"q", 0);
    EXPECT_EQ(nbuffer[0], 0);

    EXPECT_EQ(bwWcsDup(nullptr), nullptr);
    EXPECT_EQ(bwWcsLen(nullptr), 0u);
    EXPECT_EQ(bwStrLen(nullptr), 0u);
    EXPECT_EQ(bwMemSet(nullptr, 0, 10), nullptr);
    EXPECT_EQ(bwMemCopy(nullptr, "abc", 3), nullptr);

    char16_t* copy = bwWcsDup(u"na\u00F1a");
    EXPECT_EQ(U16(copy), u"na\u00F1a");
    free(copy);

    char16_t joined[16] = u"ab";
    bwWcsCat(joined, u"cd");
    EXPECT_EQ(U16(joined), u"abcd");
}

// Each text survives a round trip through UTF-8, a surrogate pair included. Each invalid UTF-8
// sequence becomes U+FFFD. A lone high surrogate is written as the three UTF-8 bytes of U+FFFD.
TEST(Utf8, RoundTripsAndReplacesBadInput) {
    const char16_t* texts[] = {u"", u"plain", u"Ca\u00F1ada \u00E9t\u00E9", u"\u20AC", u"\U0001F372 soup"};
    for (const char16_t* text : texts) {
        char* utf8 = bwUtf16ToUtf8(text);
        char16_t* back = bwUtf8ToUtf16(utf8);
        EXPECT_EQ(U16(back), U16(text));
        free(utf8);
        free(back);
    }
    char16_t* bad = bwUtf8ToUtf16("a\xC3(b\xFF");
    EXPECT_EQ(U16(bad), u"a\uFFFD(b\uFFFD");
    free(bad);
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    char* utf8 = bwUtf16ToUtf8(lone);
    EXPECT_STREQ(utf8, "a\xEF\xBF\xBD" "b");
    free(utf8);
    EXPECT_EQ(bwUtf16ToUtf8(nullptr), nullptr);
}

// Each test gets a fresh folder made by mkdtemp under /tmp, which is removed with rm -rf
// afterwards.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/bwsys-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
    // Converts a UTF-8 path with the function under test and frees the converted buffer once it is
    // copied.
    std::u16string Wide(const std::string& s) {
        char16_t* w = bwUtf8ToUtf16(s.c_str());
        std::u16string result(w);
        free(w);
        return result;
    }
    std::string folder;
};

// IsExistingFile is true only for an existing regular file; a directory, a missing path and a null
// path all give false. GetFolderLength counts up to and including the last separator, so it equals
// the folder length plus 1. It gives -1 when the path is not an existing file.
TEST_F(TempFolder, PathKnowsFilesAndTheirFolder) {
    std::string file = folder + "/guide.exe";
    std::ofstream(file) << "x";
    ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0700), 0);

    bwPath existing(Wide(file).c_str(), u'/');
    EXPECT_TRUE(existing.IsExistingFile());
    EXPECT_EQ(existing.GetFolderLength(), static_cast<int>(folder.size()) + 1);

    bwPath directory(Wide(folder + "/sub").c_str(), u'/');
    EXPECT_FALSE(directory.IsExistingFile());
    EXPECT_EQ(directory.GetFolderLength(), -1);

    bwPath missing(Wide(folder + "/none.exe").c_str(), u'/');
    EXPECT_FALSE(missing.IsExistingFile());
    EXPECT_EQ(missing.GetFolderLength(), -1);

    bwPath none(nullptr, u'/');
    EXPECT_EQ(none.path, nullptr);
    EXPECT_FALSE(none.IsExistingFile());
}

// í takes two bytes in the UTF-8 name but one UTF-16 unit, so the expected length is measured on
// the wide path.
TEST_F(TempFolder, FolderLengthCountsUpToTheLastSeparatorWithNonAsciiNames) {
    std::string sub = folder + "/Storage Card/Program Files/Gu\xC3\xAD" "de";
    ASSERT_EQ(std::system(("mkdir -p '" + sub + "'").c_str()), 0);
    std::ofstream(sub + "/guide.exe") << "x";
    std::u16string path = Wide(sub + "/guide.exe");
    bwPath p(path.c_str(), u'/');
    EXPECT_EQ(p.GetFolderLength(), static_cast<int>(path.size() - std::u16string(u"guide.exe").size()));
}

// Runs in a child, because a process may hold only one bwSys. The child compares moduleFolder and
// moduleFileName with /proc/self/exe split at its last '/', and checks that makerNotice ends in a
// newline.
TEST(bwSys, KnowsTheProgramsOwnFolderAndName) {
    ChildResult child = RunInChild([] {
        bwSys sys;
        char own[PATH_MAX];
        // readlink does not terminate its result, so n places the terminator.
        ssize_t n = readlink("/proc/self/exe", own, sizeof own - 1);
        own[n] = 0;
        std::string path(own);
        std::string folder = path.substr(0, path.rfind('/') + 1);
        std::string name = path.substr(path.rfind('/') + 1);
        char* f = bwUtf16ToUtf8(sys.moduleFolder);
        char* m = bwUtf16ToUtf8(sys.moduleFileName);
        bool ok = folder == f && name == m && U16(sys.versionDate) == u"2006/07/30" && sys.makerNotice &&
                  U16(sys.makerNotice).back() == u'\n';
        free(f);
        free(m);
        printf("%s", ok ? "ok" : "wrong");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.exitCode, 0);
    EXPECT_EQ(child.output, "ok");
}

// A second bwSys fails an assertion that prints its report and exits with 1, so the test runs in a
// child and reads its output.
TEST(bwSys, ASecondInstanceEndsTheProgram) {
    ChildResult child = RunInChild([] {
        auto* first = new bwSys;
        delete first;  // the count stays: even after the first is gone, a second is refused
        bwSys second;
        printf("not reached");
    });
    EXPECT_TRUE(child.exited);
    EXPECT_EQ(child.exitCode, 1);
    EXPECT_EQ(child.output, "Assertion failed in file ..\\..\\bwSys\\bwSys, line 30.\n\n");
}

// bwAssertFailed writes "Assertion failed." without a file, or the file and line when given, then
// a blank line, and exits with 1.
TEST(AssertionReporter, WritesItsMessageAndExitsWithOne) {
    struct Case {
        const char* file;
        int line;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, 0, "Assertion failed.\n\n"},
        {"dishes/XmlHtmlPage.h", 214, "Assertion failed in file dishes/XmlHtmlPage.h, line 214.\n\n"},
    };
    for (const auto& c : cases) {
        ChildResult child = RunInChild([&] { bwAssertFailed(c.file, c.line); });
        EXPECT_TRUE(child.exited);
        EXPECT_EQ(child.exitCode, 1);
        EXPECT_EQ(child.output, c.expected);
    }
}

TEST(AssertionReporter, CutsAMessageLongerThanItsBuffer) {
    std::string longName(3000, 'f');
    ChildResult child = RunInChild([&] { bwAssertFailed(longName.c_str(), 7); });
    EXPECT_EQ(child.exitCode, 1);
    // 1023 characters of the formatted message, then the reporter's own line break.
    std::string expected = ("Assertion failed in file " + longName).substr(0, 1023) + "\n";
    EXPECT_EQ(child.output, expected);
}

}  // namespace
