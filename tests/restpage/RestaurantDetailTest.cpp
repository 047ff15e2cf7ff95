// The restaurant detail page: its layout measured against the fonts it draws with, its pictures
// and credits, scrolling, and the ways the dialog closes or refuses to run.
#include <functional>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "GuidePicture.h"
#include "GuideRecords.h"
#include "ProgramResources.h"
#include "RestPOIDetail.h"
#include "RestPageSupport.h"
#include "Trace.h"
#include "resource.h"

namespace {

// Picture ids follow the order in which Build adds the pictures, counting from 1. gone.bmp (3)
// gets no file, and broken.bmp (4) gets text that is not a picture.
constexpr int kPictureA = 1;  // 120 x 80, credit
constexpr int kPictureB = 2;  // 60 x 30, credit
constexpr int kPictureNoFile = 3;
constexpr int kPictureBroken = 4;
constexpr int kPictureNoCredit = 5;  // 50 x 20
constexpr int kPictureDot = 6;       // 2 x 2, credit

// One restaurant's fields as Build passes them. A null string leaves that field out, and the tests
// expect zero to leave out the rating, price and pictures.
struct Fields {
    const char16_t* name = u"Kettle House";
    int rate = 0, price = 0, picture = 0, locate = 0;
    const char16_t *address = nullptr, *tel = nullptr, *fax = nullptr, *open = nullptr, *closed = nullptr,
                   *cuisine = nullptr, *dish = nullptr, *feature = nullptr, *info = nullptr, *metro = nullptr,
                   *sight = nullptr, *web = nullptr;
};

// Every text field is set, with rating 2 and price 3; the layout test expects two rating icons and
// three coins from these.
Fields AllFields() {
    Fields f;
    f.rate = 2;
    f.price = 3;
    f.address = u"4 Quay Street";
    f.tel = u"+00 1 234";
    f.fax = u"+00 1 235";
    f.open = u"11:00-23:00";
    f.closed = u"Mondays";
    f.cuisine = u"Coastal";
    f.dish = u"Smoked eel & rye";
    f.feature = u"Terrace over the water";
    f.info = u"Book ahead at weekends";
    f.metro = u"Quay";
    f.sight = u"The old lighthouse";
    f.web = u"https://kettle.example";
    return f;
}

class RestaurantDetailTest : public RestPageTest {
protected:
    // One restaurant per entry, with the fixture's five pictures.
    void Build(const std::vector<Fields>& restaurants) {
        // Restaurants get ids in vector order from 1, so Restaurant(1) is the first, and all of
        // them share the city added here.
        ASSERT_TRUE(WriteGuide([&](GuideDBBase_C* b) {
            b->AddPicture(u"a.bmp", TABLE_RESTAURANT, u"Harbour Photo Club", 0, nullptr);
            b->AddPicture(u"b.bmp", TABLE_RESTAURANT, u"City Map Office", 0, nullptr);
            b->AddPicture(u"gone.bmp", TABLE_RESTAURANT, u"Nobody", 0, nullptr);
            b->AddPicture(u"broken.bmp", TABLE_RESTAURANT, u"Nobody", 0, nullptr);
            b->AddPicture(u"plain.bmp", TABLE_RESTAURANT, nullptr, 0, nullptr);
            b->AddPicture(u"dot.bmp", TABLE_RESTAURANT, u"Tiny Lens", 0, nullptr);
            b->AddCity(u"Tarvo", 0, 0, 0, 100, 100, 0, 0);
            for (const Fields& f : restaurants)
                b->AddRestaurant(f.name, 0, 0, (uint32_t)f.rate, (uint32_t)f.price, 1, (uint32_t)f.picture,
                                 (uint32_t)f.locate, 5, 5, f.address, f.tel, f.fax, f.open, f.closed, f.cuisine,
                                 f.dish, f.feature, f.info, f.metro, f.sight, f.web);
        }));
        // The picture files are added after the guide is written and before it is opened; gone.bmp
        // gets no file.
        ASSERT_TRUE(fixture->AddPictureFile("restaurant", "a.bmp", SolidBmp(120, 80, 0x2060A0)));
        ASSERT_TRUE(fixture->AddPictureFile("restaurant", "b.bmp", SolidBmp(60, 30, 0x40A040)));
        ASSERT_TRUE(fixture->AddPictureFile("restaurant", "broken.bmp", "not a picture at all"));
        ASSERT_TRUE(fixture->AddPictureFile("restaurant", "plain.bmp", SolidBmp(50, 20, 0x808000)));
        ASSERT_TRUE(fixture->AddPictureFile("restaurant", "dot.bmp", SolidBmp(2, 2, 0x000000)));
        ASSERT_TRUE(OpenGuide());
    }
    const RestaurantRecord* Restaurant(int id) {
        return static_cast<const RestaurantRecord*>(GuideDBBase_C::Instance()->GetRecord(TABLE_RESTAURANT, (uint32_t)id));
    }

    // The content window alone in the host window, measured.
    RestPOIDetailListWnd_C& Show(const RestaurantRecord* r, int width = 240, int height = 294) {
        // Assigning deletes the previous content object, so each call shows one page.
        list = std::make_unique<RestPOIDetailListWnd_C>(r);
        EXPECT_TRUE(list->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL,
                                 RECT{0, 0, width, height}, &host, AFX_IDW_PANE_FIRST));
        // Refresh lays out the record, and Pump lets the invalidated window paint before anything
        // is measured.
        list->Refresh();
        list->Invalidate(TRUE);
        Pump();
        return *list;
    }
    int ContentHeight() const { return list->ContentHeight(); }

    // Height of a text drawn as the page draws its lines, in a rectangle as wide as `width`.
    int TextHeight(const char16_t* text, int tenths, int weight, bool italic, int width, UINT format = DT_WORDBREAK) {
        CClientDC dc(&host);
        CFont font;
        PageFont(font, dc, tenths, weight, italic);
        CFont* old = dc.SelectObject(&font);
        // 10000 rows are enough that DrawText never clips, so the height it returns is the wrapped
        // text's full height.
        CRect rc(0, 0, width, 10000);
        int h = dc.DrawText(text, -1, &rc, format | DT_NOPREFIX);
        dc.SelectObject(old);
        return h;
    }
    TEXTMETRIC EntryMetrics() {
        // Metrics of the font the content window's DC holds. The expected heights and margins
        // below are built from its tmHeight and tmAveCharWidth.
        CClientDC dc(list.get());
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        return tm;
    }

    // The content height of the restaurant laid out `width` pixels wide: measured in a window of
    // that width tall enough to need no scroll bar (-1 when a bar showed all the same).
    int HeightAt(const RestaurantRecord* r, int width) {
        // A second, hidden content window whose 10000-pixel height lets any of these pages fit, so
        // its scroll bar should stay hidden and its client keep the full width.
        RestPOIDetailListWnd_C measure(r);
        if (!measure.Create(nullptr, nullptr, WS_CHILD | WS_VSCROLL, RECT{0, 0, width, 10000}, &host,
                            AFX_IDW_PANE_FIRST))
            return -1;
        measure.Refresh();
        CRect client;
        measure.GetClientRect(&client);
        // If the client came out narrower than width, a bar took room and the height would be for
        // narrower text, so -1 is returned instead.
        const int height = client.Width() == width ? measure.ContentHeight() : -1;
        measure.DestroyWindow();
        return height;
    }
    int RangeMax() const {
        int low = 0, high = 0;
        list->GetScrollRange(SB_VERT, &low, &high);
        return high;
    }

    // Grows `box` (empty while it has no width) to hold the pixel (x, y).
    static void Include(CRect& box, int x, int y) {
        // The first inked pixel starts the box as a 1 x 1 rectangle.
        if (box.IsRectEmpty()) {
            box.SetRect(x, y, x + 1, y + 1);
            return;
        }
        const CRect pixel(x, y, x + 1, y + 1);
        box.UnionRect(&box, &pixel);
    }
    // The box of what `draw` puts on a canvas of the page's colour, `w` x `h` pixels.
    CRect InkBox(int w, int h, const std::function<void(CDC&)>& draw) {
        CClientDC screen(&host);
        CDC dc;
        CBitmap canvas;
        // Returns an empty box when the memory DC or the bitmap cannot be made; callers assert
        // that the box is not empty.
        if (!dc.CreateCompatibleDC(&screen) || !canvas.CreateCompatibleBitmap(&screen, w, h)) return CRect();
        CBitmap* old = dc.SelectObject(&canvas);
        dc.FillSolidRect(0, 0, w, h, kPage);
        draw(dc);
        CRect box(0, 0, 0, 0);
        // Every pixel is read, and the box grows to hold each one that differs from the page
        // colour.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (dc.GetPixel(x, y) != kPage) Include(box, x, y);
        dc.SelectObject(old);
        return box;
    }
    // The box of what the content window shows in `area` (its client coordinates) beside the
    // page's colour.
    CRect ShownInk(const CRect& area) {
        // Paints every window onto the core's screen surface first, so the pixels read here are
        // current.
        CorePaintAll();
        POINT origin{0, 0};
        list->ClientToScreen(&origin);
        GdiSurface* screen = CoreGetScreen();
        CRect box(0, 0, 0, 0);
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if ((screen->pixels[(size_t)(origin.y + y) * screen->width + (size_t)(origin.x + x)] & 0xFFFFFFu) !=
                    0xFFFFCCu)
                    Include(box, x, y);
        return box;
    }
    // A point font of the page.
    static void PageFont(CFont& font, CDC& dc, int tenths, int weight, bool italic = false) {
        LOGFONT lf{};
        // lfHeight is in tenths of a point, which CreatePointFontIndirect converts for the given
        // DC; 130 is 13 points.
        lf.lfHeight = tenths;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        const char16_t face[] = u"Times New Roman";
        // The face name is copied character by character up to its terminator; lf was zeroed, so
        // the copied name stays terminated.
        for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
        font.CreatePointFontIndirect(&lf, &dc);
    }

    // Builds restaurants with all the fields and information of one word, two, and so on: at some
    // of these lengths the last word fits beside its label at 240 pixels but not once the bar has
    // narrowed the window. Returns how many.
    int BuildGrowingInformation() {
        const char16_t* const words[] = {
            u"Book", u"ahead", u"at", u"weekends", u"and", u"ask", u"for", u"the", u"table", u"by",
            u"the", u"window", u"over", u"the", u"quay,", u"where", u"the", u"boats", u"come", u"in",
            u"at", u"dusk", u"with", u"the", u"catch", u"of", u"the", u"day."};
        // Each entry is the one before plus one word: Book, then Book ahead, then Book ahead at,
        // and so on, 28 entries in all.
        std::vector<std::u16string> infos;
        for (const char16_t* word : words) infos.push_back((infos.empty() ? u"" : infos.back() + u" ") + word);
        std::vector<Fields> restaurants;
        // infos is complete before any c_str is taken, so the pointers stored in the fields stay
        // valid while Build runs.
        for (const std::u16string& info : infos) {
            Fields f = AllFields();
            f.info = info.c_str();
            restaurants.push_back(f);
        }
        Build(restaurants);
        return (int)restaurants.size();
    }

    // The page's background colour, which InkBox also paints its canvas with.
    static constexpr COLORREF kPage = RGB(255, 255, 204);
    std::unique_ptr<RestPOIDetailListWnd_C> list;
};

TEST_F(RestaurantDetailTest, ContentHeightFollowsTheShownParts) {
    Fields nameOnly;
    Fields priced;
    priced.price = 2;
    Fields tooExpensive;
    tooExpensive.price = 9;
    Fields rated;
    rated.rate = 7;
    Fields cuisine;
    cuisine.cuisine = u"Coastal";
    Fields missingPicture;
    missingPicture.picture = kPictureNoFile;
    Fields brokenPicture;
    brokenPicture.picture = kPictureBroken;
    Fields noName;
    noName.name = nullptr;
    Build({nameOnly, priced, tooExpensive, rated, cuisine, missingPicture, brokenPicture, noName});

    Show(Restaurant(1));
    const TEXTMETRIC tm = EntryMetrics();
    // The name's height in the page's 13-point bold font, which several expected heights below are
    // built from.
    const int N = TextHeight(u"Kettle House", 130, 700, false, 240);
    ASSERT_GT(N, 0);
    // The step the arrow keys scroll by is expected to be the entry font's ascent plus descent.
    EXPECT_EQ(list->LineStep(), tm.tmAscent + tm.tmDescent);
    // The name, a gap of a quarter of its height, then one entry line at the end; with N = 20 this
    // is 20 + 5 + tmHeight.
    const int nameOnlyHeight = N + N / 4 + tm.tmHeight;

    struct Case {
        int id;
        int expected;
        const char* what;
    };
    // Ids follow the order given to Build. A price adds a 16-pixel line even above 5, and a rating
    // of 7 still takes a name's height. A missing picture file adds nothing, while an undecodable
    // one adds only its gap. A missing name drops both the name and its quarter gap.
    const Case cases[] = {
        {1, nameOnlyHeight, "name only"},
        {2, nameOnlyHeight + 16, "price line"},
        {3, nameOnlyHeight + 16, "price above 5 keeps its line"},
        {4, nameOnlyHeight + N, "rating outside 1 to 5 keeps its space"},
        {5, nameOnlyHeight + TextHeight(u"Coastal", 90, 400, false, 240), "cuisine line"},
        {6, nameOnlyHeight, "picture without a file"},
        {7, nameOnlyHeight + tm.tmHeight, "undecodable picture: the gap alone"},
        {8, tm.tmHeight, "no name: drawn as empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(Restaurant(c.id));
        EXPECT_EQ(ContentHeight(), c.expected);
    }
    // Restaurant 7's picture cannot be decoded, and the window dump is expected to report that.
    Show(Restaurant(7));
    EXPECT_NE(Describe(list->m_hWnd).find("picture undecodable"), std::string::npos);
}

TEST_F(RestaurantDetailTest, EveryFieldInOrderWithPicturesAndCredits) {
    Fields all = AllFields();
    all.picture = kPictureA;
    all.locate = kPictureB;
    Fields plain;
    plain.picture = kPictureNoCredit;
    Build({all, plain});

    Show(Restaurant(1));
    // The label ids in the order the page is expected to draw them, which differs from the field
    // order of Fields.
    const std::vector<UINT> order = {IDS_LABEL_CUISINE, IDS_LABEL_ADDRESS, IDS_LABEL_TEL,    IDS_LABEL_FAX,
                                     IDS_LABEL_OPEN,    IDS_LABEL_CLOSE,   IDS_LABEL_PRICE,  IDS_LABEL_WEB,
                                     IDS_LABEL_METRO,   IDS_LABEL_TRY,     IDS_LABEL_FEATURE, IDS_LABEL_INFO};
    EXPECT_EQ(list->m_drawnLines, order);
    // Each picture is its own, not the second one twice.
    ASSERT_EQ(list->m_drawnPictures.size(), 2u);
    // 120 x 80 is picture A and 60 x 30 is picture B, so their sizes tell the two apart.
    EXPECT_EQ(list->m_drawnPictures[0].cx, 120);
    EXPECT_EQ(list->m_drawnPictures[0].cy, 80);
    EXPECT_EQ(list->m_drawnPictures[1].cx, 60);
    EXPECT_EQ(list->m_drawnPictures[1].cy, 30);
    const std::string dump = Describe(list->m_hWnd);
    EXPECT_NE(dump.find("restaurant 1 \"Kettle House\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("lines Cuisine Address Tel Fax Open Close Price Web Metro Try Feature Info"),
              std::string::npos)
        << dump;

    // The second picture's credit: a credit adds half its height, a picture without one nothing.
    const TEXTMETRIC tm = EntryMetrics();
    const int N = TextHeight(u"Kettle House", 130, 700, false, 240);
    Show(Restaurant(2));
    // Restaurant 2 has only the 50 x 20 picture, which has no credit. Its height is the name, the
    // quarter gap, one line's gap, the picture's 20 rows and the closing line.
    EXPECT_EQ(ContentHeight(), N + N / 4 + tm.tmHeight + 20 + tm.tmHeight);
    ASSERT_EQ(list->m_drawnPictures.size(), 1u);
}

TEST_F(RestaurantDetailTest, PicturesAreCentredWithTheirCreditsUnderThem) {
    Fields f;
    f.name = u"Kettle";
    f.picture = kPictureA;
    Build({f});
    Show(Restaurant(1));
    const TEXTMETRIC tm = EntryMetrics();
    const int N = TextHeight(u"Kettle", 130, 700, false, 240);
    CRect client;
    list->GetClientRect(&client);
    // Text starts one average character in. The 120-pixel picture is centred between there and the
    // right edge, so its left is the midpoint less 60.
    const int left = client.left + tm.tmAveCharWidth;
    const int x = (left + client.right) / 2 - 60;
    // The picture's top lies below the name, the quarter gap and one line's gap; there is no
    // rating because rate is 0.
    const int y = N + N / 4 + tm.tmHeight;
    POINT origin{0, 0};
    list->ClientToScreen(&origin);
    CorePaintAll();
    GdiSurface* screen = CoreGetScreen();
    ASSERT_NE(screen, nullptr);
    auto pixel = [&](int cx, int cy) {
        return screen->pixels[(size_t)(origin.y + cy) * screen->width + (size_t)(origin.x + cx)] & 0xFFFFFFu;
    };
    // The first and last pixels of the picture carry its colour 0x2060A0, and the columns just
    // left and right of it do not.
    EXPECT_EQ(pixel(x, y), 0x2060A0u);
    EXPECT_EQ(pixel(x + 119, y + 79), 0x2060A0u);
    EXPECT_NE(pixel(x - 1, y), 0x2060A0u);
    EXPECT_NE(pixel(x + 120, y), 0x2060A0u);
    // The credit is drawn under the right half of the picture; the rest of its line is background.
    bool grey = false;
    // Searches one text line's worth of rows right under the picture, right half only, for
    // anything that is not the page colour.
    for (int cy = y + 80; cy < y + 80 + tm.tmHeight && !grey; ++cy)
        for (int cx = x + 60; cx < x + 120 && !grey; ++cx) grey = pixel(cx, cy) != 0xFFFFCCu;
    EXPECT_TRUE(grey);
    // A pixel near the right edge on the credit line must still be background.
    EXPECT_EQ(pixel(client.right - 2, y + 82), 0xFFFFCCu);
}

TEST_F(RestaurantDetailTest, ACreditShowsEvenWhereThePictureLeavesItNoRoom) {
    Fields f;
    f.name = u"K";
    f.picture = kPictureDot;
    Build({f});
    Show(Restaurant(1));
    const int A = EntryMetrics().tmAveCharWidth;
    // A window two average characters and two pixels wide: half of it plus half the tiny picture,
    // less one character, lies left of where the text starts.
    ASSERT_GT(A, 4);
    // With A = 6 the window is 14 pixels wide and text starts at x = 6, which leaves 8 pixels for
    // the name and the credit.
    const int width = 2 * A + 2;
    Show(Restaurant(1), width, 600);
    CRect client;
    list->GetClientRect(&client);
    ASSERT_EQ(client.Width(), width);
    // Zero page height means the 600-pixel window shows everything, so no scroll offset shifts the
    // rows read below.
    ASSERT_EQ(list->PageHeight(), 0);
    const TEXTMETRIC tm = EntryMetrics();
    const int N = TextHeight(u"K", 130, 700, false, width - A);
    // The credit's first row comes after the name block, one line's gap and the 2-pixel picture.
    const int creditTop = N + N / 4 + tm.tmHeight + 2;
    CorePaintAll();
    POINT origin{0, 0};
    list->ClientToScreen(&origin);
    GdiSurface* screen = CoreGetScreen();
    int inked = 0;
    // Four lines are searched, so ink anywhere in a credit that wraps onto several lines is found.
    for (int y = creditTop; y < creditTop + 4 * tm.tmHeight; ++y)
        for (int x = A; x < width; ++x)
            if ((screen->pixels[(size_t)(origin.y + y) * screen->width + (size_t)(origin.x + x)] & 0xFFFFFFu) !=
                0xFFFFCCu)
                ++inked;
    EXPECT_GT(inked, 0);
}

TEST_F(RestaurantDetailTest, ScrollsByLineStepWithinItsRange) {
    Build({AllFields()});
    // The window is only 100 pixels tall, so the full page needs scrolling.
    Show(Restaurant(1), 240, 100);
    const int content = ContentHeight();
    CRect client;
    list->GetClientRect(&client);
    ASSERT_GT(content, client.Height());
    EXPECT_EQ(list->PageHeight(), client.Height());
    int low = -1, high = -1;
    list->GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(low, 0);
    // The range runs to the full content height, not to the content less one page.
    EXPECT_EQ(high, content);

    list->SetFocus();
    const int step = list->LineStep();
    ASSERT_GT(step, 0);
    Key(VK_DOWN);
    EXPECT_EQ(list->ScrollPos(), step);
    EXPECT_EQ(list->GetScrollPos(SB_VERT), step);
    // A hundred steps are more than the page needs, so the position stops at the last page:
    // content less client height.
    for (int i = 0; i < 100; ++i) Key(VK_DOWN);
    EXPECT_EQ(list->ScrollPos(), content - client.Height());
    list->SendMessage(WM_VSCROLL, SB_PAGEUP);
    // Page up from the end moves back one client height but not below 0; with content 400 and
    // client 96, 304 becomes 208.
    EXPECT_EQ(list->ScrollPos(), std::max(0, content - 2 * client.Height()));
    for (int i = 0; i < 100; ++i) Key(VK_UP);
    EXPECT_EQ(list->ScrollPos(), 0);
    EXPECT_NE(Describe(list->m_hWnd).find("scroll pos=0 range=0.." + std::to_string(content)), std::string::npos);
}

TEST_F(RestaurantDetailTest, FittingContentHasNoScrollRange) {
    Build({Fields{}});
    Show(Restaurant(1));
    int low = -1, high = -1;
    list->GetScrollRange(SB_VERT, &low, &high);
    EXPECT_EQ(high, 0);
    // When everything fits, both the range and the page are zero, and arrow keys then leave the
    // position at 0.
    EXPECT_EQ(list->PageHeight(), 0);
    list->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(list->ScrollPos(), 0);
}

TEST_F(RestaurantDetailTest, NameRatingAndLinesStandWhereTheLayoutPutsThem) {
    Build({AllFields()});
    Show(Restaurant(1));
    ASSERT_EQ(list->PageHeight(), 0) << "the whole page in view";
    const TEXTMETRIC tm = EntryMetrics();
    const int A = tm.tmAveCharWidth;
    CRect client;
    list->GetClientRect(&client);
    const int right = client.right;
    // Compares what the page shows in `area` with `draw`'s ink on a canvas of the area's size.
    auto expectShown = [&](const char* what, const CRect& area, const std::function<void(CDC&)>& draw) {
        // Draws the expected ink on a canvas the size of the area, then moves its box to the
        // area's place so it can be compared with the screen.
        CRect expected = InkBox(area.Width(), area.Height(), draw);
        ASSERT_FALSE(expected.IsRectEmpty()) << what;
        expected.OffsetRect(area.left, area.top);
        EXPECT_EQ(ShownInk(area), expected) << what;
    };
    auto text = [&](const char16_t* t, int tenths, int weight, COLORREF colour, int width) {
        // Captures by value because the returned drawing outlives this call, and references to its
        // parameters would dangle.
        return [=](CDC& dc) {
            CFont font;
            PageFont(font, dc, tenths, weight);
            CFont* old = dc.SelectObject(&font);
            dc.SetTextColor(colour);
            dc.SetBkMode(TRANSPARENT);
            CRect r(0, 0, width, 10000);
            dc.DrawText(t, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
            dc.SelectObject(old);
        };
    };
    auto icons = [&](HICON icon, int count, int step) {
        return [=](CDC& dc) {
            // Draws count icons side by side, step pixels apart, at the icon's own size.
            for (int i = 0; i < count; ++i) ::DrawIconEx(dc.m_hDC, i * step, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        };
    };

    // The name at the margin, the rating a quarter of the name's height below it, indented once more.
    const int N = TextHeight(u"Kettle House", 130, 700, false, right - A);
    // The name is drawn dark red, bold, at 13 points, wrapped to the width right of the margin.
    expectShown("name", CRect(A, 0, right, N), text(u"Kettle House", 130, 700, RGB(128, 0, 0), right - A));
    int y = N + N / 4;
    // Rating 2 gives two icons 19 pixels apart, starting at twice the margin.
    expectShown("rating", CRect(2 * A, y, right, y + N), icons(list->m_hRatingIcon, 2, 19));
    y += N;

    const Fields f = AllFields();
    struct Line {
        UINT label;
        const char16_t* value;  // none: the price line
    };
    const Line lines[] = {
        {IDS_LABEL_CUISINE, f.cuisine}, {IDS_LABEL_ADDRESS, f.address}, {IDS_LABEL_TEL, f.tel},
        {IDS_LABEL_FAX, f.fax},         {IDS_LABEL_OPEN, f.open},       {IDS_LABEL_CLOSE, f.closed},
        {IDS_LABEL_PRICE, nullptr},     {IDS_LABEL_WEB, f.web},         {IDS_LABEL_METRO, f.metro},
        {IDS_LABEL_TRY, f.dish},        {IDS_LABEL_FEATURE, f.feature}, {IDS_LABEL_INFO, f.info},
    };
    // Labels start at twice the average character width, the same indent as the rating.
    const int left = 2 * A;
    for (const Line& line : lines) {
        CString label;
        label.LoadString(line.label);
        SCOPED_TRACE(TraceText(label));
        int L = 0;
        {
            CClientDC dc(list.get());
            CFont font;
            PageFont(font, dc, 90, 700);
            CFont* old = dc.SelectObject(&font);
            // L is the label's width in the 9-point bold label font, and it decides where the
            // value begins.
            L = dc.GetTextExtent(label).cx;
            dc.SelectObject(old);
        }
        // The label's ink ends within its extent; what follows it is the value's or the coins'.
        const int height = line.value ? TextHeight(line.value, 90, 400, false, right - (left + L + A / 2)) : 16;
        expectShown("label", CRect(left, y, left + L, y + height),
                    text(label.GetString(), 90, 700, RGB(0, 0, 0), right - left));
        if (line.value) {
            // Half an average character after the label.
            const int x = left + L + A / 2;
            // The area starts right after the label's extent, so any ink in the half-character gap
            // would widen the shown box past the expected one.
            CRect area(left + L, y, right, y + height);
            CRect expected = InkBox(right - x, height, text(line.value, 90, 400, RGB(0, 0, 0), right - x));
            ASSERT_FALSE(expected.IsRectEmpty());
            expected.OffsetRect(x, y);
            EXPECT_EQ(ShownInk(area), expected) << "value";
        } else {
            // Three coins right after the label, each 4 pixels over the one before.
            expectShown("price", CRect(left + L, y, right, y + 16), icons(list->m_hPriceIcon, 3, 12));
        }
        y += height;
    }
    // After the last line the page ends with one more entry line.
    EXPECT_EQ(ContentHeight(), y + tm.tmHeight);
}

TEST_F(RestaurantDetailTest, RangeIsTheContentHeightAtTheWidthTheTextIsShownAt) {
    const int count = BuildGrowingInformation();

    // Shown 240 wide, then turned to 320: the range follows the width each time.
    int wrappedTaller = 0;
    for (int id = 1; id <= count; ++id) {
        SCOPED_TRACE("restaurant " + std::to_string(id));
        Show(Restaurant(id), 240, 100);
        CRect client;
        list->GetClientRect(&client);
        // Each page is taller than 100 pixels, so the bar shows and the client is narrower than
        // the window.
        ASSERT_LT(client.Width(), 240) << "the content is taller than the window";
        // The content is measured again at the client's own width in a window without a bar, and
        // the range must equal that height.
        const int content = HeightAt(Restaurant(id), client.Width());
        EXPECT_EQ(ContentHeight(), content);
        EXPECT_EQ(RangeMax(), content);
        // Counts the lengths whose text wraps taller beside the bar than across 240 pixels; the
        // check at the end needs at least one.
        wrappedTaller += content > HeightAt(Restaurant(id), 240);

        // The window is widened to 320 and lowered to 90, and the layout and range must follow the
        // new client width.
        list->MoveWindow(0, 0, 320, 90, TRUE);
        Pump();
        list->GetClientRect(&client);
        const int turned = HeightAt(Restaurant(id), client.Width());
        EXPECT_EQ(ContentHeight(), turned);
        EXPECT_EQ(RangeMax(), turned);
    }
    EXPECT_GT(wrappedTaller, 0) << "no length where the bar makes the text wrap taller";
}

TEST_F(RestaurantDetailTest, APositionBeyondTheLastPageIsPulledBackToIt) {
    Build({AllFields()});
    Show(Restaurant(1), 240, 100);
    const int content = ContentHeight();
    ASSERT_GT(content, 200);
    // For content 500, position 5000 is pulled back to 400. A last page at 400 in a window grown
    // to 150 becomes 350, and a window of 540 shows the top.
    struct Case {
        const char* what;
        int pos;
        int height;    // the window's new height
        int expected;  // the position after
    };
    const Case cases[] = {
        {"within the range", 7, 100, 7},
        {"at the last page", content - 100, 100, content - 100},
        {"far beyond the content", 10 * content, 100, content - 100},
        {"at the last page of a window that grows", content - 100, 150, content - 150},
        {"the window grows until everything fits: the top shows", 30, content + 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(Restaurant(1), 240, 100);
        // ScrollBy takes a distance, so the target less the current position sets an absolute
        // position.
        list->ScrollBy(c.pos - list->ScrollPos());
        list->MoveWindow(0, 0, 240, c.height, TRUE);
        list->UpdateScrollBar();
        Pump();
        EXPECT_EQ(list->ScrollPos(), c.expected);
        // With everything in view the range is 0, and the bar's position is not checked.
        if (RangeMax() > 0) {
            EXPECT_EQ(list->GetScrollPos(SB_VERT), c.expected);
            // The content's end is at the window's bottom or below it, never above.
            CRect client;
            list->GetClientRect(&client);
            EXPECT_GE(ContentHeight() - list->ScrollPos(), client.Height());
        }
    }
}

TEST_F(RestaurantDetailTest, TheLastPageStaysTheLastWhereTheBarMakesTheTextTaller) {
    const int count = BuildGrowingInformation();

    struct Case {
        const char* what;
        int height;  // the window's new height
    };
    const Case cases[] = {
        {"laid out again at the same size", 100},
        {"a window that grows", 150},
    };
    int tallerBesideTheBar = 0;
    for (int id = 1; id <= count; ++id) {
        SCOPED_TRACE("restaurant " + std::to_string(id));
        Show(Restaurant(id), 240, 100);
        // Only the lengths whose text wraps taller beside the bar than across the whole width.
        if (ContentHeight() <= HeightAt(Restaurant(id), 240)) continue;
        ++tallerBesideTheBar;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Show(Restaurant(id), 240, 100);
            CRect client;
            list->GetClientRect(&client);
            // Scrolls to the last page, content less client height, from wherever Show left the
            // position.
            list->ScrollBy(ContentHeight() - client.Height() - list->ScrollPos());
            list->MoveWindow(0, 0, 240, c.height, TRUE);
            list->UpdateScrollBar();
            Pump();
            list->GetClientRect(&client);
            ASSERT_GT(ContentHeight(), client.Height());
            EXPECT_EQ(list->ScrollPos(), ContentHeight() - client.Height());
            EXPECT_EQ(list->GetScrollPos(SB_VERT), ContentHeight() - client.Height());
        }
    }
    EXPECT_GT(tallerBesideTheBar, 0) << "no length where the bar makes the text wrap taller";
}

// ---------------------------------------------------------------------------------------------
// The dialog

class DetailDialogTest : public RestaurantDetailTest {
protected:
    // Runs the detail page of restaurant 1 over a parent of the given size while `input` is fed
    // in; returns DoModal's result.
    INT_PTR Run(const std::function<void(RestPOIDetailDlg_C&)>& input, int parentW = 240, int parentH = 294) {
        // The host stands for the parent and is moved only when a test asks for another size.
        if (parentW != 240 || parentH != 294) host.MoveWindow(0, 0, parentW, parentH);
        RestPOIDetailDlg_C dialog(&host, Restaurant(1));
        // The step runs inside DoModal's wait while dialog still exists, so the reference it
        // captures stays valid.
        steps.push_back([&] { input(dialog); });
        return dialog.DoModal();
    }
};

TEST_F(DetailDialogTest, ClosesByEnterLeftRightDoneAndBack) {
    Build({AllFields()});
    // Enter, Left and Right are sent as key downs only; Done and Back are pressed and released.
    struct Case {
        const char* what;
        std::function<void()> press;
    };
    const Case cases[] = {
        {"Enter", [] { DeviceKeyDown(VK_RETURN, '\r'); }},
        {"Left", [] { DeviceKeyDown(VK_LEFT, 0); }},
        {"Right", [] { DeviceKeyDown(VK_RIGHT, 0); }},
        {"Done", [] {
             DeviceKeyDown(VK_TSOFT1, 0);
             DeviceKeyUp(VK_TSOFT1);
         }},
        {"Back release", [] {
             DeviceKeyDown(VK_TBACK, 0x1B);
             DeviceKeyUp(VK_TBACK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool shown = false;
        const INT_PTR result = Run([&](RestPOIDetailDlg_C& dialog) {
            // Checked at the first wait: the content window exists, is visible and has the focus.
            shown = dialog.m_pList && dialog.m_pList->IsWindowVisible() && CWnd::GetFocus() == dialog.m_pList;
            c.press();
        });
        EXPECT_TRUE(shown);
        EXPECT_EQ(result, IDOK);
    }
}

TEST_F(DetailDialogTest, ContentFillsTheDialogNotItsParent) {
    Build({AllFields()});
    CRect dialogClient, content;
    // The parent is made 100 x 60. The content must match the dialog's client rectangle in screen
    // coordinates and be taller than the parent.
    const INT_PTR result = Run(
        [&](RestPOIDetailDlg_C& dialog) {
            dialog.GetClientRect(&dialogClient);
            dialog.ClientToScreen(&dialogClient);
            dialog.m_pList->GetWindowRect(&content);
            DeviceKeyDown(VK_RETURN, '\r');
        },
        100, 60);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(content, dialogClient);
    EXPECT_GT(content.Height(), 60);
}

TEST_F(DetailDialogTest, AKeyElsewhereMovesTheFocusToTheContent) {
    Build({AllFields()});
    bool focusedAfterKey = false;
    const INT_PTR result = Run([&](RestPOIDetailDlg_C& dialog) {
        dialog.SetFocus();
        DeviceKeyDown(VK_DOWN, 0);
        // Pushed from inside a step, this runs at the next wait, after the key has been handled.
        steps.push_back([&] {
            focusedAfterKey = CWnd::GetFocus() == dialog.m_pList;
            DeviceKeyDown(VK_RETURN, '\r');
        });
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(focusedAfterKey);
}

TEST_F(DetailDialogTest, AnOpeningDecodesEachPictureOnceAndATurnOrAScrollNone) {
    Fields both = AllFields();
    both.picture = kPictureA;
    both.locate = kPictureB;
    Fields broken = AllFields();
    broken.picture = kPictureBroken;
    broken.locate = kPictureNoFile;
    Build({both, broken});
    // Restaurant 2 has a broken picture and a missing file, and the test expects one decode for
    // it, for the broken picture.
    struct Case {
        int id;
        unsigned long pictures;  // the files the page tries to show
        bool scrolls;            // taller than the screen
        const char* what;
    };
    const Case cases[] = {{1, 2, true, "two pictures"}, {2, 1, false, "an undecodable picture and a missing file"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GuidePicturesDecoded counts decodes across the whole run, so every count here is a
        // difference from before.
        const unsigned long before = GuidePicturesDecoded();
        unsigned long opened = 0, turned = 0;
        RestPOIDetailDlg_C dialog(&host, Restaurant(c.id));
        // Shown and painted; then the screen turns and back, and the content scrolls.
        steps.push_back([&] {
            // Read at the first wait, after the dialog has been shown and painted.
            opened = GuidePicturesDecoded() - before;
            ASSERT_TRUE(CoreRotateScreen());
        });
        steps.push_back([&] { ASSERT_TRUE(CoreRotateScreen()); });
        steps.push_back([&] {
            for (int i = 0; i < 5; ++i) Key(VK_DOWN);
            dialog.m_pList->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        });
        steps.push_back([&] {
            // Decodes since the opening; the test expects two turns and scrolling to decode
            // nothing more.
            turned = GuidePicturesDecoded() - before - opened;
            DeviceKeyDown(VK_RETURN, '\r');
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(opened, c.pictures);
        EXPECT_EQ(turned, 0u);
        // Five arrow steps and a page down leave a nonzero position only for content taller than
        // the page.
        EXPECT_EQ(dialog.m_pList->ScrollPos() > 0, c.scrolls);
    }
}

// The page at its end, turned and turned back: at its end each time, whichever side was up when
// it opened. Content that fits once turned shows from its top, and stays there turned back.
TEST_F(DetailDialogTest, ATurnAndATurnBackKeepTheLastPageAndShowContentThatFitsFromItsTop) {
    Fields tall = AllFields();
    tall.picture = kPictureA;
    tall.locate = kPictureB;
    Build({tall, AllFields()});
    struct Case {
        const char* what;
        int id;
        bool landscape;   // opened with the screen turned
        bool fitsTurned;  // the content fits the turned page
    };
    const Case cases[] = {
        {"two pictures, opened in portrait", 1, false, false},
        {"two pictures, opened in landscape", 1, true, false},
        {"no picture, opened in landscape", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.landscape) {
            // The screen is turned before the dialog opens and turned back after it closes, so the
            // next case starts upright.
            ASSERT_TRUE(CoreRotateScreen());
        }
        RestPOIDetailDlg_C dialog(&host, Restaurant(c.id));
        int checked = 0;
        // Where the page stands: at its last page, or at its top with the content fitting or not.
        enum Where { kEnd, kFits, kTop };
        auto expectAt = [&](const char* when, Where where) {
            DetailListWnd_C* page = dialog.m_pList;
            CRect client;
            page->GetClientRect(&client);
            const int content = page->ContentHeight();
            int low = 0, high = 0;
            page->GetScrollRange(SB_VERT, &low, &high);
            // In kFits alone the content is no taller than the client; kTop means the content is
            // taller but shown from its top.
            EXPECT_EQ(content <= client.Height(), where == kFits) << when;
            EXPECT_EQ(high, where == kFits ? 0 : content) << when;
            // Only kEnd expects the last page; kFits and kTop expect position 0.
            const int expected = where == kEnd ? content - client.Height() : 0;
            EXPECT_EQ(page->ScrollPos(), expected) << when;
            EXPECT_EQ(page->GetScrollPos(SB_VERT), expected) << when;
            ++checked;
        };
        steps.push_back([&] {
            // Sixty steps reach the end of either page.
            for (int i = 0; i < 60; ++i) Key(VK_DOWN);
        });
        steps.push_back([&] {
            expectAt("scrolled to the end", kEnd);
            ASSERT_TRUE(CoreRotateScreen());
        });
        steps.push_back([&] {
            expectAt("turned", c.fitsTurned ? kFits : kEnd);
            ASSERT_TRUE(CoreRotateScreen());
        });
        steps.push_back([&] {
            expectAt("turned back", c.fitsTurned ? kTop : kEnd);
            DeviceKeyDown(VK_RETURN, '\r');
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // Three checks mean every step ran before the dialog closed.
        EXPECT_EQ(checked, 3);
        if (c.landscape) {
            ASSERT_TRUE(CoreRotateScreen());
        }
    }
}

// A detail dialog whose content could not be made.
class EmptyDetailDlg : public DetailDlg_C {
public:
    explicit EmptyDetailDlg(CWnd* parent) : DetailDlg_C(IDD_RESTAURANT_DETAIL, parent) {}
};

TEST_F(DetailDialogTest, EndsWithoutContentOrWithoutItsMenuBar) {
    Build({AllFields()});
    // Input that would close it is never needed: the dialog ends by itself.
    EmptyDetailDlg empty(&host);
    // steps is empty, so no input closes the dialog, and the IDCANCEL comes from the dialog ending
    // by itself.
    EXPECT_EQ(empty.DoModal(), IDCANCEL);

    std::vector<ResourceRcData> kept;
    const ResourceTables& all = ProgramResourceTables();
    // Copies every RC data entry except the Done menu bar, then registers tables that differ from
    // the program's only there.
    for (int i = 0; i < all.rcDataCount; ++i)
        if (all.rcData[i].id != IDR_MENUBAR_DONE) kept.push_back(all.rcData[i]);
    ResourceTables tables = all;
    tables.rcData = kept.data();
    tables.rcDataCount = (int)kept.size();
    ASSERT_TRUE(RegisterResources(tables));
    RestPOIDetailDlg_C dialog(&host, Restaurant(1));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // With the menu bar missing, the content window is never created.
    EXPECT_EQ(dialog.m_pList->m_hWnd, nullptr);
}

}  // namespace
