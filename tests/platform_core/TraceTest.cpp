// The trace sink and the platform's text conversions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformText.h"
#include "Trace.h"

namespace {

TEST(PlatformTrace, HandsFormattedLinesToTheSinkOnlyWhenThereIsOne) {
    std::vector<std::string> lines;
    // No sink is set yet, so this line is dropped, as is the one after the sink is cleared. Only
    // two lines arrive.
    PlatformTrace("dropped %d", 1);
    // The lambda captures nothing, so it converts to a plain function. The vector reaches it
    // through the context pointer.
    SetTraceSink([](const char* line, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(line); },
                 &lines);
    PlatformTrace("softkey left \"%s\"", TraceText(u"Cl\u00E9ar").c_str());
    // A 5000-character line must reach the sink whole, not cut short.
    std::string longText(5000, 'x');
    PlatformTrace("%s", longText.c_str());
    SetTraceSink(nullptr, nullptr);
    PlatformTrace("dropped %d", 2);
    ASSERT_EQ(lines.size(), 2u);
    // é is C3 A9 in UTF-8. The literal is split so that "ar" is not read as more hex digits.
    EXPECT_EQ(lines[0], "softkey left \"Cl\xC3\xA9" "ar\"");
    EXPECT_EQ(lines[1], longText);
}

TEST(PlatformText, ConvertsBothWaysAndReplacesBadInput) {
    const char16_t* texts[] = {u"", u"Varlo", u"\u00F1o\u00F1o \u20AC", u"\U0001F35C"};
    // The round trips cover the empty string, BMP text, and a character beyond the BMP that needs
    // a surrogate pair.
    for (const char16_t* text : texts) EXPECT_EQ(PlatformUtf8ToUtf16(PlatformUtf16ToUtf8(text)), std::u16string(text));
    EXPECT_EQ(PlatformUtf16ToUtf8(nullptr), "");
    // A lone low surrogate turns into U+FFFD, which is EF BF BD in UTF-8.
    const char16_t lone[] = {u'a', 0xDC00, 0};
    EXPECT_EQ(PlatformUtf16ToUtf8(lone), "a\xEF\xBF\xBD");
    EXPECT_EQ(PlatformUtf8ToUtf16("a\xE2\x82"), u"a\uFFFD");  // cut in the middle of a sequence
    EXPECT_EQ(PlatformUtf8ToUtf16("\xC0\xAF"), u"\uFFFD");    // an overlong form
}

}  // namespace
