// The pop-up strip under the selection: its rating icons, where it puts its lines, its measure at
// the size it is shown at, its scroll range, and the same layout whatever it showed before.
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "AreaMapSupport.h"

namespace {

TEST_F(AreaMapTest, RatingIconsByRating) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const std::map<int, int> widths = {{0, 0}, {1, 16}, {2, 35}, {3, 54}, {4, 54}, {5, 54}, {6, 0}, {-1, 0}};
    for (const auto& [rating, width] : widths) EXPECT_EQ(width, Strip()->DrawRatingIcons(&dc, rating, 0, 0));
}

TEST_F(AreaMapTest, StripShowsRatingIconsBesideRatedNamesOnly) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 60);  // Mill, unrated: the strip at the bottom
    ASSERT_EQ(u"Mill", std::u16string(GetName(map->m_pSelected)));
    const RECT bottom{0, 259, 240, 320}, top{0, 0, 240, 64};
    EXPECT_GT(CountPixels(bottom, kSelectedLabelArgb), 1000);  // the pale yellow ground
    EXPECT_EQ(0, CountPixels(bottom, kThumbArgb));

    Tap(80, 250);  // Gate, rated 3, low on the screen: the strip at the top
    ASSERT_EQ(u"Gate", std::u16string(GetName(map->m_pSelected)));
    EXPECT_GT(CountPixels(top, kThumbArgb), 0);
}

TEST_F(AreaMapTest, StripShowsTheSelectionMeasuredAtTheSizeItIsShownAt) {
    // Each case ends with the strip shown. It must have painted the selected restaurant, and its
    // bar must span the content that paint laid out: none when the content fits.
    struct Case {
        const char* what;
        std::function<void()> steps;
    };
    const Case cases[] = {
        // The strip's first content is measured before the strip has a size.
        {"the first strip, short", [&] { Tap(80, 250); }},  // Gate, at the top
        {"the first strip, long", [&] { Tap(160, 250); }},  // Lantern & Pot
        {"after zooming to the area", [&] {
             map->ZoomToArea();
             Tap(120, 110);
         }},
        // Mill to Pier: the same bar, so only the strip's own repaint shows the new one.
        {"moved by an arrow key", [&] {
             Tap(80, 60);
             Key(VK_RIGHT);
         }},
        {"moved by an arrow key, long to short", [&] {
             Tap(160, 250);
             Key(VK_LEFT);
         }},
        // The screen turns: the strip's width changes under a long entry.
        {"a turn of the screen", [&] {
             Tap(160, 250);
             CorePaintAll();
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 320, 240);
         }},
        {"a turn of the screen and back", [&] {
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 320, 240);
             Tap(200, 210);  // Lantern & Pot, at the top
             CorePaintAll();
             ASSERT_TRUE(CoreRotateScreen());
             map->MoveWindow(0, 0, 240, 320);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh map: the strip has never been shown.
        map.reset();
        map = std::make_unique<TestMap>(s_data);
        ASSERT_TRUE(map->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 240, 320), &parent,
                                IDC_AREA_MAP));
        map->SetFocus();
        Pump();
        ASSERT_TRUE(LoadGrid(u"Spread"));
        c.steps();
        Pump();
        CorePaintAll();
        ASSERT_TRUE(map->m_bPopupShown);
        ASSERT_NE(nullptr, map->m_pSelected);
        CRect client;
        Strip()->GetClientRect(&client);
        const int content = Strip()->ContentHeight();
        const std::string bar = content > client.Height() ? "bar=0.." + std::to_string(content) : "bar=none";
        const std::string dump = map->Dump();
        EXPECT_NE(std::string::npos,
                  dump.find(" restaurant=" + std::to_string(map->m_pSelected->id) + " " + bar + "\n"))
            << dump;
        EXPECT_EQ(0, Strip()->ScrollPos());
        if (CoreGetScreen()->width != 240) {
            ASSERT_TRUE(CoreRotateScreen());
        }
    }
}

// Where the strip puts its lines: the name at the client's left plus the average character width
// A, in its own font; the rating icons one pixel below its top, A right of its single-line width;
// each labelled line a further A in, the first N + N/4 below the name's top (N the name's
// height), its value A/2 right of the label, and the next line below the value.
TEST_F(AreaMapTest, StripPutsItsLinesWhereTheirRulesSay) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 250);  // Gate: rated 3, a cuisine and an address, each on one line
    RestaurantRecord* gate = map->m_pSelected;
    ASSERT_EQ(u"Gate", std::u16string(GetName(gate)));
    CorePaintAll();

    CClientDC dc(Strip());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const int A = tm.tmAveCharWidth;
    auto font = [&](CFont& f, int tenths, int weight) {
        LOGFONT lf{};
        lf.lfHeight = tenths;
        lf.lfWeight = weight;
        const char16_t face[] = u"Times New Roman";
        std::copy(std::begin(face), std::end(face), lf.lfFaceName);
        ASSERT_TRUE(f.CreatePointFontIndirect(&lf, &dc));
    };
    CFont nameFont, labelFont, valueFont;
    font(nameFont, 100, FW_BOLD);
    font(labelFont, 70, FW_BOLD);
    font(valueFont, 70, FW_NORMAL);
    auto extent = [&](CFont& f, const char16_t* text) {
        CFont* old = dc.SelectObject(&f);
        const CSize size = dc.GetTextExtent(CString(text));
        dc.SelectObject(old);
        return size;
    };
    CString cuisine, address;
    cuisine.LoadString(IDS_LABEL_CUISINE);
    address.LoadString(IDS_LABEL_ADDRESS);
    const int N = extent(nameFont, GetName(gate)).cy;
    const int valueHeight = extent(valueFont, gate->GetCuisine()).cy;
    const int line1 = N + N / 4, line2 = line1 + valueHeight;

    POINT origin{0, 0};
    Strip()->ClientToScreen(&origin);
    struct Part {
        const char* what;
        CFont* font;  // null: the rating icon
        const char16_t* text;
        uint32_t argb;
        int x, y;  // where the part is drawn, in the strip's client
    };
    const Part parts[] = {
        {"name", &nameFont, GetName(gate), 0xFF800000, A, 0},
        {"rating", nullptr, nullptr, 0xFF5C3B16, A + extent(nameFont, GetName(gate)).cx + A, 1},
        {"cuisine label", &labelFont, cuisine, 0xFF000000, 2 * A, line1},
        {"cuisine", &valueFont, gate->GetCuisine(), 0xFF000000, 2 * A + extent(labelFont, cuisine).cx + A / 2, line1},
        {"address label", &labelFont, address, 0xFF000000, 2 * A, line2},
        {"address", &valueFont, gate->GetAddress(), 0xFF000000, 2 * A + extent(labelFont, address).cx + A / 2,
         line2},
    };
    for (const Part& p : parts) {
        SCOPED_TRACE(p.what);
        // The part's own ink, drawn alone at (0, 0) on the strip's ground: where it begins. The
        // rating icon's outline begins at its top-left corner.
        POINT ink{0, 0};
        SIZE size{16, 16};
        if (p.font) {
            size = extent(*p.font, p.text);
            ink = InkOrigin(*p.font, p.text, size, p.argb);
            ASSERT_GE(ink.x, 0);
        }
        const RECT where{origin.x + p.x, origin.y + p.y, origin.x + p.x + size.cx, origin.y + p.y + size.cy};
        // The name and the icon are searched around their rectangles, as nothing else has their
        // colours; the black lines from a pixel left of theirs and from their tops, where the
        // line above ends. A part drawn a pixel off shows either way.
        const int margin = p.argb == 0xFF000000 ? 0 : 4;
        const RECT found =
            InkBox(RECT{where.left - 1 - margin, where.top - margin, where.right + 4, where.bottom}, p.argb);
        EXPECT_EQ(where.left + ink.x, found.left);
        EXPECT_EQ(where.top + ink.y, found.top);
    }
}

TEST_F(AreaMapTest, StripScrollRangeFollowsANewRestaurantAtOnce) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    Tap(80, 60);  // Mill: a short content
    CorePaintAll();
    const int shortContent = Strip()->ContentHeight();
    CRect client;
    Strip()->GetClientRect(&client);
    EXPECT_LT(shortContent, client.Height());
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    Strip()->GetScrollInfo(SB_VERT, &info);
    EXPECT_EQ(0, info.nMax);

    // The long one: the scroll bar is right before the strip has painted it.
    Tap(160, 250);
    ASSERT_EQ(u"Lantern & Pot", std::u16string(GetName(map->m_pSelected)));
    Strip()->GetScrollInfo(SB_VERT, &info);
    const int content = Strip()->ContentHeight();
    Strip()->GetClientRect(&client);
    EXPECT_GT(content, client.Height());
    EXPECT_EQ(content, info.nMax);
    EXPECT_EQ(client.Height(), (int)info.nPage);
    CorePaintAll();
    EXPECT_EQ(content, Strip()->ContentHeight());  // the paint agrees

    // Paging stops at the content's end and at the top; the arrows move by the line step.
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(content - client.Height(), Strip()->ScrollPos());
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    Strip()->SendMessage(WM_VSCROLL, SB_PAGEUP);
    EXPECT_EQ(0, Strip()->ScrollPos());
    Strip()->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_GT(Strip()->LineStep(), 0);
    EXPECT_EQ(Strip()->LineStep(), Strip()->ScrollPos());
    // A size change puts the content back at the top.
    Strip()->SetWindowPos(nullptr, 0, 0, 200, 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(0, Strip()->ScrollPos());
}

// The same restaurant in the same strip is laid out the same way whatever the strip showed
// before: after one that needed the bar and after one that did not. Strips of every width from
// narrow to the screen's: at some, the restaurant fits across the whole width but not beside a bar.
TEST_F(AreaMapTest, StripLaysARestaurantOutTheSameWayAfterAnyOther) {
    ASSERT_TRUE(LoadGrid(u"Spread"));
    RestaurantRecord* gate = Restaurant(u"Spread", u"Gate");
    RestaurantRecord* lantern = Restaurant(u"Spread", u"Lantern & Pot");  // always taller than the strip
    RestaurantRecord* mill = Restaurant(u"Spread", u"Mill");              // a name alone
    ASSERT_TRUE(gate && lantern && mill);
    struct Layout {
        int clientWidth, content, barMax;
        bool operator==(const Layout&) const = default;
    };
    auto show = [&](RestaurantRecord* before) {
        Strip()->SetRestaurant(before);
        Strip()->SetRestaurant(gate);
        CRect client;
        Strip()->GetClientRect(&client);
        int low = 0, high = 0;
        Strip()->GetScrollRange(SB_VERT, &low, &high);
        return Layout{client.Width(), Strip()->ContentHeight(), high};
    };
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    std::map<int, Layout> byWidth;
    for (int width = 60; width <= 240; ++width) {
        SCOPED_TRACE("strip " + std::to_string(width) + " wide");
        Strip()->MoveWindow(0, 0, width, 60);
        const Layout afterShort = show(mill);
        const Layout afterLong = show(lantern);
        EXPECT_EQ(afterShort, afterLong) << "after the short one: client " << afterShort.clientWidth << ", content "
                                         << afterShort.content << ", bar to " << afterShort.barMax
                                         << "; after the long one: client " << afterLong.clientWidth << ", content "
                                         << afterLong.content << ", bar to " << afterLong.barMax;
        byWidth[width] = afterShort;
    }
    // Widths at which Gate fits without the bar, while a strip a bar narrower needs one.
    int tried = 0;
    for (const auto& [width, layout] : byWidth) {
        const auto narrower = byWidth.find(width - bar);
        tried += layout.barMax == 0 && narrower != byWidth.end() && narrower->second.barMax > 0;
    }
    EXPECT_GT(tried, 0);
}

}  // namespace
