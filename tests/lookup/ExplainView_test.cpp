// The explanation views in a host window: rate icons, the parts that take room only when
// present, the picture with its credit, scrolling, and the picture decoded once per record.
#include <string>
#include <vector>

#include "ExplainListWnd.h"
#include "GuideDB.h"
#include "LookupTestSupport.h"

namespace {

class ExplainViewTest : public LookupTest {
protected:
    // Makes the view's window at (x, y, w, h) of the host.
    void Make(ExplainListWnd_C& view, int w = 240, int h = 200) {
        ASSERT_TRUE(view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, RECT{0, 0, w, h},
                                &host, AFX_IDW_PANE_FIRST));
    }
    // What a page does to show a record.
    void Show(ExplainListWnd_C& view, DbRecord* record) {
        view.m_pRecord = record;
        view.ShowFromTop();
        Pump();
    }
    static int Content(const ExplainListWnd_C& view) { return view.ContentHeight(); }
    static TEXTMETRIC Metrics(CWnd& view) {
        CClientDC dc(&view);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        return tm;
    }
    static int RangeMax(CWnd& view) {
        int lo = 0, hi = 0;
        view.GetScrollRange(SB_VERT, &lo, &hi);
        return hi;
    }
    // The window's client area as the screen shows it, row by row.
    static std::vector<uint32_t> Pixels(CWnd& view) {
        CRect client;
        view.GetClientRect(&client);
        POINT origin{0, 0};
        view.ClientToScreen(&origin);
        std::vector<uint32_t> out;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) out.push_back(Pixel(origin.x + x, origin.y + y));
        return out;
    }
};

TEST_F(ExplainViewTest, RateDrawsUpToThreeThumbsAndTakesRoomUnlessZero) {
    struct Case {
        uint32_t food;
        int thumbs;
        int room;
    };
    const Case cases[] = {{FOOD_PLAIN, 0, 0}, {FOOD_RATE1, 1, 16}, {FOOD_RATE2, 2, 16},
                          {FOOD_RATE3, 3, 16}, {FOOD_RATE5, 3, 16}, {FOOD_RATE9, 0, 16}};
    const BOOL modes[] = {FALSE, TRUE};
    for (BOOL inDialog : modes) {
        SCOPED_TRACE(inDialog ? "dialog" : "inline");
        EngExplainListWnd_C view(&data, inDialog);
        Make(view);
        TEXTMETRIC tm = Metrics(view);
        Show(view, Food(FOOD_PLAIN));
        const int headword = Content(view) - 2 * tm.tmHeight;
        EXPECT_EQ(headword > 0, inDialog != FALSE) << "a headword in a dialog only";
        // Inline the thumbs start at the margin; in a dialog below the headword and indented by
        // two more average characters. They stand 19 pixels apart.
        const int left = (inDialog ? 3 : 1) * tm.tmAveCharWidth;
        for (const Case& c : cases) {
            Show(view, Food(c.food));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(Pixel(left + i * 19 + 6, headword + 8) == kThumbHand, i < c.thumbs)
                    << "food " << c.food << " thumb " << i;
            // The blank line above the picture and the bottom margin besides.
            EXPECT_EQ(Content(view), headword + c.room + 2 * tm.tmHeight) << "food " << c.food;
        }
    }
}

TEST_F(ExplainViewTest, RegionIsShownInParenthesesInBrown) {
    EngExplainListWnd_C view(&data, FALSE);
    Make(view);
    Show(view, Food(FOOD_REGION_ONLY));
    const int A = Metrics(view).tmAveCharWidth;
    // The view holds nothing but the region's line at the margin, in the 11 pt bold text font.
    EXPECT_EQ(DiffersFrom(view, [A](CDC& dc) {
                  LOGFONT lf{};
                  lf.lfHeight = 110;
                  lf.lfWeight = 700;
                  const char16_t face[] = u"Times New Roman";
                  for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
                  CFont font;
                  font.CreatePointFontIndirect(&lf);
                  CFont* old = dc.SelectObject(&font);
                  dc.SetTextColor(0x00003399);
                  CRect r(A, 0, 240, 200);
                  dc.DrawText(u"(Orvela)", -1, &r, DT_WORDBREAK | DT_NOPREFIX);
                  dc.SelectObject(old);
              }),
              0);
}

TEST_F(ExplainViewTest, EachTextPartTakesRoomOnlyWhenPresent) {
    EngExplainListWnd_C inlineView(&data, FALSE);
    Make(inlineView);
    EngExplainListWnd_C dialogView(&data, TRUE);
    Make(dialogView);
    TEXTMETRIC tm = Metrics(inlineView);

    Show(dialogView, Food(FOOD_PLAIN));
    const int headword = Content(dialogView) - 2 * tm.tmHeight;
    EXPECT_GT(headword, 0) << "the dialog shows the name as a headword";
    Show(inlineView, Food(FOOD_PLAIN));
    EXPECT_EQ(Content(inlineView), 2 * tm.tmHeight) << "inline there is no headword";

    const uint32_t parts[] = {FOOD_EXPLAIN_ONLY, FOOD_REGION_ONLY, FOOD_WORD_ONLY};
    for (uint32_t id : parts) {
        Show(inlineView, Food(id));
        Show(dialogView, Food(id));
        int part = Content(inlineView) - 2 * tm.tmHeight;
        EXPECT_GT(part, 0) << "food " << id;
        EXPECT_EQ(Content(dialogView), headword + part + 2 * tm.tmHeight) << "food " << id;
    }
}

TEST_F(ExplainViewTest, PictureIsCentredWithItsCreditEndingInsideItsRightEdge) {
    EngExplainListWnd_C view(&data, FALSE);
    Make(view);
    Show(view, Food(FOOD_FULL));
    CRect client;
    view.GetClientRect(&client);
    const int centre = client.Width() / 2;
    // The picture's column: 30 rows of its colour, 40 pixels wide around the centre.
    int top = -1, rows = 0;
    for (int y = 0; y < client.Height(); ++y)
        if (Pixel(centre, y) == 0x2060C0) {
            if (top < 0) top = y;
            ++rows;
        }
    ASSERT_GE(top, 0);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(Pixel(centre - 20, top), 0x2060C0u);
    EXPECT_EQ(Pixel(centre + 19, top), 0x2060C0u);
    EXPECT_NE(Pixel(centre - 21, top), 0x2060C0u);
    EXPECT_NE(Pixel(centre + 20, top), 0x2060C0u);
    // The grey credit below it, right-aligned A pixels inside the picture's right edge.
    TEXTMETRIC tm = Metrics(view);
    int inkRight = -1;
    for (int y = top + 30; y < top + 30 + 2 * tm.tmHeight && y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            if (Pixel(x, y) != 0xFFFFFF) inkRight = std::max(inkRight, x);
    EXPECT_GT(inkRight, centre);
    EXPECT_LT(inkRight, centre + 20 - tm.tmAveCharWidth);
    EXPECT_GT(Content(view), top + 30 + tm.tmHeight);
}

TEST_F(ExplainViewTest, PictureIsDecodedOncePerShownRecord) {
    EngExplainListWnd_C view(&data, TRUE);
    Make(view, 240, 60);
    Show(view, Food(FOOD_FULL));
    for (int i = 0; i < 3; ++i) {
        view.Invalidate(TRUE);
        Pump();
        view.ScrollBy(view.LineStep());
        Pump();
    }
    EXPECT_EQ(TraceCount("shell load picture"), 1);
    // Another record, and back: each showing decodes its own picture once.
    Show(view, Food(FOOD_PLAIN));
    Show(view, Food(FOOD_FULL));
    EXPECT_EQ(TraceCount("shell load picture"), 2);
}

TEST_F(ExplainViewTest, MissingOrBrokenPictureLeavesOnlyTheText) {
    EngExplainListWnd_C view(&data, FALSE);
    Make(view);
    Show(view, Food(FOOD_EXPLAIN_ONLY));
    const int textOnly = Content(view);
    const uint32_t foods[] = {FOOD_MISSING_PIC, FOOD_BAD_PIC};
    for (uint32_t id : foods) {
        Show(view, Food(id));
        view.Invalidate(TRUE);
        Pump();
        EXPECT_EQ(Content(view), textOnly) << "food " << id;
    }
    // The missing file is never opened; the broken one is tried once, and nobody is told.
    EXPECT_EQ(TraceCount("shell load picture"), 1);
    EXPECT_EQ(TraceCount("none"), 1);
    EXPECT_EQ(TraceCount("messagebox"), 0);
}

TEST_F(ExplainViewTest, CreditOfANarrowPictureInANarrowViewStaysMeasured) {
    // Narrower than two margins: the credit's rectangle would end left of its start.
    EngExplainListWnd_C view(&data, FALSE);
    Make(view, 8, 200);
    Show(view, Food(FOOD_NARROW_PIC));
    TEXTMETRIC tm = Metrics(view);
    EXPECT_GT(Content(view), tm.tmHeight + 12 + tm.tmHeight);
}

TEST_F(ExplainViewTest, TallContentScrollsByLineStepBetweenItsEnds) {
    EngExplainListWnd_C view(&data, TRUE);
    Make(view, 240, 100);
    Show(view, Food(FOOD_LONG));
    CRect client;
    view.GetClientRect(&client);
    const int content = Content(view);
    ASSERT_GT(content, client.Height());
    EXPECT_EQ(RangeMax(view), content);
    EXPECT_EQ(view.PageHeight(), client.Height());
    const int maxPos = content - client.Height();
    ASSERT_GT(view.LineStep(), 0);

    view.SetFocus();
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(view.ScrollPos(), view.LineStep());
    for (int i = 0; i < content; ++i) Key(VK_DOWN);
    Pump();
    EXPECT_EQ(view.ScrollPos(), maxPos);
    EXPECT_EQ(view.GetScrollPos(SB_VERT), maxPos);
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    EXPECT_EQ(view.ScrollPos(), maxPos - client.Height());
    view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 7), 0);
    EXPECT_EQ(view.ScrollPos(), 7);
    for (int i = 0; i < 10; ++i) Key(VK_UP);
    Pump();
    EXPECT_EQ(view.ScrollPos(), 0);

    // The window grows until everything fits while scrolled: no range, and the content shows
    // from its top, which no key could bring back otherwise.
    view.ScrollBy(5);
    ASSERT_EQ(view.ScrollPos(), 5);
    view.MoveWindow(0, 0, 240, content + 50, TRUE);
    EXPECT_EQ(RangeMax(view), 0);
    EXPECT_EQ(view.ScrollPos(), 0);
}

// The bar's jumps: to the top, to the bottom and to where the thumb was let go, each held to the
// content's ends; the bar follows, and the window shows what scrolling there by keys shows.
TEST_F(ExplainViewTest, TheBarJumpsToTheTopTheBottomAndWhereTheThumbWasLetGo) {
    EngExplainListWnd_C view(&data, TRUE);
    Make(view, 240, 100);
    Show(view, Food(FOOD_LONG));
    CRect client;
    view.GetClientRect(&client);
    const int last = Content(view) - client.Height();
    ASSERT_GT(last, 60);
    const int step = view.LineStep();
    ASSERT_GT(step, 0);
    // A position reached by keys alone, for the pixels to compare with: a whole number of steps
    // from the top, or the last page.
    auto byKeys = [&](int pos) {
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0), 0);
        for (int i = 0; i < pos / step + (pos == last ? 1 : 0); ++i) Key(VK_DOWN);
        Pump();
        EXPECT_EQ(view.ScrollPos(), pos) << "by keys";
        return Pixels(view);
    };

    struct Case {
        const char* what;
        int from;
        UINT code;
        int thumb;
        int expected;
    };
    const Case cases[] = {
        {"bottom from the top", 0, SB_BOTTOM, 0, last},
        {"bottom at the bottom", last, SB_BOTTOM, 0, last},
        {"top from the bottom", last, SB_TOP, 0, 0},
        {"top from the middle", 2 * step, SB_TOP, 0, 0},
        {"thumb let go further down", 0, SB_THUMBPOSITION, 3 * step, 3 * step},
        {"thumb let go further up", last, SB_THUMBPOSITION, step, step},
        {"thumb let go beyond the last page", 0, SB_THUMBPOSITION, last + 40, last},
    };
    view.SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> expected = byKeys(c.expected);
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.from), 0);
        Pump();
        ASSERT_EQ(view.ScrollPos(), c.from);
        view.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.thumb), 0);
        Pump();
        EXPECT_EQ(view.ScrollPos(), c.expected);
        EXPECT_EQ(view.GetScrollPos(SB_VERT), c.expected);
        const std::vector<uint32_t> shown = Pixels(view);
        ASSERT_EQ(shown.size(), expected.size());
        size_t differing = 0;
        for (size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected[i];
        EXPECT_EQ(differing, 0u);
    }

    // Content that fits has nowhere to go.
    EngExplainListWnd_C fits(&data, TRUE);
    Make(fits);
    Show(fits, Food(FOOD_FULL));
    ASSERT_EQ(RangeMax(fits), 0);
    for (UINT code : {(UINT)SB_BOTTOM, (UINT)SB_THUMBPOSITION, (UINT)SB_TOP}) {
        fits.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 30), 0);
        EXPECT_EQ(fits.ScrollPos(), 0) << code;
    }
}

TEST_F(ExplainViewTest, ContentThatFitsHasNoRangeAndKeysDoNotScroll) {
    EngExplainListWnd_C view(&data, TRUE);
    Make(view);
    Show(view, Food(FOOD_FULL));
    EXPECT_EQ(RangeMax(view), 0);
    EXPECT_EQ(view.PageHeight(), 0);
    view.SetFocus();
    Key(VK_DOWN);
    Key(VK_UP);
    Pump();
    EXPECT_EQ(view.ScrollPos(), 0);
}

// A turn of the screen swaps the window's sides, and a second turn swaps them back: a view at
// its last page is at its last page at each size; one elsewhere keeps its position.
TEST_F(ExplainViewTest, ATurnAndATurnBackKeepTheLastPage) {
    struct Case {
        const char* what;
        int width, height;  // before the turn
        bool atEnd;         // at the last page, else scrolled by 20
    };
    const Case cases[] = {
        {"at the last page, shorter first", 240, 150, true},
        {"at the last page, taller first", 150, 240, true},
        {"elsewhere", 240, 150, false},
    };
    for (BOOL inDialog : {FALSE, TRUE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inDialog ? "dialog, " : "inline, ") + c.what);
            EngExplainListWnd_C view(&data, inDialog);
            Make(view, c.width, c.height);
            Show(view, Food(FOOD_LONG));
            auto last = [&] {
                CRect client;
                view.GetClientRect(&client);
                return Content(view) - client.Height();
            };
            ASSERT_GT(last(), 20);
            view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, c.atEnd ? last() : 20), 0);
            const int before = view.ScrollPos();

            view.MoveWindow(0, 0, c.height, c.width, TRUE);
            Pump();
            ASSERT_GT(last(), 20) << "the content is taller than the turned window";
            EXPECT_EQ(view.ScrollPos(), c.atEnd ? last() : 20) << "turned";
            EXPECT_EQ(view.GetScrollPos(SB_VERT), view.ScrollPos()) << "turned";

            view.MoveWindow(0, 0, c.width, c.height, TRUE);
            Pump();
            EXPECT_EQ(view.ScrollPos(), before) << "turned back";
            EXPECT_EQ(view.GetScrollPos(SB_VERT), before) << "turned back";
            view.DestroyWindow();
        }
    }
}

// A window that grows until the content fits shows it from its top whatever the content showed
// before, and keeps showing it from there when it shrinks again.
TEST_F(ExplainViewTest, ContentThatComesToFitShowsFromItsTop) {
    for (BOOL inDialog : {FALSE, TRUE}) {
        SCOPED_TRACE(inDialog ? "dialog" : "inline");
        EngExplainListWnd_C view(&data, inDialog);
        Make(view, 240, 60);
        Show(view, Food(FOOD_FULL));
        const int content = Content(view);
        ASSERT_GT(content, 60);
        for (int i = 0; i < content; ++i) view.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
        ASSERT_GT(view.ScrollPos(), 0);

        view.MoveWindow(0, 0, 240, content + 20, TRUE);
        Pump();
        EXPECT_EQ(RangeMax(view), 0);
        EXPECT_EQ(view.ScrollPos(), 0);
        const std::vector<uint32_t> grown = Pixels(view);

        view.MoveWindow(0, 0, 240, 60, TRUE);
        Pump();
        EXPECT_EQ(view.ScrollPos(), 0) << "shrunk again";
        view.DestroyWindow();

        // Grown, the view looked as one made at that size.
        EngExplainListWnd_C fresh(&data, inDialog);
        Make(fresh, 240, content + 20);
        Show(fresh, Food(FOOD_FULL));
        const std::vector<uint32_t> unscrolled = Pixels(fresh);
        ASSERT_EQ(unscrolled.size(), grown.size());
        size_t differing = 0;
        for (size_t i = 0; i < grown.size(); ++i) differing += grown[i] != unscrolled[i];
        EXPECT_EQ(differing, 0u);
        fresh.DestroyWindow();
    }
}

TEST_F(ExplainViewTest, EmptiedViewKeepsNoScrollRangeOfTheRecordBefore) {
    EngExplainListWnd_C view(&data, FALSE);
    Make(view, 240, 100);
    Show(view, Food(FOOD_LONG));
    ASSERT_GT(RangeMax(view), 0);
    Show(view, nullptr);
    EXPECT_EQ(RangeMax(view), 0);
    EXPECT_EQ(Content(view), 0);
    EXPECT_NE(Describe(view.m_hWnd).find("record=none"), std::string::npos);
    view.SetFocus();
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(view.ScrollPos(), 0);
}

TEST_F(ExplainViewTest, PhraseViewShowsTheExpressionAboveTheEnglishText) {
    VarloExplainListWnd_C inlineView(&data, FALSE);
    Make(inlineView);
    VarloExplainListWnd_C dialogView(&data, TRUE);
    Make(dialogView);
    TEXTMETRIC tm = Metrics(inlineView);
    const int H = tm.tmHeight;

    Show(inlineView, Phrase(PHRASE_NO_EXPRESS));
    const int english = Content(inlineView) - H / 2;
    Show(inlineView, Phrase(PHRASE_EXPRESS_ONLY));
    const int expression = Content(inlineView) - H - H / 2;
    EXPECT_GT(english, 0);
    EXPECT_GT(expression, english) << "13 pt bold above 11 pt";
    Show(inlineView, Phrase(PHRASE_FULL));
    EXPECT_EQ(Content(inlineView), expression + H + english + H / 2);
    // The expression's ink is at the top inline.
    bool inkAtTop = false;
    for (int x = 0; x < 120 && !inkAtTop; ++x)
        for (int y = 0; y < expression && !inkAtTop; ++y) inkAtTop = Pixel(x, y) != 0xFFFFFF;
    EXPECT_TRUE(inkAtTop);

    // In a dialog: two blank lines above a larger expression.
    Show(dialogView, Phrase(PHRASE_FULL));
    EXPECT_GT(Content(dialogView), 2 * H + expression + H + english + H / 2);
    EXPECT_NE(Describe(dialogView.m_hWnd).find("record=phrase 1"), std::string::npos);
}

TEST_F(ExplainViewTest, EnterLeftAndRightDoNothingInline) {
    EngExplainListWnd_C view(&data, FALSE);
    Make(view);
    Show(view, Food(FOOD_FULL));
    view.SetFocus();
    const UINT keys[] = {VK_RETURN, VK_LEFT, VK_RIGHT};
    for (UINT vk : keys) Key(vk);
    Pump();
    EXPECT_TRUE(::IsWindow(view.m_hWnd));
    EXPECT_EQ(view.m_pRecord, Food(FOOD_FULL));
    EXPECT_EQ(TraceCount("dialog"), 0);
}

// Every food of the sample guide in a preview and in a dialog's view as a 240 x 320 screen has
// them. Content taller than the view gets a bar, which narrows the text, and narrower text may
// wrap onto more lines: the range is the height of the content at the width it is shown at.
class SampleGuideViewTest : public ExplainViewTest {
protected:
    bool UsesSampleGuide() const override { return true; }
};

TEST_F(SampleGuideViewTest, RangeIsTheContentHeightAtTheWidthTheTextIsShownAt) {
    struct Mode {
        BOOL inDialog;
        int height;
        const char* what;
    };
    const Mode modes[] = {{FALSE, 137, "preview"}, {TRUE, 274, "dialog"}};
    const uint32_t foods = GuideDBBase_C::Instance()->RecordCount(TABLE_FOOD);
    ASSERT_GT(foods, 100u);
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.what);
        EngExplainListWnd_C view(&data, m.inDialog);
        Make(view, 240, m.height);
        int barred = 0, wrappedTaller = 0;
        for (uint32_t id = 1; id <= foods; ++id) {
            FoodRecord* food = Food(id);
            if (!food) continue;
            // As a page's search shows it: after an empty view, which has no bar.
            Show(view, nullptr);
            Show(view, food);
            CRect client;
            view.GetClientRect(&client);
            const int content = FoodHeightAt(food, m.inDialog, client.Width());
            ASSERT_GT(content, 0) << "food " << id;
            EXPECT_EQ(Content(view), content) << "food " << id;
            EXPECT_EQ(RangeMax(view), content > client.Height() ? content : 0) << "food " << id;
            if (content > client.Height()) {
                ++barred;
                wrappedTaller += content > FoodHeightAt(food, m.inDialog, 240);
            }
        }
        // The guide holds foods that the bar makes wrap taller: the case is really tried.
        EXPECT_GT(barred, 0);
        EXPECT_GT(wrappedTaller, 0);
    }
}

// A preview shows each food the same way whatever it showed before: as the traveller moves down
// the candidate list, after a food that needed the bar as after an empty view.
TEST_F(SampleGuideViewTest, EachFoodIsLaidOutTheSameWayAfterAnyOther) {
    const uint32_t foods = GuideDBBase_C::Instance()->RecordCount(TABLE_FOOD);
    EngExplainListWnd_C view(&data, FALSE);
    Make(view, 240, 137);
    // The tallest food: it always needs the bar.
    FoodRecord* tallest = nullptr;
    int tallestHeight = 0;
    for (uint32_t id = 1; id <= foods; ++id)
        if (FoodRecord* food = Food(id)) {
            Show(view, food);
            if (Content(view) > tallestHeight) {
                tallestHeight = Content(view);
                tallest = food;
            }
        }
    ASSERT_NE(tallest, nullptr);
    for (uint32_t id = 1; id <= foods; ++id) {
        FoodRecord* food = Food(id);
        if (!food) continue;
        Show(view, nullptr);
        Show(view, food);
        const int afterNone = Content(view), rangeAfterNone = RangeMax(view);
        Show(view, tallest);
        ASSERT_GT(RangeMax(view), 0);
        Show(view, food);
        EXPECT_EQ(Content(view), afterNone) << "food " << id;
        EXPECT_EQ(RangeMax(view), rangeAfterNone) << "food " << id;
    }
}

}  // namespace
