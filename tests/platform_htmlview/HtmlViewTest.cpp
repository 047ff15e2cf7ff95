// The HTML view control: the page fed in pieces and drawn; its links by key and by tap, with the
// parent acting from inside the notification; anchors; scrolling; the dump; malformed pages.
#include <algorithm>
#include <functional>
#include <sstream>

#include "HtmlViewTestSupport.h"
#include "PlatformText.h"

namespace {

constexpr uint32_t kPageBack = 0xFFFFCC;  // the guide's BGCOLOR
constexpr uint32_t kLinkBlue = 0x0000FF;

// The bounding box of the pixels of exactly one colour inside the area; empty when none.
RECT ColourBox(const RECT& area, uint32_t colour) {
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (ControlsTest::Pixel(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.left >= box.right) box = RECT{0, 0, 0, 0};
    return box;
}

// The first lines of a page, left of where the guide's right-aligned [top] link lies.
constexpr RECT kTextBand{0, 0, 200, 40};

RECT Screen() { return RECT{0, 0, ControlsTest::kScreenW, ControlsTest::kScreenH}; }

int Height(const RECT& r) { return r.bottom - r.top; }

// Paragraphs of filler, so that a page needs scrolling.
std::u16string Filler(int paragraphs) {
    std::u16string out;
    for (int i = 0; i < paragraphs; ++i)
        out += u"<p>Grilled fish with lime and a spoon of the red pepper paste, eaten at noon.</p>";
    return out;
}

// ---------------------------------------------------------------------------------------------
// Feeding and drawing

TEST_F(HtmlViewTest, ShowsThePageOnceTheSourceIsCompleteAndEmptiesOnSetText) {
    MakeView();
    const std::u16string page = GuidePage(u"North coast", u"<h1><a name=\"top\">North coast</a></h1><p>Fish.</p>");
    SendMessage(view, WM_SETTEXT, 0, (LPARAM)u"");
    SendMessage(view, DTM_ADDTEXTW, 0, (LPARAM)page.substr(0, 40).c_str());
    Pump();
    // Half a page is only buffered: nothing shows yet.
    EXPECT_EQ(InkBox(Screen(), Rgb(GetSysColor(COLOR_WINDOW))).right, 0);
    SendMessage(view, DTM_ADDTEXTW, 0, (LPARAM)page.substr(40).c_str());
    SendMessage(view, DTM_ENDOFSOURCE, 0, 0);
    Pump();
    EXPECT_EQ(Pixel(kScreenW - 2, kScreenH - 2), kPageBack);
    EXPECT_NE(Dump().find("  page \"North coast\"\n"), std::string::npos) << Dump();
    EXPECT_EQ(TopLine(), "\"North coast\"");

    SendMessage(view, WM_SETTEXT, 0, (LPARAM)u"");
    Pump();
    EXPECT_EQ(InkBox(Screen(), Rgb(GetSysColor(COLOR_WINDOW))).right, 0);
    EXPECT_NE(Dump().find("  page \"\"\n"), std::string::npos) << Dump();
    EXPECT_EQ(TopLine(), "none");
    // What was sent before the emptying is gone.
    SendMessage(view, DTM_ENDOFSOURCE, 0, 0);
    Pump();
    EXPECT_EQ(InkBox(Screen(), Rgb(GetSysColor(COLOR_WINDOW))).right, 0);
}

TEST_F(HtmlViewTest, HeadingsAreLargerThanBodyText) {
    MakeView();
    auto inkHeight = [&](const std::u16string& body) {
        Load(GuidePage(u"t", body));
        return Height(InkBox(RECT{0, 0, kScreenW, 60}, kPageBack));
    };
    const int text = inkHeight(u"<p>Hg</p>");
    const int h1 = inkHeight(u"<h1>Hg</h1>");
    const int h2 = inkHeight(u"<h2>Hg</h2>");
    const int h3 = inkHeight(u"<h3>Hg</h3>");
    const int h4 = inkHeight(u"<h4>Hg</h4>");
    EXPECT_GT(text, 5);
    EXPECT_GT(h3, text);
    EXPECT_GE(h4, text);
    EXPECT_GE(h2, h3);
    EXPECT_GT(h1, h3);
}

TEST_F(HtmlViewTest, LinksAreBlueAndUnderlinedAcrossTheirSpaces) {
    MakeView();
    Load(GuidePage(u"t", u"<p>See <a href=\"foodid://3\">grilled fish</a> here.</p><h2><a name=\"x\">Not a link</a></h2>"));
    const RECT blue = ColourBox(kTextBand, kLinkBlue);
    ASSERT_GT(blue.right - blue.left, 30);
    // The underline: one row of link colour from end to end, the space between the words included.
    bool fullRow = false;
    for (int y = blue.top; y < blue.bottom && !fullRow; ++y) {
        int run = 0;
        for (int x = blue.left; x < blue.right; ++x) run += Pixel(x, y) == kLinkBlue;
        fullRow = run == blue.right - blue.left;
    }
    EXPECT_TRUE(fullRow);
    // A named anchor is no link: the heading has no link colour.
    EXPECT_EQ(ColourBox(RECT{0, blue.bottom + 2, kTextBand.right, 90}, kLinkBlue).right, 0);
}

// A line break ends the line where it stands, however it is written; a paragraph of text with
// none stays one line.
TEST_F(HtmlViewTest, ALineBreakStartsANewLine) {
    MakeView();
    auto inkHeight = [&](const std::u16string& body) {
        Load(GuidePage(u"t", body));
        return Height(InkBox(RECT{0, 0, 200, 120}, kPageBack));
    };
    const int one = inkHeight(u"<p>Hg Hg</p>");
    ASSERT_GT(one, 5);
    for (const char16_t* body : {u"<p>Hg<br>Hg</p>", u"<p>Hg<br/>Hg</p>", u"<p>Hg<BR >Hg</p>",
                                 u"<p><b>Hg<br>Hg</b></p>", u"Hg<br>Hg"})
        EXPECT_GT(inkHeight(body), one + 5) << PlatformUtf16ToUtf8(body);
}

TEST_F(HtmlViewTest, RightAlignedParagraphAndNestedListIndents) {
    MakeView();
    Load(GuidePage(u"t", u"<p align=\"right\">Right</p>"));
    const RECT right = InkBox(RECT{0, 0, kScreenW, 40}, kPageBack);
    EXPECT_GT(right.left, kScreenW / 2);
    EXPECT_GE(right.right, kScreenW - 12);

    // Each level a small step further right; ten levels still leave most of the line.
    std::u16string list;
    for (int level = 0; level < 10; ++level) list += u"<ul><li>Item";
    for (int level = 0; level < 10; ++level) list += u"</li></ul>";
    Load(u"<html><body bgcolor=\"#ffffcc\">" + list + u"</body></html>");
    std::vector<int> lefts;
    for (int y = 0; y < kScreenH && lefts.size() < 10;) {
        int bottom = y;
        while (bottom < kScreenH && InkBox(RECT{0, bottom, kScreenW, bottom + 1}, kPageBack).right != 0) ++bottom;
        if (bottom > y) {
            lefts.push_back(InkBox(RECT{0, y, kScreenW, bottom}, kPageBack).left);
            y = bottom;
        } else {
            ++y;
        }
    }
    ASSERT_EQ(lefts.size(), 10u);
    for (size_t i = 1; i < lefts.size(); ++i) {
        EXPECT_GT(lefts[i], lefts[i - 1]) << "level " << i;
        EXPECT_LE(lefts[i] - lefts[i - 1], 12) << "level " << i;
    }
    EXPECT_LT(lefts.back(), kScreenW / 2);
}

// ---------------------------------------------------------------------------------------------
// Links

TEST_F(HtmlViewTest, EnterAndTapSendTheLinksTarget) {
    MakeView();
    Load(GuidePage(u"t", u"<p>Try <a href=\"foodid://12\">Kofta</a> or <a href=\"#D&#233;serts\">sweets</a>.</p>"));
    EXPECT_EQ(FocusLine(), "none");
    Key(VK_RETURN);  // no link has the focus yet
    EXPECT_TRUE(hotspots.empty());

    Key(VK_DOWN);
    EXPECT_EQ(FocusLine(), "\"foodid://12\"");
    Key(VK_RETURN);
    Key(VK_DOWN);
    EXPECT_EQ(FocusLine(), "\"#D\xC3\xA9serts\"");
    Key(VK_RETURN);
    EXPECT_EQ(hotspots, (std::vector<std::u16string>{u"foodid://12", u"#D\u00e9serts"}));

    // A tap on the drawn link (found by its colour) sends it; a tap beside it does not.
    hotspots.clear();
    const RECT blue = ColourBox(kTextBand, kLinkBlue);
    ASSERT_GT(blue.right, 0);
    Tap(blue.left + 3, blue.bottom - 3);
    Tap(blue.left + 3, blue.bottom + 30);
    EXPECT_EQ(hotspots, (std::vector<std::u16string>{u"foodid://12"}));
    EXPECT_EQ(FocusLine(), "\"foodid://12\"");
}

TEST_F(HtmlViewTest, TheFocusedLinkHasAFocusRectangle) {
    MakeView();
    Load(GuidePage(u"t", u"<p>Try <a href=\"foodid://12\">Kofta</a>.</p>"));
    const RECT band{0, 0, kScreenW, 40};
    const RECT before = InkBox(band, kPageBack);
    Key(VK_DOWN);
    const RECT after = InkBox(band, kPageBack);
    // The dotted frame lies around the link, outside the text's ink.
    EXPECT_TRUE(after.top < before.top || after.bottom > before.bottom || after.right > before.right);
    SetFocus(main);
    Pump();
    const RECT unfocused = InkBox(band, kPageBack);
    EXPECT_TRUE(EqualRect(&before, &unfocused));
}

TEST_F(HtmlViewTest, TheDialogManagerHandsItEnterAndArrows) {
    MakeView();
    MSG enter{view, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG escape{view, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_EQ(SendMessage(view, WM_GETDLGCODE, 0, (LPARAM)&enter) & (DLGC_WANTARROWS | DLGC_WANTMESSAGE),
              DLGC_WANTARROWS | DLGC_WANTMESSAGE);
    EXPECT_EQ(SendMessage(view, WM_GETDLGCODE, 0, (LPARAM)&escape) & DLGC_WANTMESSAGE, 0);
    EXPECT_EQ(SendMessage(view, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, DLGC_WANTARROWS);
}

TEST_F(HtmlViewTest, ThePageMayBeReplacedFromInsideTheNotification) {
    MakeView();
    Load(GuidePage(u"First", u"<p><a href=\"next\">Next page</a></p>" + Filler(20)));
    onHotspot = [&](const std::u16string&) {
        Load(GuidePage(u"Second", u"<p><a href=\"back\">Back</a> and <a href=\"more\">more</a></p>"));
    };
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(hotspots, (std::vector<std::u16string>{u"next"}));
    EXPECT_NE(Dump().find("  page \"Second\""), std::string::npos) << Dump();
    EXPECT_EQ(FocusLine(), "none");
    // By tap too: the release on the replaced page's link does not follow it again.
    onHotspot = [&](const std::u16string&) { Load(GuidePage(u"Third", u"<p><a href=\"z\">Z</a></p>")); };
    const RECT blue = ColourBox(kTextBand, kLinkBlue);
    Tap(blue.left + 2, blue.bottom - 2);
    EXPECT_EQ(hotspots, (std::vector<std::u16string>{u"next", u"back"}));
    EXPECT_NE(Dump().find("  page \"Third\""), std::string::npos);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_EQ(hotspots.back(), u"z");
}

TEST_F(HtmlViewTest, AModalDialogMayRunFromInsideTheNotification) {
    MakeView();
    Load(GuidePage(u"t", u"<p><a href=\"foodid://0\">Missing dish</a></p>" + Filler(10)));
    bool answered = false;
    onHotspot = [&](const std::u16string& target) {
        Script([&] {
            // The view paints beneath the box while it waits.
            EXPECT_EQ(Pixel(1, 1), kPageBack);
            DeviceKeyDown(VK_RETURN, 0);
            DeviceKeyUp(VK_RETURN);
            answered = true;
        });
        MessageBox(main, target.c_str(), u"Can't find this food link.", MB_OK);
        SetFocus(view);
    };
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_TRUE(answered);
    EXPECT_EQ(hotspots, (std::vector<std::u16string>{u"foodid://0"}));
    // The control goes on as before.
    EXPECT_EQ(FocusLine(), "\"foodid://0\"");
    Key(VK_NEXT);
    EXPECT_GT(ScrollPos(), 0);
}

TEST_F(HtmlViewTest, TheControlMayBeDestroyedFromInsideTheNotification) {
    MakeView();
    Load(GuidePage(u"t", u"<p><a href=\"close\">Close</a></p>"));
    onHotspot = [&](const std::u16string&) { DestroyWindow(view); };
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(hotspots.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Anchors

TEST_F(HtmlViewTest, AnchorsMatchTheExactName) {
    MakeView();
    const std::u16string page = GuidePage(
        u"t", u"<h1><a name=\"top\">Title</a></h1>" + Filler(8) + u"<h2><a name=\"Cafe\">Cafe</a></h2>" + Filler(8) +
                  u"<h2><a name=\"Caf\u00e9\">Caf\u00e9</a></h2>" + Filler(8) +
                  u"<h2><a name=\"Say &quot;hi&quot; &amp; go\">Say</a></h2>" + Filler(30));
    Load(page);
    EXPECT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"Cafe"));
    const int plain = ScrollPos();
    EXPECT_GT(plain, 0);
    EXPECT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"Caf\xC3\xA9"));
    const int accented = ScrollPos();
    EXPECT_GT(accented, plain);
    EXPECT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"Say \"hi\" & go"));
    const int quoted = ScrollPos();
    EXPECT_GT(quoted, accented);
    EXPECT_TRUE(SendMessage(view, DTM_ANCHORW, 0, (LPARAM)u"Caf\u00e9"));
    EXPECT_EQ(ScrollPos(), accented);

    // The heading lies at the top of the window after the jump.
    Pump();
    const RECT ink = InkBox(RECT{0, 0, kScreenW, 30}, kPageBack);
    EXPECT_LT(ink.top, 8);

    // Unknown names, a different case, a bad byte, nothing at all: nothing moves.
    for (const char* name : {"Missing", "cafe", "Caf\xE9", "", "Say"}) {
        EXPECT_FALSE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)name)) << name;
        EXPECT_EQ(ScrollPos(), accented) << name;
    }
    EXPECT_FALSE(SendMessage(view, DTM_ANCHOR, 0, 0));
    EXPECT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"top"));
    EXPECT_LT(ScrollPos(), 10);  // the title's anchor, below the page's margin
}

// Where an anchor lands, for the ways pages write anchors. Each page holds the anchor "x" and, at
// the text that must come to the top of the view, the reference anchor "here" written the way
// the guide writes its own (inside the text); both must scroll the page alike.
TEST_F(HtmlViewTest, EveryKindOfAnchorBringsWhereItStandsToTheTop) {
    struct Case {
        const char* name;
        std::u16string body;
        const char* topLine;  // what the line at the top of the view then holds
    };
    const std::u16string longText =
        u"Grilled fish with lime and a spoon of the red pepper paste, eaten at noon by the river.";
    const Case cases[] = {
        {"inside its heading, as the guide writes them", u"<h2 id=\"here\"><a name=\"x\">Festivals</a></h2>",
         "Festivals"},
        {"empty named anchor before a heading",
         u"<a name=\"x\"></a>\n<h3><a name=\"here\">Cakes to try</a></h3>", "Cakes to try"},
        {"empty span before a heading", u"<span id=\"x\"></span>\n<h3><a name=\"here\">Cakes to try</a></h3>",
         "Cakes to try"},
        {"empty span before a heading, inside a div",
         u"<div><p>" + longText + u"</p>\n<span id=\"x\"></span>\n<h3><a name=\"here\">Festivals</a></h3></div>",
         "Festivals"},
        {"block with an id holding a block, then inline text",
         u"<div id=\"x\"><h1><a name=\"here\">Coffee and cake</a></h1><span>Cakes, then coffee.</span></div>",
         "Coffee and cake"},
        {"inline element with an id holding a block, then inline text",
         u"<span id=\"x\"><h2><a name=\"here\">Beer halls</a></h2><b>Roast meat.</b></span>", "Beer halls"},
        {"empty span inside a paragraph",
         u"<p>" + longText + u" <span id=\"x\"></span><a name=\"here\">Next</a> words</p>", "Next words"},
        {"empty anchor at the end of a paragraph",
         u"<p>" + longText + u" <a name=\"here\">Last</a> words<a name=\"x\"></a></p><p>" + longText + u"</p>",
         "Last words"},
        {"table row with an id",
         u"<table><tr><td>Row one</td></tr><tr id=\"x\"><td id=\"here\">Row two</td></tr></table>", "Row two"},
    };
    MakeView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(GuidePage(u"t", Filler(6) + c.body + Filler(30)));
        ASSERT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"here"));
        const int here = ScrollPos();
        ASSERT_GT(here, 0);
        EXPECT_NE(TopLine().find(c.topLine), std::string::npos) << TopLine();
        SendMessage(view, WM_VSCROLL, SB_TOP, 0);
        ASSERT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"x"));
        EXPECT_EQ(ScrollPos(), here);
    }
}

// ---------------------------------------------------------------------------------------------
// Keys and scrolling

int ScrollMax(HWND hwnd) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_VERT, &si);
    return si.nMax - (int)si.nPage + 1;
}

TEST_F(HtmlViewTest, UpAndDownMoveThroughTheLinksThatShowAndElseScrollByALine) {
    MakeView();
    Load(GuidePage(u"Keys", u"<p><a href=\"l0\">First</a></p>" + Filler(2) + u"<p><a href=\"l1\">Second</a></p>" +
                               Filler(14) + u"<p><a href=\"l2\">Third</a></p>" + Filler(14)));
    RECT client;
    GetClientRect(view, &client);
    EXPECT_LT(client.right, kScreenW);  // the scroll bar shows
    ASSERT_GT(ScrollMax(view), client.bottom);

    Key(VK_DOWN);
    EXPECT_EQ(FocusLine(), "\"l0\"");
    Key(VK_DOWN);
    EXPECT_EQ(FocusLine(), "\"l1\"");
    EXPECT_EQ(ScrollPos(), 0);
    // No further link shows: each press moves the page by the same line.
    Key(VK_DOWN);
    const int line = ScrollPos();
    EXPECT_GT(line, 8);
    EXPECT_LT(line, 30);
    Key(VK_DOWN);
    EXPECT_EQ(ScrollPos(), 2 * line);
    EXPECT_EQ(FocusLine(), "\"l1\"");
    // On until the third link comes into view and takes the focus; the second, scrolled away,
    // lost it on the way.
    bool lostSecond = false;
    for (int guard = 0; guard < 100 && FocusLine() != "\"l2\""; ++guard) {
        const int before = ScrollPos();
        Key(VK_DOWN);
        if (FocusLine() == "none") lostSecond = true;
        if (FocusLine() != "\"l2\"") {
            EXPECT_EQ(ScrollPos(), before + line);
        }
    }
    EXPECT_EQ(FocusLine(), "\"l2\"");
    EXPECT_TRUE(lostSecond);
    // Down keeps the focus on it while the page moves on; Up: the second link is far above, so
    // the page moves back a line and the focus stays.
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(FocusLine(), "\"l2\"");
    const int at = ScrollPos();
    Key(VK_UP);
    EXPECT_EQ(ScrollPos(), at - line);
    EXPECT_EQ(FocusLine(), "\"l2\"");

    // Page keys move by the window's height, within the range; the dump follows.
    SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"top");
    const int start = ScrollPos();
    Key(VK_NEXT);
    EXPECT_EQ(ScrollPos(), start + client.bottom);
    EXPECT_EQ(FocusLine(), "none");
    Key(VK_PRIOR);
    EXPECT_EQ(ScrollPos(), start);
    for (int i = 0; i < 40; ++i) Key(VK_NEXT);
    EXPECT_EQ(ScrollPos(), ScrollMax(view));
    EXPECT_NE(Dump().find("  scroll " + std::to_string(ScrollMax(view)) + " of " + std::to_string(ScrollMax(view)) +
                          " (page height " + std::to_string(ScrollMax(view) + client.bottom) + ")\n"),
              std::string::npos)
        << Dump();
    // At the very end Down finds the last links and then stays.
    for (int i = 0; i < 5; ++i) Key(VK_DOWN);
    EXPECT_EQ(ScrollPos(), ScrollMax(view));
    EXPECT_EQ(FocusLine(), "\"#top\"");
}

TEST_F(HtmlViewTest, TheScrollBarScrollsThePage) {
    MakeView();
    Load(GuidePage(u"t", Filler(30)));
    SendMessage(view, WM_VSCROLL, SB_PAGEDOWN, 0);
    const int page = ScrollPos();
    EXPECT_GT(page, 200);
    SendMessage(view, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 50), 0);
    EXPECT_EQ(ScrollPos(), 50);
    SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(ScrollPos(), ScrollMax(view));
    SendMessage(view, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(ScrollPos(), 0);
}

// ---------------------------------------------------------------------------------------------
// A turn of the screen

// The screen turns and the control is sized to its parent's new client area, as the HTML dialog
// sizes it.
void Turn(HWND main, HWND view) {
    ASSERT_TRUE(CoreRotateScreen());
    RECT client;
    GetClientRect(main, &client);
    MoveWindow(view, 0, 0, client.right, client.bottom, TRUE);
}

// The words of a quoted dump value.
std::vector<std::string> Words(const std::string& quoted) {
    std::vector<std::string> words;
    std::istringstream in(quoted.size() < 2 ? "" : quoted.substr(1, quoted.size() - 2));
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

TEST_F(HtmlViewTest, ATurnOfTheScreenKeepsTheLineAtTheTopOfTheView) {
    MakeView();
    // Numbered words, so that every line is told apart however the text wraps.
    std::u16string numbered;
    for (int i = 1; i <= 300; ++i) numbered += u"w" + PlatformUtf8ToUtf16(std::to_string(i)) + u" ";
    Load(GuidePage(u"t", u"<h1><a name=\"top\">Pelvira</a></h1><p>" + numbered + u"</p>" +
                             u"<h3><a name=\"Cakes to try\">Cakes to try</a></h3>" + Filler(6) +
                             u"<h3><a name=\"Festivals\">Festivals</a></h3>" + Filler(30)));
    EXPECT_EQ(TopLine(), "\"Pelvira\"");

    // At a heading: the heading is at the top after each turn, and exactly there: a jump to it
    // moves nothing.
    ASSERT_TRUE(SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"Cakes to try"));
    EXPECT_EQ(TopLine(), "\"Cakes to try\"");
    const int portrait = ScrollPos();
    Turn(main, view);
    RECT client;
    GetClientRect(view, &client);
    ASSERT_GT(client.right, kScreenW);
    EXPECT_EQ(TopLine(), "\"Cakes to try\"") << Dump();
    const int landscape = ScrollPos();
    EXPECT_LT(landscape, portrait);  // the numbered paragraph above wraps into fewer lines
    SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"Cakes to try");
    EXPECT_EQ(ScrollPos(), landscape);
    Turn(main, view);
    EXPECT_EQ(TopLine(), "\"Cakes to try\"") << Dump();
    EXPECT_EQ(ScrollPos(), portrait);

    // Inside the paragraph, a few lines down: the line that holds the first word of the top line
    // is at the top after the turn, and its offset from the view's top is kept.
    SendMessage(view, DTM_ANCHOR, 0, (LPARAM)"top");
    for (int i = 0; i < 6; ++i) Key(VK_DOWN);
    const std::vector<std::string> before = Words(TopLine());
    ASSERT_GT(before.size(), 3u);
    ASSERT_EQ(before[0][0], 'w');
    Turn(main, view);
    const std::vector<std::string> after = Words(TopLine());
    EXPECT_NE(std::find(after.begin(), after.end(), before[0]), after.end()) << before[0] << " / " << Dump();
    EXPECT_GT(after.size(), before.size());  // a wider line holds more words
}

// A link that the turn takes out of view loses the focus, as when the page scrolls it away:
// Enter then opens nothing the reader cannot see. One still in view keeps it.
TEST_F(HtmlViewTest, ATurnTakesTheFocusFromALinkItMovesOutOfView) {
    MakeView();
    Load(GuidePage(u"t", u"<h1><a name=\"top\">Pelvira</a></h1><p><a href=\"near\">Near</a></p>" + Filler(6) +
                             u"<p><a href=\"far\">Far</a></p>" + Filler(30)));
    Key(VK_DOWN);
    ASSERT_EQ(FocusLine(), "\"near\"");
    Turn(main, view);
    EXPECT_EQ(FocusLine(), "\"near\"") << Dump();
    Turn(main, view);

    // Down until the far link, low in the portrait view, takes the focus.
    for (int guard = 0; guard < 40 && FocusLine() != "\"far\""; ++guard) Key(VK_DOWN);
    ASSERT_EQ(FocusLine(), "\"far\"");
    ASSERT_EQ(ScrollPos(), 0);
    Turn(main, view);  // the landscape view is shorter, and its top line stays
    EXPECT_EQ(TopLine(), "\"Pelvira\"");
    EXPECT_EQ(FocusLine(), "none") << Dump();
    hotspots.clear();
    Key(VK_RETURN);
    EXPECT_TRUE(hotspots.empty());
}

// A view at its last page is at its last page after a new size, whether the text wraps into more
// lines or fewer, or only the height changes; a turn and a turn back end where they began.
TEST_F(HtmlViewTest, AViewAtItsLastPageIsAtItsLastPageAfterANewSize) {
    struct Case {
        const char* name;
        std::function<void(HWND main, HWND view)> resize, back;
    };
    const auto size = [](int w, int h) { return [w, h](HWND, HWND view) { MoveWindow(view, 0, 0, w, h, TRUE); }; };
    const Case cases[] = {
        {"a turn: wider and shorter", Turn, Turn},
        {"narrower: more lines", size(150, kScreenH), size(kScreenW, kScreenH)},
        {"shorter, then taller", size(kScreenW, 200), size(kScreenW, kScreenH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeView();
        Load(GuidePage(u"t", u"<h1>Pelvira</h1>" + Filler(30) + u"<p>The last line.</p>"));
        SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
        const int end = ScrollPos();
        ASSERT_GT(end, 0);
        ASSERT_EQ(end, ScrollMax(view));
        c.resize(main, view);
        EXPECT_EQ(ScrollPos(), ScrollMax(view)) << Dump();
        EXPECT_EQ(TopLine().find("The last line"), std::string::npos);  // the view shows more than a line
        c.back(main, view);
        EXPECT_EQ(ScrollPos(), end) << Dump();
        DestroyWindow(view);
    }
}

// Anywhere else, a new size keeps the line at the top: a view a line short of its end is not
// taken to it.
TEST_F(HtmlViewTest, AViewShortOfItsLastPageKeepsItsTopLineAfterANewSize) {
    MakeView();
    Load(GuidePage(u"t", u"<h1>Pelvira</h1>" + Filler(30) + u"<p>The last line.</p>"));
    SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessage(view, WM_VSCROLL, SB_LINEUP, 0);
    const int above = ScrollPos();
    const std::string top = TopLine();
    ASSERT_LT(above, ScrollMax(view));
    MoveWindow(view, 0, 0, kScreenW, 200, TRUE);  // the last page begins further down
    EXPECT_EQ(ScrollPos(), above);
    EXPECT_EQ(TopLine(), top);
    MoveWindow(view, 0, 0, kScreenW, kScreenH, TRUE);
    EXPECT_EQ(ScrollPos(), above);
    EXPECT_EQ(TopLine(), top);
}

// ---------------------------------------------------------------------------------------------
// Whatever the page's text holds

struct MarkupCase {
    const char* name;
    std::u16string body;
};
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.name; }

class HtmlViewMarkupTest : public HtmlViewTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(HtmlViewMarkupTest, ShowsWithoutFault) {
    MakeView();
    Load(GuidePage(u"t", GetParam().body + u"<p><a href=\"after\">after</a></p>"));
    EXPECT_NE(Dump().find("  page \"t\""), std::string::npos);
    // Still a page: it scrolls, its last links take the focus and send their targets.
    for (int i = 0; i < 3; ++i) Key(VK_NEXT);
    SendMessage(view, WM_VSCROLL, SB_BOTTOM, 0);
    Pump();
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_FALSE(hotspots.empty());
}

std::u16string Nested(int levels) {
    std::u16string out;
    for (int i = 0; i < levels; ++i) out += u"<ul><li>level";
    for (int i = 0; i < levels; ++i) out += u"</li></ul>";
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, HtmlViewMarkupTest,
    ::testing::Values(MarkupCase{"unclosed", u"<p>open <b>bold <i>italic <ul><li>item<li>item <a href=\"x\">link"},
                      MarkupCase{"stray_ends", u"</div></span><p>text</p></li></ul></ul></body></html><p>more"},
                      MarkupCase{"stray_lt_amp", u"<p>1 < 2 && 3 > 2 & so on <</p><p>&amp &bogus; &#xZZ; &#99999999;</p>"},
                      MarkupCase{"script_style_img",
                                 u"<script>document.write('x')</script><style>p { color: red }</style>"
                                 u"<link rel=\"stylesheet\" href=\"a.css\"><img src=\"http://host.invalid/a.png\">"
                                 u"<table><tr><td>cell<td>cell</table><font color=red>red</font>"},
                      MarkupCase{"nested_300", Nested(300)},
                      // The engine's sizes and positions then run to the ends of int.
                      MarkupCase{"font_of_a_billion_pixels",
                                 u"<ul><li style=\"font-size:1000000000000px\"><a href=\"x\">a</a>"
                                 u"<ul><li><a href=\"y\">b</a></ul></ul>"
                                 u"<p style=\"font-size:1000000000000px; border: 3px solid red\">"
                                 u"<a href=\"z\">big</a></p><p style=\"font-size:100000000pt\">points</p>"},
                      MarkupCase{"word_1mb", u"<p>" + std::u16string(1 << 20, u'w') + u"</p>"}),
    [](const ::testing::TestParamInfo<MarkupCase>& info) { return std::string(info.param.name); });

TEST_F(HtmlViewTest, ALongWordIsClippedAndDoesNotWidenThePage) {
    MakeView();
    Load(GuidePage(u"t", u"<p>" + std::u16string(5000, u'm') + u"</p><p align=\"right\">Right</p>"));
    RECT client;
    GetClientRect(view, &client);
    // The right-aligned paragraph ends at the window's right edge, not the word's.
    const RECT right = InkBox(RECT{client.right / 2, 15, client.right, 60}, kPageBack);
    EXPECT_GT(right.right, client.right - 12);
    EXPECT_GT(right.left, client.right / 2);
}

}  // namespace
