// The two lookup pages end to end: the program under the headless host on the lookup guide,
// driven by scripts, judged by the dumps (focus, text, entries with their records, the record
// and scroll of the views), the trace and, where it is about pixels, the shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppRun.h"
#include "Gdi.h"
#include "LookupGuide.h"

namespace {

const char* const kInput0 = "id=4010 ";
const char* const kList0 = "id=4011 ";
const char* const kInput1 = "id=4014 ";
const char* const kList1 = "id=4013 ";
const char* const kClear = "key SoftLeft\n";
const char* const kEnglishPage = "key SoftRight\nkey Down\nkey Enter\n";
const char* const kVarloPage = "key SoftRight\nkey Enter\n";

// The lines of the first window whose line holds `part`, with everything below it in the tree.
std::string Section(const std::string& dump, const std::string& part) {
    std::istringstream in(dump);
    std::string out, line;
    size_t depth = std::string::npos;
    while (std::getline(in, line)) {
        size_t indent = line.find_first_not_of(' ');
        if (depth == std::string::npos) {
            if (line.find(part) == std::string::npos) continue;
            depth = indent;
        } else if (indent <= depth && line.find(" id=") != std::string::npos) {
            break;
        }
        out += line + "\n";
    }
    return out;
}

// A page's section: page 0 or 1 (the first and second window with the page's id).
std::string PageSection(const std::string& dump, int page) {
    return Section(dump, page == 0 ? "id=59648 " : "id=59649 ");
}

// The records that a list's entries stand for ("food 12", "more"), in entry order.
std::vector<std::string> Entries(const std::string& section) {
    std::vector<std::string> out;
    std::istringstream in(section);
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("  entry ");
        if (at == std::string::npos) continue;
        size_t data = line.find(" data=", at);
        out.push_back(data != std::string::npos ? line.substr(data + 6) : "");
    }
    return out;
}

// The record behind the selected entry of a list ("" when none is selected).
std::string Selected(const std::string& section) {
    std::string line = DumpLine(section, "\" selected");
    size_t data = line.find(" data=");
    return data == std::string::npos ? "" : line.substr(data + 6);
}

// The record the section's view shows ("food 1", "phrase 3", "none").
std::string Shown(const std::string& section) {
    std::string line = DumpLine(section, "  record=");
    size_t at = line.find("record=");
    return at == std::string::npos ? "" : line.substr(at + 7);
}

int ScrollValue(const std::string& section, const std::string& name) {
    std::string line = DumpLine(section, "  scroll ");
    size_t at = line.find(" " + name + "=");
    return at == std::string::npos ? -1 : atoi(line.c_str() + at + name.size() + 2);
}
int ScrollMax(const std::string& section) {
    std::string line = DumpLine(section, "  scroll ");
    size_t at = line.find("range=0..");
    return at == std::string::npos ? -1 : atoi(line.c_str() + at + 9);
}

std::string Text(const std::string& line) {
    size_t at = line.find(" text=\"");
    if (at == std::string::npos) return "";
    return line.substr(at + 7, line.rfind('"') - at - 7);
}

// A page's preview: the window with the pane id (on the Varlan page the second one: the first is
// the page itself).
std::vector<int> PreviewRect(const std::string& pageSection, int page = 0) {
    std::istringstream in(pageSection);
    int seen = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("id=59648 ") != std::string::npos && ++seen == (page == 0 ? 2 : 1)) return DumpRect(line);
    return {};
}

std::string Food(int id) { return "food " + std::to_string(id); }

// A shot's pixels.
struct Shot {
    explicit Shot(const std::string& path) {
        bitmap = GdiLoadPicture(path.c_str());
        if (bitmap) GetObject(bitmap, sizeof bm, &bm);
    }
    ~Shot() {
        if (bitmap) DeleteObject(bitmap);
    }
    uint32_t At(int x, int y) const { return ((const uint32_t*)bm.bmBits)[(size_t)y * bm.bmWidth + x] & 0xFFFFFF; }
    // Pixels of `rgb` inside the rectangle.
    int Count(const std::vector<int>& r, uint32_t rgb) const {
        int n = 0;
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x) n += At(x, y) == rgb;
        return n;
    }
    HBITMAP bitmap = nullptr;
    BITMAP bm{};
};

class LookupRunTest : public ::testing::Test {
protected:
    LookupRunTest() : app(FillLookupGuide) {}
    void SetUp() override { ASSERT_TRUE(app.ready); }
    AppResult Run(const std::string& script, const std::string& screen = "240x320") {
        AppResult r = app.Run(script, screen);
        EXPECT_EQ(r.exitCode, 0) << r.stderrText;
        EXPECT_FALSE(r.TraceHas("messagebox"));
        return r;
    }
    std::string Dump(const std::string& name) { return app.ReadFile(name); }
    AppFolder app;
};

TEST_F(LookupRunTest, TypingSearchesAndSelectsTheExactMatchOrTheOnlyResult) {
    Run("dump start.dump\ntype kor\ndump kor.dump\ntype bana\ndump korbana.dump\n" + std::string(kClear) +
        "dump cleared.dump\ntype Korbana\ndump capital.dump\n" + kClear + "type zu\ndump zu.dump\ntype q\n"
        "dump none.dump\nkey Enter\ndump enter.dump");
    std::string start = Dump("start.dump");
    EXPECT_TRUE(HasMarker(DumpLine(start, kInput0), "focus")) << start;
    EXPECT_NE(DumpLine(start, "softkey left \"Clear\""), "");
    EXPECT_NE(DumpLine(start, "text=\"Varlan:\""), "");
    EXPECT_EQ(Shown(PageSection(start, 0)), "none");

    struct Case {
        const char* dump;
        std::string text;
        std::vector<std::string> entries;
        std::string shown;
    };
    const Case cases[] = {
        {"kor.dump", "kor", {Food(LG_KORBANA), Food(LG_KORBANA_CAPITAL)}, "none"},
        {"korbana.dump", "korbana", {Food(LG_KORBANA), Food(LG_KORBANA_CAPITAL)}, Food(LG_KORBANA)},
        {"cleared.dump", "", {}, "none"},
        {"capital.dump", "Korbana", {Food(LG_KORBANA), Food(LG_KORBANA_CAPITAL)}, Food(LG_KORBANA_CAPITAL)},
        {"zu.dump", "zu", {Food(LG_ZUPA)}, Food(LG_ZUPA)},
        {"none.dump", "zuq", {}, "none"},
        {"enter.dump", "zuq", {}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dump);
        std::string page = PageSection(Dump(c.dump), 0);
        EXPECT_EQ(Text(DumpLine(page, kInput0)), c.text) << page;
        EXPECT_EQ(Entries(Section(page, kList0)), c.entries) << page;
        EXPECT_EQ(Shown(page), c.shown);
        EXPECT_EQ(Selected(Section(page, kList0)), c.shown == "none" ? "" : c.shown);
        EXPECT_TRUE(HasMarker(DumpLine(page, kInput0), "focus")) << page;
    }
}

TEST_F(LookupRunTest, ArrowsAndEnterMoveBetweenInputAndList) {
    struct Step {
        const char* keys;
        bool listFocused;
        std::string shown;       // also the list's selection ("none": no entry selected)
        const char* inputSel;    // the input box's selection, where it is told
    };
    // "kor" lists two foods and selects none, "zu" lists one, "zzz" none. Whenever the focus comes
    // back from the list, the input box's whole text is selected, so that typing replaces it.
    const Step steps[] = {
        {"type kor\nkey Enter", true, Food(LG_KORBANA), nullptr},
        {"key Down", true, Food(LG_KORBANA_CAPITAL), nullptr},
        {"key Down", false, Food(LG_KORBANA_CAPITAL), "sel=0,3 "},  // last entry: back to the input
        {"key Up", true, Food(LG_KORBANA_CAPITAL), nullptr},
        {"key Up", true, Food(LG_KORBANA), nullptr},
        {"key Up", false, Food(LG_KORBANA), "sel=0,3 "},            // first entry: back to the input
        {"key Down\nkey Left", false, Food(LG_KORBANA), "sel=0,3 "},
        {"key Down\nkey Right", false, Food(LG_KORBANA), "sel=0,3 "},
        {"key Right\nkey Left", false, Food(LG_KORBANA), "sel=2,2 "},  // caret keys in the input
        {"key SoftLeft\ntype zu\nkey Down", true, Food(LG_ZUPA), nullptr},
        {"key Down", false, Food(LG_ZUPA), "sel=0,2 "},             // one entry: both ends at once
        {"key Down\nkey Up", false, Food(LG_ZUPA), "sel=0,2 "},
        {"key SoftLeft\ntype zzz\nkey Down", true, "none", nullptr},  // an empty list takes the focus too
        {"key Up", false, "none", "sel=0,3 "},
        {"key Enter", false, "none", nullptr},
        // Entries but no selection: Up and Down are the list box's own, which selects the top entry.
        {"key SoftLeft\ntype kor\nkey Down", true, "none", nullptr},
        {"key Down", true, Food(LG_KORBANA), nullptr},
        {"key SoftLeft\ntype kor\nkey Down\nkey Up", true, Food(LG_KORBANA), nullptr},
    };
    std::string script;
    for (size_t i = 0; i < std::size(steps); ++i)
        script += std::string(steps[i].keys) + "\ndump step" + std::to_string(i) + ".dump\n";
    Run(script);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ": " + steps[i].keys);
        std::string page = PageSection(Dump("step" + std::to_string(i) + ".dump"), 0);
        EXPECT_EQ(HasMarker(DumpLine(page, kList0), "focus"), steps[i].listFocused) << page;
        EXPECT_EQ(HasMarker(DumpLine(page, kInput0), "focus"), !steps[i].listFocused) << page;
        EXPECT_EQ(Shown(page), steps[i].shown);
        EXPECT_EQ(Selected(Section(page, kList0)), steps[i].shown == "none" ? "" : steps[i].shown);
        if (steps[i].inputSel) {
            EXPECT_NE(DumpLine(Section(page, kInput0), steps[i].inputSel), "") << page;
        }
    }
}

TEST_F(LookupRunTest, ExplanationDialogOpensFromTheListAndClosesEveryWay) {
    const char* closers[] = {"key Enter", "key Left", "key Right", "key SoftLeft", "key Back"};
    std::string script = "type kor\nkey Enter\nkey Down\n";
    for (int i = 0; i < 5; ++i)
        script += "key Enter\ndump open" + std::to_string(i) + ".dump\n" + closers[i] + "\ndump closed" +
                  std::to_string(i) + ".dump\n";
    AppResult r = Run(script);
    EXPECT_EQ(r.TraceCount("dialog opened 102 \"Food\""), 5);
    EXPECT_EQ(r.TraceCount("dialog closed 102"), 5);
    EXPECT_EQ(r.TraceCount("shell navigate back"), 0) << "the Back key closed the dialog only";
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(closers[i]);
        std::string open = Dump("open" + std::to_string(i) + ".dump");
        std::string dialog = Section(open, "text=\"Food\"");
        EXPECT_EQ(Shown(dialog), Food(LG_KORBANA_CAPITAL)) << open;
        EXPECT_NE(DumpLine(open, "softkey left \"Done\""), "");
        // The page as it was: text, entries, selection and preview, the list focused.
        std::string page = PageSection(Dump("closed" + std::to_string(i) + ".dump"), 0);
        EXPECT_EQ(Text(DumpLine(page, kInput0)), "kor");
        EXPECT_EQ(Entries(Section(page, kList0)).size(), 2u);
        EXPECT_EQ(Shown(page), Food(LG_KORBANA_CAPITAL));
        EXPECT_TRUE(HasMarker(DumpLine(page, kList0), "focus")) << page;
    }
}

TEST_F(LookupRunTest, MoreLineListsEveryRecordAndTheNextCharacterCapsAgain) {
    Run("type pit\ndump capped.dump\nkey Enter\nkey Down 50\ndump full.dump\nkey Up\ndump up.dump\n"
        "key Down\ndump again.dump\nkey Left\nkey Right\ntype a\ndump recapped.dump\n" +
        std::string(kClear) + "type lepa\ndump fifty.dump");
    std::vector<std::string> capped = Entries(Section(PageSection(Dump("capped.dump"), 0), kList0));
    ASSERT_EQ(capped.size(), 51u);
    EXPECT_EQ(capped[0], Food(LG_PITA_FIRST));
    EXPECT_EQ(capped[49], Food(LG_PITA_FIRST + 49));
    EXPECT_EQ(capped[50], "more");
    EXPECT_NE(Dump("capped.dump").find("entry 50 \"50+ items. Click here to show full list.\" data=more"),
              std::string::npos)
        << "the more line's text";

    std::string full = PageSection(Dump("full.dump"), 0);
    std::vector<std::string> all = Entries(Section(full, kList0));
    ASSERT_EQ(all.size(), 60u);
    EXPECT_EQ(all[50], Food(LG_PITA_FIRST + 50));
    EXPECT_EQ(all[59], Food(LG_PITA_FIRST + 59));
    EXPECT_EQ(Shown(full), Food(LG_PITA_FIRST + 50));
    // Entry 50 is a record now: moving onto it again previews it and refills nothing.
    EXPECT_EQ(Shown(PageSection(Dump("up.dump"), 0)), Food(LG_PITA_FIRST + 49));
    std::string again = PageSection(Dump("again.dump"), 0);
    EXPECT_EQ(Shown(again), Food(LG_PITA_FIRST + 50));
    EXPECT_EQ(Entries(Section(again, kList0)).size(), 60u);

    std::string recapped = PageSection(Dump("recapped.dump"), 0);
    EXPECT_EQ(Text(DumpLine(recapped, kInput0)), "pita");
    std::vector<std::string> back = Entries(Section(recapped, kList0));
    ASSERT_EQ(back.size(), 51u);
    EXPECT_EQ(back[50], "more");

    std::vector<std::string> fifty = Entries(Section(PageSection(Dump("fifty.dump"), 0), kList0));
    ASSERT_EQ(fifty.size(), 50u);
    EXPECT_EQ(fifty[49], Food(LG_LEPA_FIRST + 49));
}

TEST_F(LookupRunTest, BackKeyDeletesInTheInputAndIsTheShellsInTheList) {
    AppResult r = Run("type korb\nkey Back\ndump deleted.dump\nkey Enter\nkey Back\ndump list.dump\n" +
                      std::string(kClear) + "dump cleared.dump\ntype zu\nkey Back 2\ndump empty.dump");
    std::string deleted = PageSection(Dump("deleted.dump"), 0);
    EXPECT_EQ(Text(DumpLine(deleted, kInput0)), "kor");
    EXPECT_EQ(Entries(Section(deleted, kList0)).size(), 2u);
    EXPECT_EQ(r.TraceCount("shell back to focus window"), 3);
    EXPECT_EQ(r.TraceCount("shell navigate back"), 1);
    std::string list = PageSection(Dump("list.dump"), 0);
    EXPECT_EQ(Text(DumpLine(list, kInput0)), "kor");
    EXPECT_TRUE(HasMarker(DumpLine(list, kList0), "focus"));
    // Clear from the list: the input empty and focused, the list and the view empty.
    std::string cleared = PageSection(Dump("cleared.dump"), 0);
    EXPECT_EQ(Text(DumpLine(cleared, kInput0)), "");
    EXPECT_TRUE(HasMarker(DumpLine(cleared, kInput0), "focus"));
    EXPECT_TRUE(Entries(Section(cleared, kList0)).empty());
    EXPECT_EQ(Shown(cleared), "none");
    std::string empty = PageSection(Dump("empty.dump"), 0);
    EXPECT_EQ(Text(DumpLine(empty, kInput0)), "");
    EXPECT_TRUE(Entries(Section(empty, kList0)).empty());
    EXPECT_EQ(Shown(empty), "none");
}

TEST_F(LookupRunTest, EnglishPageListsEveryPhraseAndOpensItsDialog) {
    AppResult r = Run(std::string(kEnglishPage) + "dump start.dump\ntype tea\ndump tea.dump\nshot tea.png\n"
                      "key Enter\nkey Enter\ndump dialog.dump\nkey Back\n" + kClear + "type cheers\ndump cheers.dump");
    std::string start = Dump("start.dump");
    EXPECT_NE(DumpLine(start, "text=\"English:\""), "");
    EXPECT_TRUE(HasMarker(DumpLine(start, kInput1), "focus")) << start;
    std::string tea = PageSection(Dump("tea.dump"), 1);
    std::vector<std::string> entries = Entries(Section(tea, kList1));
    ASSERT_EQ(entries.size(), 60u);
    EXPECT_EQ(entries[59], "phrase " + std::to_string(LG_TEA_FIRST + 59));
    EXPECT_EQ(Shown(Section(Dump("dialog.dump"), "text=\"Detail\"")), "phrase " + std::to_string(LG_TEA_FIRST));
    EXPECT_EQ(r.TraceCount("dialog closed 103"), 1);
    EXPECT_EQ(Shown(PageSection(Dump("cheers.dump"), 1)), "phrase 1");

    // The band in the page's pale blue behind the label, the input framed in blue.
    Shot shot(app.Folder() + "/tea.png");
    ASSERT_NE(shot.bitmap, nullptr);
    std::vector<int> input = DumpRect(DumpLine(tea, kInput1));
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(shot.At(1, input[1] + 1), 0xCEDFEFu);
    EXPECT_EQ(shot.At(input[0] - 1, (input[1] + input[3]) / 2), 0x0000FFu);
}

TEST_F(LookupRunTest, EachPageKeepsItsStateAcrossPageSwitches) {
    Run("type korbana\n" + std::string(kEnglishPage) + "type cheers\nkey Enter\n" + kVarloPage +
        "dump varlo.dump\n" + kEnglishPage + "dump english.dump");
    std::string varlo = PageSection(Dump("varlo.dump"), 0);
    EXPECT_EQ(Text(DumpLine(varlo, kInput0)), "korbana");
    EXPECT_EQ(Shown(varlo), Food(LG_KORBANA));
    EXPECT_TRUE(HasMarker(DumpLine(varlo, kInput0), "focus"));
    std::string english = PageSection(Dump("english.dump"), 1);
    EXPECT_EQ(Text(DumpLine(english, kInput1)), "cheers");
    EXPECT_EQ(Shown(english), "phrase 1");
    EXPECT_TRUE(HasMarker(DumpLine(english, kList1), "focus")) << english;
}

TEST_F(LookupRunTest, PreviewShowsRateIconsRegionWordPictureAndCredit) {
    struct Case {
        const char* typed;
        int thumbs;
    };
    const Case cases[] = {{"ratea", 0}, {"rateb", 1}, {"ratec", 2}, {"rated", 3}, {"ratee", 3}, {"ratef", 0}};
    std::string script;
    for (const Case& c : cases) script += std::string("type ") + c.typed + "\nshot " + c.typed + ".png\n" + kClear;
    script += "type korbana\nshot korbana.png\ndump korbana.dump\n" + std::string(kClear) +
              "type sarma\nshot sarma.png\ndump sarma.dump";
    AppResult r = Run(script);

    std::string page = PageSection(Dump("korbana.dump"), 0);
    std::vector<int> preview = PreviewRect(page);
    ASSERT_EQ(preview.size(), 4u) << page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Shot shot(app.Folder() + "/" + c.typed + ".png");
        ASSERT_NE(shot.bitmap, nullptr);
        // Each thumb crosses the row 8 pixels below the view's top in one run of the hand colour.
        int runs = 0;
        for (int x = preview[0]; x < preview[2]; ++x)
            if (shot.At(x, preview[1] + 8) == 0xF7C948 && shot.At(x - 1, preview[1] + 8) != 0xF7C948) ++runs;
        EXPECT_EQ(runs, c.thumbs);
    }
    Shot korbana(app.Folder() + "/korbana.png");
    ASSERT_NE(korbana.bitmap, nullptr);
    EXPECT_EQ(korbana.Count(preview, 0x2060C0), 60 * 40) << "the whole picture";
    EXPECT_GT(korbana.Count(preview, 0x993300), 0) << "the region in brown";
    EXPECT_GT(korbana.Count(preview, 0x0000A0), 0) << "the word in dark blue";
    // The credit in grey just below the picture (its smoothed edges in other greys).
    int pictureBottom = preview[1];
    for (int y = preview[1]; y < preview[3]; ++y)
        if (korbana.At((preview[0] + preview[2]) / 2, y) == 0x2060C0) pictureBottom = y + 1;
    int creditInk = 0;
    for (int y = pictureBottom; y < std::min(preview[3], pictureBottom + 8); ++y)
        for (int x = preview[0]; x < preview[2]; ++x) {
            uint32_t p = korbana.At(x, y);
            creditInk += p != 0xFFFFFF && (p >> 16) == ((p >> 8) & 0xFF) && (p >> 16) == (p & 0xFF);
        }
    EXPECT_GT(creditInk, 0) << "the credit in grey";
    EXPECT_EQ(r.TraceCount("shell load picture"), 1) << "decoded once; the missing file never opened";

    Shot sarma(app.Folder() + "/sarma.png");
    ASSERT_NE(sarma.bitmap, nullptr);
    EXPECT_EQ(sarma.Count(preview, 0x2060C0), 0);
    EXPECT_EQ(Shown(PageSection(Dump("sarma.dump"), 0)), Food(LG_SARMA));
}

TEST_F(LookupRunTest, TallExplanationScrollsInTheDialogAndShortOneHasNoRange) {
    Run("type longa\ndump inline.dump\nkey Enter\nkey Enter\ndump top.dump\nkey Down\ndump down.dump\nkey Up\n"
        "dump up.dump\nkey Enter\n" + std::string(kClear) + "type zupa\nkey Enter\nkey Enter\ndump short.dump\n"
        "key Down\ndump short-down.dump\nkey Enter");
    std::string inlineView = PageSection(Dump("inline.dump"), 0);
    EXPECT_GT(ScrollMax(inlineView), 0);
    std::string top = Section(Dump("top.dump"), "text=\"Food\"");
    int step = ScrollValue(top, "step");
    ASSERT_GT(step, 0);
    EXPECT_GT(ScrollMax(top), ScrollValue(top, "page"));
    EXPECT_EQ(ScrollValue(top, "pos"), 0);
    EXPECT_EQ(ScrollValue(Section(Dump("down.dump"), "text=\"Food\""), "pos"), step);
    EXPECT_EQ(ScrollValue(Section(Dump("up.dump"), "text=\"Food\""), "pos"), 0);
    std::string shortView = Section(Dump("short.dump"), "text=\"Food\"");
    EXPECT_EQ(ScrollMax(shortView), 0);
    EXPECT_EQ(ScrollValue(Section(Dump("short-down.dump"), "text=\"Food\""), "pos"), 0);
}

// The pointer on the lookup lists of the sample guide, whose last row shows only in part at each
// screen size: a tap or a drag there selects the entry under the pointer, and that entry comes
// whole into view when the button goes up; the drag does not run on to the entries below.
TEST(LookupSampleGuideRunTest, APressOnTheHalfShownRowKeepsTheEntryUnderThePointer) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    ASSERT_EQ(app.UseSampleGuide(), "");
    struct Case {
        const char* pointer;  // a tap or a drag
        int sel, top;
    };
    struct Screen {
        const char* screen;
        int turns;             // turns of the screen before the cases
        int page;              // 0 the Varlan page ("ke"), 1 the English one ("a")
        std::vector<Case> cases;
    };
    // Rows are 14 pixels below the list's top border at y 44. At 240x320 rows 0 to 6 show whole
    // and row 7 in part (143 to 156); at 176x220 row 5 (115 to 123); at 320x240 row 4 (101, 102).
    const std::vector<Case> portrait = {
        {"tap 100 150", 7, 1},                // "Kelo nevo" on the Varlan page
        {"drag 100 150 100 154", 7, 1},       // a move within the row
        {"drag 100 150 100 162", 7, 1},       // on below the list
        {"drag 100 60 100 150", 7, 1},        // from a whole row down onto it
        {"drag 100 100 100 250", 7, 1},       // down across it and far below the list
        {"drag 100 80 100 110", 4, 0},        // whole rows only
    };
    const std::vector<Case> landscape = {
        {"tap 100 102", 4, 1},
        {"drag 100 101 100 105", 4, 1},
        {"drag 100 60 100 102", 4, 1},
    };
    const Screen screens[] = {
        {"240x320", 0, 0, portrait},
        {"176x220", 0, 0, {{"tap 100 118", 5, 1}, {"drag 100 118 100 122", 5, 1}, {"drag 100 118 100 130", 5, 1}}},
        {"320x240", 0, 0, landscape},
        {"240x320", 1, 0, landscape},
        {"320x240", 1, 0, portrait},
        {"240x320", 0, 1, {{"tap 100 150", 7, 1}, {"drag 100 150 100 154", 7, 1}}},
        {"320x240", 0, 1, {{"drag 100 101 100 105", 4, 1}}},
    };
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    for (const Screen& s : screens) {
        std::string script = s.page == 0 ? "" : kEnglishPage;
        for (int i = 0; i < s.turns; ++i) script += "rotate\n";
        for (size_t i = 0; i < s.cases.size(); ++i)
            script += std::string(kClear) + (s.page == 0 ? "type ke\n" : "type a\n") + s.cases[i].pointer +
                      "\ndump case" + std::to_string(i) + ".dump\nshot case" + std::to_string(i) + ".png\n";
        AppResult r = app.Run(script, s.screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (size_t i = 0; i < s.cases.size(); ++i) {
            const Case& c = s.cases[i];
            SCOPED_TRACE(std::string(s.screen) + (s.turns ? " turned" : "") + (s.page ? " English" : "") + ": " +
                         c.pointer);
            const std::string list = Section(PageSection(app.ReadFile("case" + std::to_string(i) + ".dump"), s.page),
                                             s.page == 0 ? kList0 : kList1);
            const std::string state = DumpLine(list, "  count=");
            int count = 0, sel = 0, top = 0;
            ASSERT_EQ(sscanf(state.c_str() + state.find("count="), "count=%d sel=%d top=%d", &count, &sel, &top), 3)
                << list;
            EXPECT_EQ(sel, c.sel) << list;
            EXPECT_EQ(top, c.top) << list;
        }
        // The last drag, kept for people to look at.
        std::error_code ec;
        std::filesystem::copy_file(app.Folder() + "/case" + std::to_string(s.cases.size() - 1) + ".png",
                                   std::string(NOMVA_SHOT_DIR) + "/list-drag-" + (s.page ? "english-" : "varlan-") +
                                       s.screen + (s.turns ? "-turned" : "") + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
    }
}

// On the sample guide at 320x240: the preview of "Dorma torva", scrolled to its end by the bar's
// arrow, fits the page once the screen turns and shows from its top; the dialog of "Kelo gaba"
// at its end is at its end after a turn and after the turn back.
TEST(LookupSampleGuideRunTest, ATurnShowsWhatComesToFitFromItsTopAndKeepsALastPage) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    ASSERT_EQ(app.UseSampleGuide(), "");
    std::string script = "type d\nkey Down\nkey Down 7\n";
    for (int i = 0; i < 4; ++i) script += "tap 313 208\n";  // the bar's lower arrow
    script += "dump scrolled.dump\nrotate\ndump turned.dump\nrotate\ndump back.dump\n";
    script += std::string(kClear) + "type kelo gaba\nkey Enter\nkey Enter\nkey Down 40\n";
    script += "dump end.dump\nrotate\ndump end-turned.dump\nrotate\ndump end-back.dump\nkey Enter\n";
    AppResult r = app.Run(script, "320x240");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const std::string scrolled = PageSection(app.ReadFile("scrolled.dump"), 0);
    EXPECT_EQ(Shown(scrolled).rfind("food ", 0), 0u) << scrolled;
    ASSERT_GT(ScrollValue(scrolled, "pos"), 0) << scrolled;
    EXPECT_EQ(ScrollValue(scrolled, "pos"), ScrollMax(scrolled) - ScrollValue(scrolled, "page")) << scrolled;
    const std::string turned = PageSection(app.ReadFile("turned.dump"), 0);
    EXPECT_EQ(Shown(turned), Shown(scrolled));
    EXPECT_EQ(ScrollMax(turned), 0) << turned;
    EXPECT_EQ(ScrollValue(turned, "pos"), 0) << turned;
    const std::string back = PageSection(app.ReadFile("back.dump"), 0);
    EXPECT_GT(ScrollMax(back), 0) << back;
    EXPECT_EQ(ScrollValue(back, "pos"), 0) << back;

    int first = -1;
    for (const char* name : {"end.dump", "end-turned.dump", "end-back.dump"}) {
        SCOPED_TRACE(name);
        const std::string dialog = Section(app.ReadFile(name), "text=\"Food\"");
        const int pos = ScrollValue(dialog, "pos");
        EXPECT_GT(pos, 0) << dialog;
        EXPECT_EQ(pos, ScrollMax(dialog) - ScrollValue(dialog, "page")) << dialog;
        if (first < 0) first = pos;
    }
    EXPECT_EQ(ScrollValue(Section(app.ReadFile("end-back.dump"), "text=\"Food\""), "pos"), first);
}

// Where a page splits its height between the list and the preview (both from the page's top).
int Split(int height, int ctrl, bool portrait) {
    const int listTop = ctrl + 4;
    const int q = portrait ? height / 2 : height / 3;
    const int minH = (portrait ? 4 : 3) * ctrl;
    return q - listTop < minH ? listTop + minH : height / 2;
}

TEST_F(LookupRunTest, LayoutFollowsTheScreenWithTheSmallLandscapeSplit) {
    struct Case {
        const char* screen;
        int page;       // 0 the Varlan page, 1 the English one
        int turns;      // turns of the screen while the page is shown
        bool portrait;  // as the page is laid out after them
    };
    const Case cases[] = {
        {"240x320", 0, 0, true},  {"176x220", 0, 0, true}, {"320x240", 0, 0, false}, {"640x480", 0, 0, false},
        {"240x240", 0, 0, false},  // a square screen counts as landscape
        {"240x320", 1, 0, true},  {"320x240", 1, 0, false},  // the English preview 2 pixels below the list
        {"240x320", 0, 1, false}, {"240x320", 0, 2, true}, {"320x240", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " page " + std::to_string(c.page) + " turned " +
                     std::to_string(c.turns));
        // A long food in the Varlan preview, so that its range is tried as well.
        std::string script = c.page == 0 ? "type longa\n" : std::string(kEnglishPage) + "type cheers\n";
        for (int i = 0; i < c.turns; ++i) script += "rotate\n";
        Run(script + "dump layout.dump\nshot layout.png", c.screen);
        std::string pageSection = PageSection(Dump("layout.dump"), c.page);
        std::vector<int> page = DumpRect(DumpLine(pageSection, c.page == 0 ? "id=59648 " : "id=59649 "));
        std::vector<int> input = DumpRect(DumpLine(pageSection, c.page == 0 ? kInput0 : kInput1));
        std::vector<int> list = DumpRect(DumpLine(pageSection, c.page == 0 ? kList0 : kList1));
        std::vector<int> view = PreviewRect(pageSection, c.page);
        ASSERT_EQ(page.size(), 4u) << pageSection;
        ASSERT_EQ(view.size(), 4u) << pageSection;
        // The page is as wide as the screen, turned as often as the case says.
        const std::string screen = c.screen;
        const size_t by = screen.find('x');
        EXPECT_EQ(page[2] - page[0], atoi(screen.c_str() + (c.turns % 2 ? by + 1 : 0)));
        const int height = page[3] - page[1];
        const int ctrl = input[3] - input[1];
        const int split = Split(height, ctrl, c.portrait);
        if (std::string(c.screen) == "240x240") {
            EXPECT_NE(split, Split(height, ctrl, true)) << "the two rules differ here";
        }
        const int gap = c.page == 0 ? 0 : 2;
        EXPECT_EQ(input[1] - page[1], 2);
        EXPECT_EQ(input[2], page[2] - 2);
        EXPECT_EQ(list, (std::vector<int>{page[0], page[1] + ctrl + 4, page[2], page[1] + split}));
        EXPECT_EQ(view, (std::vector<int>{page[0], page[1] + split + gap, page[2], page[3]}));
        EXPECT_EQ(Shown(pageSection), c.page == 0 ? Food(LG_LONGA) : "phrase " + std::to_string(LG_CHEERS));
        // The preview's range is its content's height, as measured at the width it now has.
        const int content = ScrollValue(pageSection, "content");
        EXPECT_EQ(ScrollMax(pageSection), content > view[3] - view[1] ? content : 0) << pageSection;
        if (c.page == 0) {
            EXPECT_GT(content, view[3] - view[1]);
        }
    }
}

}  // namespace
