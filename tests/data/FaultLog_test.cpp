// The fault log: what is told row by row, in a sum, or once.
#include <gtest/gtest.h>

#include <string>

#include "DataReport.h"

namespace {

int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// A kind is its words: the same words, wherever they are kept, count as one kind and make one sum.
TEST(FaultLogTest, KindsWithTheSameWordsAreOneKind) {
    testing::internal::CaptureStderr();
    {
        FaultLog log;
        for (unsigned i = 1; i <= kFaultsToldOneByOne + 2; i++) {
            const std::string words = std::string("values in all are ") + "out of range";
            log.Tell(u"g.db", u"food", words, nullptr, "row %u: fRate is out of range", i);
        }
        log.Tell(u"g.db", u"food", "references in all name no record", nullptr, "row 1: fPictureID names none");
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Lines(err), static_cast<int>(kFaultsToldOneByOne) + 2) << err;
    EXPECT_NE(err.find("g.db: table food: 12 values in all are out of range\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("row 11:"), std::string::npos) << err;
    EXPECT_NE(err.find("row 1: fPictureID names none"), std::string::npos) << err;
}

// A fault told once is known by its table, row and what it is: each of the three tells it apart.
TEST(FaultLogTest, OnceByTableRowAndWhat) {
    testing::internal::CaptureStderr();
    FaultLog log;
    EXPECT_TRUE(log.TellOnce({u"picture", 3, "name"}, u"g.db", "row %u: its name is not a file name", 3u));
    EXPECT_FALSE(log.TellOnce({u"picture", 3, "name"}, u"g.db", "row %u: its name is not a file name", 3u));
    EXPECT_TRUE(log.TellOnce({u"picture", 3, "file"}, u"g.db", "row %u: no such file", 3u));
    EXPECT_TRUE(log.TellOnce({u"picture", 4, "name"}, u"g.db", "row %u: its name is not a file name", 4u));
    EXPECT_TRUE(log.TellOnce({u"map", 3, "name"}, u"g.db", "row %u: its name is not a file name", 3u));
    EXPECT_FALSE(log.FirstTime(FaultLog::Once{u"map", 3, "name"}));
    EXPECT_TRUE(log.FirstTime(FaultLog::Once{u"map", 0, "name"}));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "g.db: table picture: row 3: its name is not a file name\n"
              "g.db: table picture: row 3: no such file\n"
              "g.db: table picture: row 4: its name is not a file name\n"
              "g.db: table map: row 3: its name is not a file name\n");
}

// A quiet log tells nothing but remembers all the same.
TEST(FaultLogTest, QuietLogRemembers) {
    testing::internal::CaptureStderr();
    FaultLog log(true);
    EXPECT_FALSE(log.TellOnce({u"map", 1, "name"}, u"g.db", "row 1"));
    EXPECT_FALSE(log.FirstTime(FaultLog::Once{u"map", 1, "name"}));
    EXPECT_FALSE(log.Tell(u"g.db", u"map", "x", nullptr, "row 1"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
