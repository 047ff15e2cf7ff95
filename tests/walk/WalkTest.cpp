#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "HostScript.h"
#include "WalkCheck.h"
#include "WalkScript.h"

namespace {

TEST(WalkScript, SameSeedSameEventsAndEveryLineIsAHostCommand) {
    for (uint64_t seed : {1ull, 17ull, 123456789ull}) {
        for (int run = 0; run < 8; ++run) {
            WalkScreen screen = WalkScreenFor(seed, run);
            std::vector<std::string> events = GenerateWalkEvents(WalkRunSeed(seed, run), screen, 3000);
            ASSERT_EQ(events.size(), 3000u);
            EXPECT_EQ(events, GenerateWalkEvents(WalkRunSeed(seed, run), screen, 3000));
            // A shorter run is the start of a longer one, so a finding repeats with any length.
            std::vector<std::string> start = GenerateWalkEvents(WalkRunSeed(seed, run), screen, 500);
            EXPECT_TRUE(std::equal(start.begin(), start.end(), events.begin()));
            for (const std::string& line : events) {
                ScriptCommand command;
                BOOL isCommand = FALSE;
                std::string error;
                ASSERT_TRUE(ParseScriptLine(line, screen.width, screen.height, "", &command, &isCommand, &error))
                    << line << ": " << error;
                EXPECT_TRUE(isCommand) << line;
                EXPECT_NE(command.kind, ScriptCommand::Shot);
                EXPECT_NE(command.kind, ScriptCommand::Dump);
            }
        }
    }
    EXPECT_NE(GenerateWalkEvents(WalkRunSeed(1, 0), WalkScreen{}, 200),
              GenerateWalkEvents(WalkRunSeed(2, 0), WalkScreen{}, 200));
    EXPECT_NE(GenerateWalkEvents(WalkRunSeed(1, 0), WalkScreen{}, 200),
              GenerateWalkEvents(WalkRunSeed(1, 1), WalkScreen{}, 200));
}

TEST(WalkScript, WeightedMixReachesEveryKindOfInputAndBothScreens) {
    std::set<std::string> verbs, keys;
    std::set<int> widths;
    for (int run = 0; run < 12; ++run) {
        WalkScreen screen = WalkScreenFor(5, run);
        widths.insert(screen.width);
        for (const std::string& line : GenerateWalkEvents(WalkRunSeed(5, run), screen, 2000)) {
            std::string verb = line.substr(0, line.find(' '));
            verbs.insert(verb);
            if (verb == "key") keys.insert(line.substr(4));
        }
    }
    for (const char* verb : {"key", "press", "release", "type", "tap", "drag", "wait"}) EXPECT_TRUE(verbs.count(verb)) << verb;
    for (const char* key : {"SoftLeft", "SoftRight", "Back", "Up", "Down", "Left", "Right", "Enter"})
        EXPECT_TRUE(keys.count(key)) << key;
    EXPECT_EQ(widths, (std::set<int>{240, 320}));
}

// The main menu: Varlo, English, Recommend, Restaurants, Select City, About, then Quit; it opens
// on the first item and wraps around at both ends.
TEST(WalkScript, TheMenuIsNeverLeftOnQuit) {
    constexpr int kQuit = 6;
    int menusOpened = 0;
    for (int run = 0; run < 20; ++run) {
        WalkScreen screen = WalkScreenFor(9, run);
        int barTop = screen.height * 91 / 100;
        int at = -1;  // -1: closed
        for (const std::string& line : GenerateWalkEvents(WalkRunSeed(9, run), screen, 3000)) {
            int x = 0, y = 0;
            bool rightSoftKeyTap = sscanf(line.c_str(), "tap %d %d", &x, &y) == 2 && y > barTop && x >= screen.width / 2;
            if (at < 0) {
                if (line == "key SoftRight" || rightSoftKeyTap) at = 0, ++menusOpened;
                EXPECT_FALSE(line.rfind("drag", 0) == 0 && y > barTop) << line;
                continue;
            }
            if (line == "key Down")
                ++at;
            else if (line == "key Up")
                --at;
            else if (line == "key Enter" || line == "key Back" || line == "key SoftRight")
                at = -1;
            else
                ADD_FAILURE() << "the open menu got " << line;
            EXPECT_TRUE(at < kQuit && at >= -1) << "run " << run << " menu item " << at;
        }
    }
    EXPECT_GT(menusOpened, 100);
}

TEST(WalkScript, ScriptHoldsTheEventsFromTheFirstWithDumpsBetween) {
    std::vector<std::string> events = {"key Up", "key Down", "key Enter", "tap 1 2", "wait 5", "key Back", "type ab"};
    std::vector<int> lineToEvent;
    std::string text = WalkScriptText(events, 2, 4, 2, &lineToEvent);
    EXPECT_EQ(text,
              "dump dump-4-2.txt\nkey Enter\ntap 1 2\ndump dump-4-4.txt\nwait 5\nkey Back\n"
              "dump dump-4-6.txt\ntype ab\ndump dump-4-7.txt\n");
    EXPECT_EQ(lineToEvent, (std::vector<int>{-1, 2, 3, -1, 4, 5, -1, 6, -1}));
}

// A dump as the host writes it: the main frame on its restaurant page with the area map inside,
// the menu bar and the title strip.
const char kSaneDump[] =
    "Afx:0:0:0:0 id=0 rect=0,20,240,294 visible active text=\"Nomva - Varlo\"\n"
    "  Afx:b:7f00:40000006:0 id=59648 rect=0,20,240,294 text=\"\"\n"
    "  Afx:b:7f00:40000006:0 id=59649 rect=0,20,240,294 text=\"\"\n"
    "  Afx:b:7f00:40000006:0 id=59650 rect=0,20,240,294 text=\"\"\n"
    "  Afx:b:7f00:40000006:0 id=59651 rect=0,20,240,294 visible text=\"\"\n"
    "    TreeView id=4037 rect=0,20,240,294 visible focus text=\"\"\n"
    "    Afx:b:7f00:40000006:0 id=4027 rect=0,20,240,294 text=\"\"\n"
    "      map: path= loaded=0\n"
    "      Afx:b:7f00:40000006:0 id=59648 rect=0,20,0,20 text=\"\"\n"
    "MenuBar id=0 rect=0,294,240,320 visible text=\"\"\n"
    "  softkey left \"Go\" command 401\n"
    "  softkey right \"Menu\" command 402 menu\n"
    "TitleStrip id=0 rect=0,0,240,20 visible text=\"\"\n"
    "  title \"Nomva - Varlo\"\n";

std::string Edited(const std::string& from, const std::string& to) {
    std::string dump = kSaneDump;
    size_t at = dump.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return dump.replace(at, from.size(), to);
}

TEST(WalkCheck, SaneDumpPassesAndEachFaultIsNamed) {
    DumpVerdict sane = CheckDump(kSaneDump, 240, 320);
    EXPECT_TRUE(sane.problems.empty()) << sane.problems[0];
    EXPECT_EQ(sane.page, "Restaurants");
    // The same screen is too small on its side.
    EXPECT_FALSE(CheckDump(kSaneDump, 320, 240).problems.empty());

    const struct {
        std::string dump;
        std::string problem;
    } cases[] = {
        {Edited("id=59649 rect=0,20,240,294 text", "id=59649 rect=0,20,240,294 visible text"), "2 pages shown"},
        {Edited("id=59651 rect=0,20,240,294 visible text", "id=59651 rect=0,20,240,294 text"), "0 pages shown"},
        {Edited("softkey left \"Go\"", "softkey left \"\""), "without a label"},
        {Edited("  softkey left \"Go\" command 401\n  softkey right \"Menu\" command 402 menu\n", ""), "no soft keys"},
        {Edited("MenuBar id=0 rect=0,294,240,320", "MenuBar id=0 rect=0,294,240,330"), "outside the 240x320"},
        {Edited("TreeView id=4037 rect=0,20,240,294", "TreeView id=4037 rect=-5,20,240,294"), "outside"},
        {Edited("id=59650 rect", "id=1234 rect"), "no main frame"},
        {"stray line\n" + std::string(kSaneDump), "unreadable dump"},
    };
    for (const auto& c : cases) {
        DumpVerdict v = CheckDump(c.dump, 240, 320);
        ASSERT_EQ(v.problems.size(), 1u) << c.problem;
        EXPECT_NE(v.problems[0].find(c.problem), std::string::npos) << v.problems[0];
    }
    // A hidden soft key may have no label; a hidden frame shows no page and that is sane.
    EXPECT_TRUE(CheckDump(Edited("softkey left \"Go\" command 401", "softkey left \"\" command 401 hidden"), 240, 320)
                    .problems.empty());
    std::string hiddenFrame = Edited("rect=0,20,240,294 visible active", "rect=0,20,240,294 active");
    size_t page = hiddenFrame.find("id=59651 rect=0,20,240,294 visible");
    hiddenFrame.erase(page + 26, 8);
    EXPECT_TRUE(CheckDump(hiddenFrame, 240, 320).problems.empty());
}

}  // namespace
