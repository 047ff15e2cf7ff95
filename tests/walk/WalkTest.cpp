/*
 * Tests the random walk at three levels: the script generator, the dump checker and RunWalk
 * itself. For the generator it checks that the same seed gives the same events, that a shorter run
 * is the start of a longer one, that every line parses as a host command on the screen as turned
 * at that moment, and that the menu is never left on Quit. The dump checker is tested on a
 * hand-written sane dump and one-edit variants of it. RunWalk is driven against shell scripts run
 * as the program, and each of those tests gets a fresh temporary folder holding a one-file guide,
 * removed afterwards with any kept files.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "HostScript.h"
#include "WalkCheck.h"
#include "WalkRun.h"
#include "WalkScript.h"

namespace {

TEST(WalkScript, SameSeedSameEventsAndEveryLineIsAHostCommand) {
    for (uint64_t seed : {1ull, 17ull, 123456789ull}) {
        for (int run = 0; run < 8; ++run) {
            WalkScreen screen = WalkScreenFor(seed, run);
            // This covers 3 seeds, 8 runs each, 3000 events per run; generating twice and
            // comparing checks that nothing but the run seed and the screen shapes the events.
            std::vector<std::string> events = GenerateWalkEvents(WalkRunSeed(seed, run), screen, 3000);
            ASSERT_EQ(events.size(), 3000u);
            EXPECT_EQ(events, GenerateWalkEvents(WalkRunSeed(seed, run), screen, 3000));
            // A shorter run is the start of a longer one, so a finding repeats with any length.
            std::vector<std::string> start = GenerateWalkEvents(WalkRunSeed(seed, run), screen, 500);
            // This holds because the generator steps one random stream until it has enough lines
            // and then cuts the surplus, so the 500 lines are the first 500 of the 3000.
            EXPECT_TRUE(std::equal(start.begin(), start.end(), events.begin()));
            // Points are checked on the screen as it is turned at that moment.
            WalkScreen shown = screen;
            for (const std::string& line : events) {
                ScriptCommand command;
                BOOL isCommand = FALSE;
                std::string error;
                // Each line is parsed against the width and height in force at that line, so a
                // point that fits only the unturned screen fails here.
                ASSERT_TRUE(ParseScriptLine(line, shown.width, shown.height, "", &command, &isCommand, &error))
                    << line << ": " << error;
                EXPECT_TRUE(isCommand) << line;
                // Screenshots and dumps never come from the generator; WalkScriptText adds the
                // dumps itself, named by run and event, and maps their lines to -1.
                EXPECT_NE(command.kind, ScriptCommand::Shot);
                EXPECT_NE(command.kind, ScriptCommand::Dump);
                // This mirrors the generator's own swap on rotate, so later points are checked on
                // the turned screen.
                if (command.kind == ScriptCommand::Rotate) std::swap(shown.width, shown.height);
            }
            // WalkScreenAt over every event must end on the same orientation that the line-by-line
            // tracking reached.
            WalkScreen atEnd = WalkScreenAt(events, 0, (int)events.size(), screen);
            EXPECT_EQ(atEnd.width, shown.width);
            EXPECT_EQ(atEnd.height, shown.height);
        }
    }
    // Both the seed and the run number feed WalkRunSeed, so changing either one must change the
    // first 200 events.
    EXPECT_NE(GenerateWalkEvents(WalkRunSeed(1, 0), WalkScreen{}, 200),
              GenerateWalkEvents(WalkRunSeed(2, 0), WalkScreen{}, 200));
    EXPECT_NE(GenerateWalkEvents(WalkRunSeed(1, 0), WalkScreen{}, 200),
              GenerateWalkEvents(WalkRunSeed(1, 1), WalkScreen{}, 200));
}

// Over 12 runs of 2000 events with seed 5, every verb and every named key must appear at least
// once. The start screens must include both portrait (width 240) and landscape (width 320).
TEST(WalkScript, WeightedMixReachesEveryKindOfInputAndBothScreens) {
    std::set<std::string> verbs, keys;
    std::set<int> widths;
    for (int run = 0; run < 12; ++run) {
        WalkScreen screen = WalkScreenFor(5, run);
        widths.insert(screen.width);
        for (const std::string& line : GenerateWalkEvents(WalkRunSeed(5, run), screen, 2000)) {
            // A rotate line has no blank, so find gives npos and the whole line becomes the verb.
            std::string verb = line.substr(0, line.find(' '));
            verbs.insert(verb);
            // This drops the four characters of "key "; single letters sent as keys land in the
            // set too.
            if (verb == "key") keys.insert(line.substr(4));
        }
    }
    // press and release come only from a long Back, which has weight 1 in every place.
    for (const char* verb : {"key", "press", "release", "type", "tap", "drag", "wait", "rotate"}) EXPECT_TRUE(verbs.count(verb)) << verb;
    for (const char* key : {"SoftLeft", "SoftRight", "Back", "Up", "Down", "Left", "Right", "Enter"})
        EXPECT_TRUE(keys.count(key)) << key;
    EXPECT_EQ(widths, (std::set<int>{240, 320}));
}

// The main menu: Varlo, English, Recommend, Restaurants, Select City, About, then Quit; it opens
// on the first item and wraps around at both ends, and Enter on a greyed item leaves it open.
TEST(WalkScript, TheMenuIsNeverLeftOnQuit) {
    // These are menu indexes in the order listed above: Select City is 4 and Quit is 6.
    constexpr int kSelectCity = 4, kQuit = 6;
    int menusOpened = 0;
    for (int run = 0; run < 20; ++run) {
        WalkScreen screen = WalkScreenFor(9, run);
        // This tracks the highlighted item as the walk's keys move it; -1 means the menu is
        // closed.
        int at = -1;  // -1: closed
        for (const std::string& line : GenerateWalkEvents(WalkRunSeed(9, run), screen, 3000)) {
            if (line == "rotate") std::swap(screen.width, screen.height);
            // The bar begins where the generator's content area ends, at 91% of the current
            // height. On a 320-high screen that is 291, while the generator's bar taps land at
            // height - 1 - 4%, here 307.
            int barTop = screen.height * 91 / 100;
            int x = 0, y = 0;
            // Only a tap on the right half of the bar counts as opening the menu. The generator's
            // menu taps lie at x >= width - width*2/5 (144 on a 240-wide screen) and its left
            // soft-key taps lie below width*2/5 (96), so the two never mix.
            bool rightSoftKeyTap = sscanf(line.c_str(), "tap %d %d", &x, &y) == 2 && y > barTop && x >= screen.width / 2;
            if (at < 0) {
                if (line == "key SoftRight" || rightSoftKeyTap) at = 0, ++menusOpened;
                EXPECT_FALSE(line.rfind("drag", 0) == 0 && y > barTop) << line;
                continue;
            }
            // While the menu is open only Down, Up, Enter and Back may arrive, because the
            // generator emits a whole menu choice in one step; any other line is a failure.
            if (line == "key Down")
                ++at;
            else if (line == "key Up")
                --at;
            else if (line == "key Enter" && at == kSelectCity)
                at = kSelectCity;  // greyed away from the restaurant page: the menu stays open
            else if (line == "key Enter" || line == "key Back")
                at = -1;
            else
                ADD_FAILURE() << "the open menu got " << line;
            // Down is never pressed past About (5), so the highlight must never reach Quit.
            EXPECT_TRUE(at < kQuit && at >= -1) << "run " << run << " menu item " << at;
        }
    }
    // More than 100 menus must open over 20 runs of 3000 events, so the checks above really run.
    EXPECT_GT(menusOpened, 100);
}

// Trace with first 2, run 4 and dumpEvery 2: a dump named for event 2 opens the script, and
// another follows every second event counted from event 2 (after events 3 and 5). A final dump,
// named for event 7, closes the script after the last event, 6, and every dump line maps to -1.
TEST(WalkScript, ScriptHoldsTheEventsFromTheFirstWithDumpsBetween) {
    std::vector<std::string> events = {"key Up", "key Down", "key Enter", "tap 1 2", "wait 5", "key Back", "type ab"};
    std::vector<int> lineToEvent;
    std::string text = WalkScriptText(events, 2, 4, 2, &lineToEvent);
    EXPECT_EQ(text,
              "dump dump-4-2.txt\nkey Enter\ntap 1 2\ndump dump-4-4.txt\nwait 5\nkey Back\n"
              "dump dump-4-6.txt\ntype ab\ndump dump-4-7.txt\n");
    EXPECT_EQ(lineToEvent, (std::vector<int>{-1, 2, 3, -1, 4, 5, -1, 6, -1}));

    // A turn counts only from the first event the program got.
    std::vector<std::string> turning = {"rotate", "key Up", "rotate", "rotate", "tap 1 1"};
    // With first 1 and event 4, the turns counted are those of events 1 to 3, two of them, so the
    // width is back to 240. With first 3 and event 5, only the turn at event 3 counts, giving 320.
    const struct {
        int first, event, width;
    } screens[] = {{0, 0, 240}, {0, 1, 320}, {0, 3, 240}, {0, 4, 320}, {1, 4, 240}, {1, 5, 240}, {3, 5, 320}};
    for (const auto& c : screens) {
        WalkScreen at = WalkScreenAt(turning, c.first, c.event, WalkScreen{240, 320});
        EXPECT_EQ(at.width, c.width) << c.first << " " << c.event;
        // A turn only swaps the sides, so their sum stays 240 + 320.
        EXPECT_EQ(at.width + at.height, 560);
    }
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

// This replaces the first occurrence of from in the sane dump; the expectation flags a case whose
// text does not occur in it.
std::string Edited(const std::string& from, const std::string& to) {
    std::string dump = kSaneDump;
    size_t at = dump.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return dump.replace(at, from.size(), to);
}

TEST(WalkCheck, SaneDumpPassesAndEachFaultIsNamed) {
    // The test expects no problems and the page Restaurants for this dump on a 240x320 screen. On
    // 320x240 the bar at y 294 to 320 lies below the screen.
    DumpVerdict sane = CheckDump(kSaneDump, 240, 320);
    EXPECT_TRUE(sane.problems.empty()) << sane.problems[0];
    EXPECT_EQ(sane.page, "Restaurants");
    // The same screen is too small on its side.
    EXPECT_FALSE(CheckDump(kSaneDump, 320, 240).problems.empty());

    // Each case makes one edit to the sane dump and expects exactly one problem containing the
    // given words; for example, marking page 59649 visible beside 59651 gives "2 pages shown".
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
    // This hides the main frame, then erases the 8 characters of " visible" that follow the
    // 26-character "id=59651 rect=0,20,240,294", so the page is hidden too.
    std::string hiddenFrame = Edited("rect=0,20,240,294 visible active", "rect=0,20,240,294 active");
    size_t page = hiddenFrame.find("id=59651 rect=0,20,240,294 visible");
    hiddenFrame.erase(page + 26, 8);
    EXPECT_TRUE(CheckDump(hiddenFrame, 240, 320).problems.empty());
}

// The runner on stand-in programs (shell scripts) that end each way a real run can end.
class WalkRunnerTest : public ::testing::Test {
protected:
    // mkdtemp fills in the six X's in place, giving each test its own folder. The guide is a
    // single file, doc/varlo.db, whose content the guide-change cases alter.
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "walk-runner-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        m_folder = tmpl;
        std::filesystem::create_directories(m_folder / "doc");
        std::ofstream(m_folder / "doc" / "varlo.db") << "guide";
    }
    // This removes everything, the kept folder included, since keep points inside this folder.
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // Body is written as program.sh after a line that sets folder to the directory of the script
    // path in DEVICE_SCRIPT. Limits are shrunk to 1000 ms plus 1 ms per event so the hang case
    // ends quickly, and a dump comes every 4 events.
    WalkOutcome Walk(const std::string& body, long long events = 30, int runSize = 10, uint64_t seed = 3) {
        std::filesystem::path program = m_folder / "program.sh";
        std::ofstream(program) << "#!/bin/sh\nfolder=$(dirname \"$DEVICE_SCRIPT\")\n" << body << "\n";
        // owner_all gives the owner read, write and execute, so the runner can start the script.
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        WalkSettings s;
        s.program = program.string();
        s.doc = (m_folder / "doc").string();
        s.seed = seed;
        s.events = events;
        s.runSize = runSize;
        s.dumpEvery = 4;
        s.limitBaseMs = 1000;
        s.msPerEvent = 1;
        s.keep = (m_folder / "kept").string();
        WalkOutcome out = RunWalk(s);
        EXPECT_FALSE(out.setupFailed) << out.setupError;
        return out;
    }

    std::filesystem::path m_folder;
};

// 25 events in runs of 10 make three programs, running 10, 10 and 5 events.
TEST_F(WalkRunnerTest, CleanRunsAndQuitRestartsAreNoFinding) {
    WalkOutcome clean = Walk("exit 0", 25, 10);
    EXPECT_TRUE(clean.findings.empty());
    EXPECT_EQ(clean.runs, 3);
    EXPECT_EQ(clean.eventsRun, 25);

    // The first program quits from the menu before script line 5 (the fourth event, after the
    // first dump); a fresh one runs the rest.
    WalkOutcome quit = Walk(
        "if [ ! -e \"$folder/quitted\" ]; then touch \"$folder/quitted\"\n"
        "  printf 'menu open 128: \"&Quit\" 32779\\nmenu close 128: command 32779\\n' > \"$DEVICE_TRACE\"\n"
        "  echo \"$DEVICE_SCRIPT:5: the program ended before this line\" >&2; exit 3; fi\n"
        "grep -q '^dump dump-0-3.txt' \"$DEVICE_SCRIPT\" || exit 9",
        10, 10);
    EXPECT_TRUE(quit.findings.empty()) << quit.findings[0].what;
    EXPECT_EQ(quit.restarts, 1);
    EXPECT_EQ(quit.eventsRun, 10);
}

// This looks for a seed whose walk is turned when the first program quits before event 40. The
// fresh program must then get DEVICE_SCREEN set to that turned size, or it exits 9 and becomes a
// finding.
TEST_F(WalkRunnerTest, AfterAQuitTheFreshProgramStartsOnTheTurnedScreen) {
    // A seed whose walk has turned the screen an odd number of times by its 40th event.
    uint64_t seed = 0;
    WalkScreen turned;
    // The loop searches seeds 1 to 4999 for one whose run 0 turns an odd number of times in events
    // 0 to 39, so its width then differs from the start.
    for (uint64_t candidate = 1; candidate < 5000 && !seed; ++candidate) {
        WalkScreen start = WalkScreenFor(candidate, 0);
        std::vector<std::string> events = GenerateWalkEvents(WalkRunSeed(candidate, 0), start, 60);
        turned = WalkScreenAt(events, 0, 40, start);
        if (turned.width != start.width) seed = candidate;
    }
    ASSERT_NE(seed, 0u);
    std::vector<int> lineToEvent;
    WalkScriptText(GenerateWalkEvents(WalkRunSeed(seed, 0), WalkScreenFor(seed, 0), 60), 0, 0, 4, &lineToEvent);
    int quitLine = (int)(std::find(lineToEvent.begin(), lineToEvent.end(), 40) - lineToEvent.begin()) + 1;
    std::string size = std::to_string(turned.width) + "x" + std::to_string(turned.height);
    WalkOutcome out = Walk(
        "if [ ! -e \"$folder/quitted\" ]; then touch \"$folder/quitted\"\n"
        "  printf 'menu open 128: \"&Quit\" 32779\\nmenu close 128: command 32779\\n' > \"$DEVICE_TRACE\"\n"
        "  echo \"$DEVICE_SCRIPT:" + std::to_string(quitLine) + ": the program ended before this line\" >&2; exit 3; fi\n"
        "[ \"$DEVICE_SCREEN\" = " + size + " ] || exit 9",
        60, 60, seed);
    EXPECT_TRUE(out.findings.empty()) << out.findings[0].what;
    EXPECT_EQ(out.restarts, 1);
}

// Each body fails in one way during the first run of 30 events in runs of 10. sleep 20 outlasts
// that run's limit of 1000 + 10 × 1 = 1010 ms.
TEST_F(WalkRunnerTest, EachFailureIsAFindingWithItsRunAndEvents) {
    const struct {
        std::string body;
        std::string what;
    } cases[] = {
        {"kill -SEGV $$", "crash: signal 11"},
        {"echo '==1==ERROR: AddressSanitizer: heap-use-after-free' >&2; exit 1", "sanitizer report"},
        {"echo 'a.cpp:3:5: runtime error: signed integer overflow' >&2; exit 1", "sanitizer report"},
        {"sleep 20", "hang"},
        {"echo changed >> \"$(dirname \"$0\")/doc/varlo.db\"", "the guide folder changed"},
        {"echo '' > \"$(dirname \"$0\")/doc/varlo.db-journal\"", "the guide folder changed"},
        {"echo \"$DEVICE_SCRIPT:3: the program ended before this line\" >&2; exit 3", "exit code 3"},
        {"echo nonsense > \"$folder/dump-0-4.txt\"", "insane window dump dump-0-4.txt"},
    };
    for (const auto& c : cases) {
        WalkOutcome out = Walk(c.body);
        ASSERT_EQ(out.findings.size(), 1u) << c.body;
        EXPECT_NE(out.findings[0].what.find(c.what), std::string::npos) << out.findings[0].what;
        // The walk stops at the first finding, in its first run, and keeps the run's files.
        EXPECT_EQ(out.runs, 1);
        EXPECT_EQ(out.findings[0].run, 0);
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out.keptFolder) / "run-0" / "walk.script"));
        // The kept folder is cleared so the next case starts with no kept files.
        std::filesystem::remove_all(out.keptFolder);
    }
}

}  // namespace
