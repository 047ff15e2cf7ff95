// The recommendation page end to end: the program under the headless host beside a small guide
// with region and meal pages, driven to its tree and the HTML dialog, judged by its dumps and
// its trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "AppRun.h"
#include "RecommendGuide.h"

namespace {

const char* const kToRecommend = "key SoftRight\nkey Down 2\nkey Enter\n";
const char* const kQuit = "key SoftRight\nkey Up\nkey Enter\n";

// The tree's rows from the top. The tree starts without a selection: the first Down selects the
// root; from any selection, Up to the root and Down to the row.
enum Row { ROOT, REGIONAL, ORVELA, BROKENLAND, TYPICAL, SUNDAY_LUNCH };
std::string Select(Row row) {
    return "key Down\nkey Up 9\n" + (row ? "key Down " + std::to_string((int)row) + "\n" : "");
}

// The tree's item lines of a dump, indented by their level from the root's.
std::vector<std::string> TreeItems(const std::string& dump) {
    std::vector<std::string> items;
    std::istringstream in(dump);
    size_t base = std::string::npos;
    for (std::string line; std::getline(in, line);) {
        size_t at = line.find("item \"");
        if (at == std::string::npos) continue;
        if (base == std::string::npos) base = at;
        items.push_back(std::string(at > base ? at - base : 0, ' ') + line.substr(at));
    }
    return items;
}

std::unique_ptr<AppFolder> MakeApp(const RecommendGuideOptions& options = {}) {
    return std::make_unique<AppFolder>([options](GuideFixture& fixture) {
        GuideDBBase_C* builder = fixture.Builder();
        if (!builder) return false;
        BuildRecommendGuide(builder, options);
        return true;
    });
}

class RecommendRunTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(app->ready); }
    std::unique_ptr<AppFolder> app = MakeApp();
};

TEST_F(RecommendRunTest, TreeShowsTheGroupsAndPagesEvenWhenAGroupIsEmpty) {
    struct Case {
        RecommendGuideOptions options;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {{true, true},
         {"item \"Recommended Dishes\" expanded selected", "  item \"Regional Food\" expanded", "    item \"Orvela\"",
          "    item \"Brokenland\"", "  item \"Typical Meal\" expanded", "    item \"Sunday lunch\""}},
        {{false, true},
         {"item \"Recommended Dishes\" expanded selected", "  item \"Regional Food\" expanded",
          "  item \"Typical Meal\" expanded", "    item \"Sunday lunch\""}},
        {{true, false},
         {"item \"Recommended Dishes\" expanded selected", "  item \"Regional Food\" expanded", "    item \"Orvela\"",
          "    item \"Brokenland\"", "  item \"Typical Meal\" expanded"}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<AppFolder> own = MakeApp(c.options);
        ASSERT_TRUE(own->ready);
        AppResult r = own->Run(std::string(kToRecommend) + "dump tree.dump\n" + kQuit);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        std::string dump = own->ReadFile("tree.dump");
        EXPECT_EQ(TreeItems(dump), c.items) << dump;
        EXPECT_TRUE(HasMarker(DumpLine(dump, "TreeView id=4024"), "focus")) << dump;
        EXPECT_NE(DumpLine(dump, "softkey left \"Go\" command 401"), "") << dump;
    }
}

TEST_F(RecommendRunTest, GoAndEnterOnTheRootAndGroupsOpenNothingAndBackGoesToTheShell) {
    std::string script = kToRecommend;
    for (Row row : {ROOT, REGIONAL, TYPICAL}) {
        script += Select(row) + "key SoftLeft\nkey Enter\n";
    }
    script += "dump tree.dump\nkey Back\n" + std::string(kQuit);
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_FALSE(r.TraceHas("dialog opened"));
    EXPECT_EQ(r.TraceCount("menubar 128 left pressed: command 401"), 3);
    EXPECT_EQ(r.TraceCount("shell navigate back"), 1);
    EXPECT_NE(DumpLine(app->ReadFile("tree.dump"), "item \"Typical Meal\" expanded selected"), "");
}

TEST_F(RecommendRunTest, EveryPageOpensFullScreenAndClosesBackToTheSameItem) {
    struct Case {
        Row row;
        const char* item;
        const char* open;   // the key that opens it
        const char* close;  // the key that closes it
    };
    const Case cases[] = {
        {ORVELA, "Orvela", "SoftLeft", "Back"},
        {BROKENLAND, "Brokenland", "Enter", "SoftRight"},  // does not convert: an empty page
        {SUNDAY_LUNCH, "Sunday lunch", "Enter", "Back"},
        {ORVELA, "Orvela", "Enter", "SoftRight"},  // the same page again
    };
    std::string script = kToRecommend;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        std::string n = std::to_string(i);
        script += Select(c.row) + "key " + c.open + "\ndump open" + n + ".dump\nkey " + c.close +
                  "\ndump closed" + n + ".dump\n";
    }
    script += kQuit;
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.TraceCount("dialog opened 101 \"HTML\""), (int)std::size(cases));
    EXPECT_EQ(r.TraceCount("dialog closed 101 \"HTML\""), (int)std::size(cases));
    EXPECT_EQ(r.TraceCount("menubar 131 created: left \"Top\" 404, right \"Tree\" 405"), (int)std::size(cases));
    // The Back key closed the dialogs only, never reaching the shell.
    EXPECT_FALSE(r.TraceHas("shell navigate back"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].item);
        std::string n = std::to_string(i);
        std::string open = app->ReadFile("open" + n + ".dump");
        std::string dialog = DumpLine(open, "#32770");
        EXPECT_TRUE(HasMarker(dialog, "active")) << open;
        EXPECT_NE(dialog.find("text=\"HTML\""), std::string::npos) << dialog;
        // Full screen between the title strip and its own menu bar.
        EXPECT_EQ(DumpRect(dialog), (std::vector<int>{0, 20, 240, 294})) << open;
        EXPECT_NE(DumpLine(open, "softkey left \"Top\" command 404"), "") << open;
        EXPECT_NE(DumpLine(open, "softkey right \"Tree\" command 405"), "") << open;

        std::string closed = app->ReadFile("closed" + n + ".dump");
        EXPECT_EQ(DumpLine(closed, "#32770"), "") << closed;
        EXPECT_NE(DumpLine(closed, std::string("item \"") + cases[i].item + "\" selected"), "") << closed;
        EXPECT_TRUE(HasMarker(DumpLine(closed, "TreeView id=4024"), "focus")) << closed;
        EXPECT_NE(DumpLine(closed, "softkey left \"Go\" command 401"), "") << closed;
    }
}

TEST_F(RecommendRunTest, TapOpensATappedPageButNotAGroup) {
    // Rows are 18 pixels high from the top of the tree, below the 20-pixel title strip.
    auto rowY = [](Row row) { return std::to_string(20 + 9 + 18 * (int)row); };
    std::string script = kToRecommend;
    script += "tap 100 " + rowY(TYPICAL) + "\ndump group.dump\n";
    script += "tap 100 " + rowY(SUNDAY_LUNCH) + "\ndump page.dump\nkey Back\n" + kQuit;
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(r.TraceCount("dialog opened 101"), 1);
    EXPECT_EQ(DumpLine(app->ReadFile("group.dump"), "#32770"), "");
    EXPECT_NE(DumpLine(app->ReadFile("group.dump"), "item \"Typical Meal\" expanded selected"), "");
    EXPECT_TRUE(HasMarker(DumpLine(app->ReadFile("page.dump"), "#32770"), "active"));
}

// A guide with two of the sample guide's titles: a region and a meal whose title is wider than
// the tree on the small screen.
std::unique_ptr<AppFolder> MakeWideTitleApp() {
    return std::make_unique<AppFolder>([](GuideFixture& fixture) {
        GuideDBBase_C* b = fixture.Builder();
        if (!b) return false;
        b->AddFood(u"korbana", 1, 0, 4, 0, 0, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
        b->AddFood(u"tavela", 2, 0, 3, 0, 0, 0, u"Lamb with plums.", u"ta-ve-la", nullptr, nullptr);
        b->AddXmlText(u"Tovaldi", TABLE_REGION, 1, (int32_t)kRecommendRegionXml.size(), kRecommendRegionXml.c_str());
        b->AddXmlText(u"An autumn feast in the orchards", TABLE_FOOD, 2, (int32_t)kRecommendMealXml.size(),
                      kRecommendMealXml.c_str());
        b->AddRegion(u"Tovaldi", 0, 0, 0, 0, 0, 1, 0);
        return true;
    });
}

// The tree's "hscroll pos=P range=0..M page=N" line of a dump: {P, M, N}, empty without one.
std::vector<int> Sideways(const std::string& dump) {
    std::string line = DumpLine(dump, "hscroll pos=");
    int pos = 0, min = 0, max = 0, page = 0;
    if (line.empty() ||
        sscanf(line.c_str() + line.find("hscroll"), "hscroll pos=%d range=%d..%d page=%d", &pos, &min, &max, &page) != 4)
        return {};
    return {pos, max, page};
}

TEST_F(RecommendRunTest, OnTheSmallScreenTheWideTitleIsReachedSideways) {
    std::unique_ptr<AppFolder> own = MakeWideTitleApp();
    ASSERT_TRUE(own->ready);
    // Rows: the root, "Regional Food", "Tovaldi", "Typical Meal", the wide title. The tree
    // spans 0,20 to 176,194; its horizontal bar is the bottom 13 pixels, the arrows at its ends.
    std::string script = std::string(kToRecommend) + "dump start.dump\nkey Down 5\ndump selected.dump\n";
    for (int i = 0; i < 40; ++i) script += "tap 170 187\n";  // the right arrow, a line each
    script += "dump end.dump\nshot end.png\ntap 6 187\ndump line.dump\n";
    script += "key Back\n" + std::string(kQuit);
    AppResult r = own->Run(script, "176x220");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;

    const std::string start = own->ReadFile("start.dump");
    EXPECT_EQ(DumpRect(DumpLine(start, "TreeView id=4024")), (std::vector<int>{0, 20, 176, 194})) << start;
    const std::vector<int> first = Sideways(start);
    ASSERT_EQ(first.size(), 3u) << start;  // the title is wider than the tree: a bar
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[2], 176);
    EXPECT_GT(first[1] + 1, first[2]);

    // Selecting the title leaves the view where it is: the title's start shows already. The bar's
    // right arrow then goes on to the end, where the view's right edge is the end of the widest
    // row: the title's.
    const std::string selected = own->ReadFile("selected.dump");
    EXPECT_NE(DumpLine(selected, "item \"An autumn feast in the orchards\" selected"), "") << selected;
    const std::vector<int> follow = Sideways(selected);
    ASSERT_EQ(follow.size(), 3u) << selected;
    EXPECT_EQ(follow[0], 0);
    const std::vector<int> end = Sideways(own->ReadFile("end.dump"));
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0] + end[2], end[1] + 1) << own->ReadFile("end.dump");
    EXPECT_GT(end[0], follow[0]);
    // The left arrow takes it back a little.
    const std::vector<int> line = Sideways(own->ReadFile("line.dump"));
    ASSERT_EQ(line.size(), 3u);
    EXPECT_LT(line[0], end[0]);
    EXPECT_GT(line[0], end[0] - end[2] / 4);
    // Nothing of this opened a page.
    EXPECT_FALSE(r.TraceHas("dialog opened"));
    EXPECT_TRUE(own->Exists("end.png"));
}

TEST_F(RecommendRunTest, ADragFromATitleOpensNothingWhereATapOpensIt) {
    std::unique_ptr<AppFolder> own = MakeWideTitleApp();
    ASSERT_TRUE(own->ready);
    // "Tovaldi" is the third row, 18 pixels each below the 20-pixel title strip.
    const std::string y = std::to_string(20 + 9 + 18 * 2);
    std::string script = std::string(kToRecommend) + "drag 100 " + y + " 100 150\ndump dragged.dump\n";
    script += "drag 100 " + y + " 30 " + y + "\n";
    script += "tap 100 " + y + "\ndump tapped.dump\nkey Back\n" + kQuit;
    AppResult r = own->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    const std::string dragged = own->ReadFile("dragged.dump");
    EXPECT_EQ(DumpLine(dragged, "#32770"), "") << dragged;
    EXPECT_NE(DumpLine(dragged, "item \"Tovaldi\" selected"), "") << dragged;
    EXPECT_EQ(r.TraceCount("dialog opened 101"), 1);
    EXPECT_TRUE(HasMarker(DumpLine(own->ReadFile("tapped.dump"), "#32770"), "active"));
}

TEST_F(RecommendRunTest, LandscapeTreeAndDialogCoverTheWiderScreen) {
    std::string script = std::string(kToRecommend) + "dump tree.dump\n" + Select(ORVELA) +
                         "key Enter\ndump open.dump\nkey Back\n" + kQuit;
    AppResult r = app->Run(script, "320x240");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::string tree = app->ReadFile("tree.dump");
    std::vector<int> treeRect = DumpRect(DumpLine(tree, "TreeView id=4024"));
    ASSERT_EQ(treeRect.size(), 4u) << tree;
    EXPECT_EQ(treeRect[0], 0);
    EXPECT_EQ(treeRect[2], 320);
    std::string open = app->ReadFile("open.dump");
    std::vector<int> dialog = DumpRect(DumpLine(open, "#32770"));
    EXPECT_EQ(dialog, (std::vector<int>{0, 20, 320, treeRect[3]})) << open;
    EXPECT_EQ(r.TraceCount("dialog closed 101"), 1);
}

}  // namespace

// ---- links of an open page ----

namespace {

// The HTML view's line of a dump that starts with `what` ("page", "scroll", "focus link").
std::string ViewLine(const std::string& dump, const std::string& what) {
    std::string line = DumpLine(dump, "    " + what + " ");
    size_t at = line.find(what);
    return at == std::string::npos ? "" : line.substr(at);
}
int ScrollTop(const std::string& dump) {
    std::string line = ViewLine(dump, "scroll");
    return line.empty() ? -1 : std::atoi(line.c_str() + 7);
}

}  // namespace

TEST_F(RecommendRunTest, ContentsLinksTopLinkAndTopKeyMoveThePageInBothOrientations) {
    for (const char* screen : {"240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        std::string script = std::string(kToRecommend) + Select(ORVELA) + "key Enter\ndump top.dump\n";
        // The first contents link; in its chapter the food link, then the "[top]" link.
        script += "key Down\ndump contents.dump\nkey Enter\ndump chapter.dump\n";
        script += "key Down 2\ndump toplink.dump\nkey Enter\ndump back.dump\n";
        // The second contents link, to the chapter with accents in its name; then "Top".
        script += "key Down 2\ndump contents2.dump\nkey Enter\ndump chapter2.dump\nkey SoftLeft\ndump topkey.dump\n";
        script += "key Back\n" + std::string(kQuit);
        AppResult r = app->Run(script, screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        std::string top = app->ReadFile("top.dump");
        EXPECT_EQ(ViewLine(top, "page"), "page \"Orvela\"") << top;
        EXPECT_EQ(ScrollTop(top), 0) << top;
        EXPECT_TRUE(HasMarker(DumpLine(top, "DISPLAYCLASS id=12321"), "focus")) << top;
        EXPECT_EQ(ViewLine(top, "focus link"), "focus link none") << top;

        ASSERT_EQ(ViewLine(app->ReadFile("contents.dump"), "focus link"), "focus link \"#Soups\"")
            << app->ReadFile("contents.dump");
        int chapterTop = ScrollTop(app->ReadFile("chapter.dump"));
        EXPECT_GT(chapterTop, 0) << app->ReadFile("chapter.dump");
        ASSERT_EQ(ViewLine(app->ReadFile("toplink.dump"), "focus link"), "focus link \"#top\"")
            << app->ReadFile("toplink.dump");
        // The "[top]" link and "Top" both bring the title's anchor to the top of the view.
        int titleTop = ScrollTop(app->ReadFile("back.dump"));
        EXPECT_GE(titleTop, 0) << app->ReadFile("back.dump");
        EXPECT_LT(titleTop, chapterTop) << app->ReadFile("back.dump");

        ASSERT_EQ(ViewLine(app->ReadFile("contents2.dump"), "focus link"), "focus link \"#Doran\xc3\xa9s breads\"")
            << app->ReadFile("contents2.dump");
        EXPECT_GT(ScrollTop(app->ReadFile("chapter2.dump")), chapterTop) << app->ReadFile("chapter2.dump");
        EXPECT_EQ(ScrollTop(app->ReadFile("topkey.dump")), titleTop) << app->ReadFile("topkey.dump");
        EXPECT_TRUE(r.TraceHas("menubar 131 left pressed: command 404"));
        EXPECT_FALSE(r.TraceHas("messagebox"));
    }
}

TEST_F(RecommendRunTest, FoodLinkOpensItsExplanationAndBackClosesOneDialogAtATime) {
    std::string script = std::string(kToRecommend) + Select(ORVELA) + "key Enter\n";
    // The first contents link, then the food link of that chapter.
    script += "key Down\nkey Enter\nkey Down\ndump link.dump\nkey Enter\ndump food.dump\n";
    script += "key Back\ndump html.dump\nkey Back\ndump tree.dump\nkey Back\n" + std::string(kQuit);
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::string link = app->ReadFile("link.dump");
    ASSERT_EQ(ViewLine(link, "focus link"), "focus link \"foodid://1\"") << link;
    int scroll = ScrollTop(link);

    std::string food = app->ReadFile("food.dump");
    EXPECT_NE(DumpLine(food, "text=\"Food\""), "") << food;
    EXPECT_TRUE(HasMarker(DumpLine(food, "text=\"Food\""), "active")) << food;
    EXPECT_NE(DumpLine(food, "record=food 1"), "") << food;
    EXPECT_NE(DumpLine(food, "softkey left \"Done\" command 403"), "") << food;

    // The first Back closed the explanation only: the page is in front again, as it was.
    std::string html = app->ReadFile("html.dump");
    EXPECT_TRUE(HasMarker(DumpLine(html, "text=\"HTML\""), "active")) << html;
    EXPECT_TRUE(HasMarker(DumpLine(html, "DISPLAYCLASS id=12321"), "focus")) << html;
    EXPECT_EQ(ScrollTop(html), scroll) << html;
    EXPECT_EQ(DumpLine(html, "text=\"Food\""), "") << html;

    // The second closed the page, the third went from the tree to the shell.
    std::string tree = app->ReadFile("tree.dump");
    EXPECT_EQ(DumpLine(tree, "#32770"), "") << tree;
    EXPECT_TRUE(HasMarker(DumpLine(tree, "TreeView id=4024"), "focus")) << tree;
    int closedFood = r.TraceFind("dialog closed 102");
    int closedHtml = r.TraceFind("dialog closed 101");
    int shell = r.TraceFind("shell navigate back");
    EXPECT_GE(closedFood, 0);
    EXPECT_LT(closedFood, closedHtml);
    EXPECT_LT(closedHtml, shell);
    EXPECT_EQ(r.TraceCount("shell navigate back"), 1);
}

TEST_F(RecommendRunTest, LinkToAnUnknownFoodShowsItsTargetAndThePageStays) {
    std::string script = std::string(kToRecommend) + Select(ORVELA) + "key Enter\n";
    // The second chapter holds a link to food 99, which does not exist, and one without a number.
    script += "key Down 2\nkey Enter\nkey Down\ndump unknown.dump\nkey Enter\nkey Enter\n";
    // The second box is answered with Back: its release is the box's, and the page stays.
    script += "key Down\ndump nodigits.dump\nkey Enter\npress Back\nrelease Back\nwait 100\ndump after.dump\nkey Back\n" +
              std::string(kQuit);
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    ASSERT_EQ(ViewLine(app->ReadFile("unknown.dump"), "focus link"), "focus link \"foodid://99\"")
        << app->ReadFile("unknown.dump");
    ASSERT_EQ(ViewLine(app->ReadFile("nodigits.dump"), "focus link"), "focus link \"foodid://\"")
        << app->ReadFile("nodigits.dump");
    // The sentence is the caption, the target the text.
    EXPECT_EQ(r.TraceCount("messagebox \"Can't find this food link.\" \"foodid://99\""), 1);
    EXPECT_EQ(r.TraceCount("messagebox \"Can't find this food link.\" \"foodid://\""), 1);
    EXPECT_FALSE(r.TraceHas("dialog opened 102"));
    std::string after = app->ReadFile("after.dump");
    EXPECT_TRUE(HasMarker(DumpLine(after, "text=\"HTML\""), "active")) << after;
    EXPECT_EQ(r.TraceCount("dialog closed 101"), 1);
}

TEST_F(RecommendRunTest, PageThatDoesNotConvertShowsAnEmptyView) {
    std::string script = std::string(kToRecommend) + Select(BROKENLAND) + "key Enter\ndump empty.dump\nkey Down\n" +
                         "key Enter\nkey SoftLeft\nkey SoftRight\ndump closed.dump\n" + kQuit;
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    std::string empty = app->ReadFile("empty.dump");
    EXPECT_EQ(ViewLine(empty, "page"), "page \"\"") << empty;
    EXPECT_EQ(ViewLine(empty, "focus link"), "focus link none") << empty;
    EXPECT_EQ(r.TraceCount("dialog closed 101"), 1);
    EXPECT_FALSE(r.TraceHas("messagebox"));
    EXPECT_NE(DumpLine(app->ReadFile("closed.dump"), "item \"Brokenland\" selected"), "");
}

TEST_F(RecommendRunTest, TapsOnLinksActAsTheirKeys) {
    // Places from the portrait screenshots: the first contents link at the top of the page; in
    // that chapter the food link, the link to a food that does not exist and the "[top]" link.
    std::string script = std::string(kToRecommend) + Select(ORVELA) + "key Enter\n";
    script += "tap 18 67\ndump chapter.dump\n";
    script += "tap 88 114\nkey Enter\ndump unknown.dump\n";
    script += "tap 132 52\ndump food.dump\nkey Back\n";
    script += "tap 210 72\ndump top.dump\nkey Back\n" + std::string(kQuit);
    AppResult r = app->Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    int chapterTop = ScrollTop(app->ReadFile("chapter.dump"));
    EXPECT_GT(chapterTop, 0) << app->ReadFile("chapter.dump");
    EXPECT_EQ(r.TraceCount("messagebox \"Can't find this food link.\" \"foodid://99\""), 1);
    EXPECT_EQ(ScrollTop(app->ReadFile("unknown.dump")), chapterTop) << app->ReadFile("unknown.dump");
    EXPECT_NE(DumpLine(app->ReadFile("food.dump"), "record=food 1"), "") << app->ReadFile("food.dump");
    int titleTop = ScrollTop(app->ReadFile("top.dump"));
    EXPECT_GE(titleTop, 0);
    EXPECT_LT(titleTop, chapterTop) << app->ReadFile("top.dump");
    EXPECT_EQ(r.TraceCount("dialog closed 102"), 1);
    EXPECT_EQ(r.TraceCount("dialog closed 101"), 1);
}

// Screenshots of the tree and of a region page (its top, a chapter, a focused link), in both
// orientations, kept in the build folder for people to look at.
TEST_F(RecommendRunTest, Screenshots) {
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    for (const char* screen : {"240x320", "320x240"}) {
        SCOPED_TRACE(screen);
        std::string script = std::string(kToRecommend) + "shot tree.png\n" + Select(ORVELA) +
                             "key Enter\nshot page-top.png\nkey Down\nshot page-link.png\nkey Enter\n" +
                             "shot page-chapter.png\nkey Back\n" + kQuit;
        AppResult r = app->Run(script, screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const char* name : {"tree", "page-top", "page-link", "page-chapter"}) {
            std::string from = app->Folder() + "/" + name + ".png";
            std::string to = std::string(NOMVA_SHOT_DIR) + "/" + name + "-" + screen + ".png";
            std::error_code ec;
            std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << from;
            EXPECT_GT(std::filesystem::file_size(to, ec), 100u) << to;
        }
    }
}

// ---- a turn of the screen on a page of the sample guide ----

namespace {

// The quoted text of the HTML view's top line in a dump.
std::string TopLineOf(const std::string& dump) { return ViewLine(dump, "top line"); }

}  // namespace

// Pelvira's page read down line by line to the topic "Cakes to try", then the screen turns and
// turns back: the topic's heading stays at the top of the view.
TEST(RecommendSampleGuideRunTest, ATurnOfTheScreenKeepsTheLineAtTheTopOfAPage) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    ASSERT_EQ(app.UseSampleGuide(), "");

    // Pelvira is the first region of the tree, two rows below the root that the focus selects.
    const std::string open = std::string(kToRecommend) + "key Down 2\nkey Enter\n";
    const std::string close = "key Back\n" + std::string(kQuit);
    const std::string heading = "top line \"Cakes to try\"";

    // The first run reads down with a dump after each press; the topic's contents entry and then
    // its heading come to the top on the way.
    constexpr int kPresses = 150;
    std::string script = open;
    for (int i = 1; i <= kPresses; ++i) script += "key Down\ndump down" + std::to_string(i) + ".dump\n";
    AppResult read = app.Run(script + close);
    ASSERT_EQ(read.exitCode, 0) << read.stderrText;
    int first = 0, presses = 0;
    for (int i = 1; i <= kPresses; ++i) {
        if (TopLineOf(app.ReadFile("down" + std::to_string(i) + ".dump")) != heading) continue;
        if (!first) first = i;
        presses = i;
    }
    ASSERT_GT(first, 0) << app.ReadFile("down1.dump");
    const std::string before = app.ReadFile("down" + std::to_string(presses) + ".dump");
    ASSERT_GT(ScrollTop(before), ScrollTop(app.ReadFile("down" + std::to_string(first) + ".dump"))) << before;

    // The second run stops there and turns the screen, and turns it back.
    AppResult turn = app.Run(open + "key Down " + std::to_string(presses) +
                             "\ndump portrait.dump\nshot portrait.png\nrotate\ndump landscape.dump\n" +
                             "shot landscape.png\nrotate\ndump back.dump\n" + close);
    ASSERT_EQ(turn.exitCode, 0) << turn.stderrText;
    const std::string portrait = app.ReadFile("portrait.dump");
    const std::string landscape = app.ReadFile("landscape.dump");
    EXPECT_EQ(ScrollTop(portrait), ScrollTop(before)) << portrait;
    EXPECT_EQ(TopLineOf(portrait), heading) << portrait;
    EXPECT_EQ(DumpRect(DumpLine(landscape, "#32770")).at(2), 320) << landscape;
    EXPECT_EQ(TopLineOf(landscape), heading) << landscape;
    EXPECT_NE(ScrollTop(landscape), ScrollTop(portrait)) << landscape;  // the text above wraps anew
    EXPECT_EQ(TopLineOf(app.ReadFile("back.dump")), heading) << app.ReadFile("back.dump");

    // Kept for people to look at.
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    std::error_code ec;
    for (const char* name : {"portrait", "landscape"})
        std::filesystem::copy_file(app.Folder() + "/" + name + ".png",
                                   std::string(NOMVA_SHOT_DIR) + "/turn-cakes-" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << ec.message();
}

// Pelvira's page read down to its end, then the screen turns and turns back: the view is at its
// last page after each turn, and back where it began.
TEST(RecommendSampleGuideRunTest, ATurnOfTheScreenKeepsAPageAtItsEnd) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    ASSERT_EQ(app.UseSampleGuide(), "");
    const std::string open = std::string(kToRecommend) + "key Down 2\nkey Enter\n";
    const std::string close = "key Back\n" + std::string(kQuit);
    // What follows "of" in the view's scroll line: the last page's position.
    const auto last = [](const std::string& dump) {
        const std::string line = ViewLine(dump, "scroll");
        const size_t of = line.find(" of ");
        return of == std::string::npos ? -1 : std::atoi(line.c_str() + of + 4);
    };
    for (const char* screen : {"320x240", "240x320"}) {
        SCOPED_TRACE(screen);
        AppResult r = app.Run(open + "key Down 400\ndump end.dump\nrotate\ndump turned.dump\nrotate\n" +
                                  "dump back.dump\n" + close,
                              screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        const std::string end = app.ReadFile("end.dump");
        const std::string turned = app.ReadFile("turned.dump");
        const std::string back = app.ReadFile("back.dump");
        ASSERT_GT(ScrollTop(end), 0) << end;
        ASSERT_EQ(ScrollTop(end), last(end)) << end;
        EXPECT_GT(ScrollTop(turned), 0) << turned;
        EXPECT_EQ(ScrollTop(turned), last(turned)) << turned;
        EXPECT_EQ(ScrollTop(back), ScrollTop(end)) << back;
    }
}

// The sample guide's tree on each screen and turned: it opens at its left edge with the root
// selected, and selecting the widest title, "An autumn feast in the orchards" (the last of
// fifteen rows), leaves the view there, its start showing; the root's button and image stay in
// view.
TEST(RecommendSampleGuideRunTest, TheTreeOpensAtItsLeftEdgeAndStaysThereForTheWidestTitle) {
    AppFolder app;
    ASSERT_TRUE(app.ready);
    ASSERT_EQ(app.UseSampleGuide(), "");
    const std::string widest = "item \"An autumn feast in the orchards\" selected";
    struct Step {
        const char* keys;
        const char* dump;
        const char* selected;
    };
    const Step steps[] = {
        {"", "fresh", "item \"Recommended Dishes\" expanded selected"},
        {"key Down 14\n", "widest", widest.c_str()},
        {"rotate\n", "turned", widest.c_str()},
        {"key Up 14\n", "root", "item \"Recommended Dishes\" expanded selected"},
        {"rotate\n", "back", "item \"Recommended Dishes\" expanded selected"},
    };
    std::filesystem::create_directories(NOMVA_SHOT_DIR);
    for (const char* screen : {"176x220", "240x320", "320x240"}) {
        std::string script = kToRecommend;
        for (const Step& s : steps)
            script += std::string(s.keys) + "dump " + s.dump + ".dump\nshot " + s.dump + ".png\n";
        AppResult r = app.Run(script + kQuit, screen);
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(screen) + " " + s.dump);
            const std::string dump = app.ReadFile(std::string(s.dump) + ".dump");
            EXPECT_NE(DumpLine(dump, s.selected), "") << dump;
            // No sideways bar, or one at its left end.
            const std::vector<int> sideways = Sideways(dump);
            if (!sideways.empty()) {
                EXPECT_EQ(sideways[0], 0) << dump;
            }
        }
        // Kept for people to look at.
        for (const char* name : {"fresh", "widest", "turned"}) {
            std::error_code ec;
            std::filesystem::copy_file(app.Folder() + "/" + name + ".png",
                                       std::string(NOMVA_SHOT_DIR) + "/tree-" + name + "-" + screen + ".png",
                                       std::filesystem::copy_options::overwrite_existing, ec);
            EXPECT_FALSE(ec) << ec.message();
        }
    }
}
