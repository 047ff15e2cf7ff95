// The restaurant tree and the page around it: the fill, the open rule by tap, Enter and the left
// soft key, the city images on folding, and the page's modes outside the main frame.
#include <string>

#include "CoreHost.h"
#include "GuideRecords.h"
#include "RestPageSupport.h"
#include "RestaurantPage.h"
#include "ScreenAreas.h"
#include "resource.h"

namespace {

// Two named cities with a nameless one between them (its district goes with it), a nameless
// district, a district without a rectangle, and a city without a map, which is no city to show.
void BuildCities(GuideDBBase_C* b) {
    b->AddMap(u"tarvo.bmp", 1, 0, 0, 100, 100, 0, nullptr);
    b->AddCity(u"Tarvo", 1, 0, 0, 100, 100, 0, 0);           // city 1
    b->AddCity(nullptr, 1, 0, 0, 100, 100, 0, 0);            // city 2
    b->AddCity(u"Lemmi", 1, 0, 0, 100, 100, 0, 0);           // city 3
    b->AddCity(u"Nomap", 0, 0, 0, 0, 0, 0, 0);               // city 4
    b->AddDistrict(u"Old Harbour", 1, 10, 10, 40, 40, 0, 1);  // district 1
    b->AddDistrict(nullptr, 1, 10, 10, 40, 40, 0, 1);
    b->AddDistrict(u"Hill", 1, 0, 0, 0, 0, 0, 1);
    b->AddDistrict(u"Ghost", 1, 0, 0, 10, 10, 0, 2);
    b->AddDistrict(u"Lakeside", 1, 50, 50, 90, 90, 0, 3);
    b->AddDistrict(u"Nowhere", 1, 0, 0, 10, 10, 0, 4);
}

class RestaurantTreeTest : public RestPageTest {
protected:
    void MakePage(int width = 240, int height = 294) {
        page = std::make_unique<RestaurantPage_C>(&access);
        ASSERT_TRUE(page->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, width, height}, &host,
                                 AFX_IDW_PANE_FIRST + 3));
        page->SetFocus();
        Pump();
    }
    RestaurantTreeView_C& Tree() { return page->m_tree; }
    HTREEITEM Find(const char16_t* text) const {
        for (HTREEITEM item = page->m_tree.GetRootItem(); item;) {
            if (page->m_tree.GetItemText(item) == CString(text)) return item;
            HTREEITEM next = page->m_tree.GetChildItem(item);
            if (!next) next = page->m_tree.GetNextSiblingItem(item);
            for (HTREEITEM up = item; !next && up;) {
                up = page->m_tree.GetParentItem(up);
                if (up) next = page->m_tree.GetNextSiblingItem(up);
            }
            item = next;
        }
        return nullptr;
    }
    void TapItem(HTREEITEM item) {
        CRect rc;
        ASSERT_TRUE(Tree().GetItemRect(item, &rc, TRUE));
        Tree().ClientToScreen(&rc);
        Tap(rc.left + 2, (rc.top + rc.bottom) / 2);
    }
    void Reset() {
        page->SetMode(0);
        Pump();
    }

    std::unique_ptr<RestaurantPage_C> page;
};

TEST_F(RestaurantTreeTest, FillsOnceOnFirstFocusWithOpenData) {
    ASSERT_TRUE(WriteGuide(BuildCities));
    MakePage();
    // No data yet: the tree stays empty and tries again at the next focus.
    EXPECT_EQ(Tree().GetCount(), 0u);
    EXPECT_FALSE(Tree().m_bFilled);

    ASSERT_TRUE(OpenGuide());
    host.SetFocus();
    page->SetFocus();
    Pump();
    // The focus shows on the root, which the tree selects once filled; selecting opens nothing.
    EXPECT_EQ(Describe(Tree().m_hWnd),
              "  item \"Recommended Restaurants\" expanded selected\n"
              "    item \"Tarvo\" expanded\n"
              "      item \"Old Harbour\"\n"
              "      item \"Hill\"\n"
              "    item \"Lemmi\" expanded\n"
              "      item \"Lakeside\"\n");
    EXPECT_EQ(page->m_nMode, 0);

    struct Expect {
        const char16_t* text;
        int image;
        const char16_t* data;  // name of the record in the item data, null for none
    };
    const Expect expected[] = {{u"Recommended Restaurants", 0, nullptr},
                               {u"Tarvo", 1, u"Tarvo"},
                               {u"Old Harbour", 3, u"Old Harbour"},
                               {u"Lakeside", 3, u"Lakeside"}};
    for (const Expect& e : expected) {
        HTREEITEM item = Find(e.text);
        ASSERT_NE(item, nullptr);
        int image = -1, selected = -1;
        Tree().GetItemImage(item, image, selected);
        EXPECT_EQ(image, e.image);
        EXPECT_EQ(selected, e.image);
        auto* place = (PlaceRecord*)Tree().GetItemData(item);
        if (e.data) {
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(std::u16string(place->name), e.data);
        } else {
            EXPECT_EQ(place, nullptr);
        }
    }
    EXPECT_EQ(Tree().m_hRoot, Tree().GetRootItem());

    // Later focuses keep the items and the selection.
    Tree().SelectItem(Find(u"Lakeside"));
    host.SetFocus();
    page->SetFocus();
    Pump();
    EXPECT_EQ(Tree().GetCount(), 6u);
    EXPECT_EQ(Tree().GetSelectedItem(), Find(u"Lakeside"));
}

TEST_F(RestaurantTreeTest, OnlyADistrictOpensByTapEnterOrSoftKey) {
    ASSERT_TRUE(WriteGuide(BuildCities));
    ASSERT_TRUE(OpenGuide());
    MakePage();
    ASSERT_TRUE(Tree().m_bFilled);

    // Root and cities open nothing, by any way.
    for (const char16_t* text : {u"Recommended Restaurants", u"Tarvo"}) {
        SCOPED_TRACE(CString(text).GetLength());
        TapItem(Find(text));
        EXPECT_EQ(page->m_nMode, 0);
        Tree().SelectItem(Find(text));
        Key(VK_RETURN, '\r');
        EXPECT_EQ(page->m_nMode, 0);
        page->OnSoftKey1();
        EXPECT_EQ(page->m_nMode, 0);
        EXPECT_TRUE(Tree().IsWindowVisible());
    }

    // A tap opens the tapped district even while another item is selected.
    Tree().SelectItem(Find(u"Tarvo"));
    TapItem(Find(u"Lakeside"));
    EXPECT_EQ(page->m_nMode, 1);
    EXPECT_FALSE(Tree().IsWindowVisible());
    Reset();

    // The notification names the tapped item; the caret elsewhere does not matter.
    Tree().SelectItem(Find(u"Tarvo"));
    NMTVCLICK click{};
    click.hdr.hwndFrom = Tree().m_hWnd;
    click.hdr.idFrom = IDC_RESTAURANT_TREE;
    click.hdr.code = NM_CLICK;
    click.hItem = Find(u"Old Harbour");
    page->SendMessage(WM_NOTIFY, IDC_RESTAURANT_TREE, (LPARAM)&click);
    EXPECT_EQ(page->m_nMode, 1);
    EXPECT_EQ(Tree().GetSelectedItem(), Find(u"Tarvo"));
    Reset();

    Tree().SelectItem(Find(u"Hill"));
    Key(VK_RETURN, '\r');
    EXPECT_EQ(page->m_nMode, 1);
    Reset();

    Tree().SelectItem(Find(u"Old Harbour"));
    page->OnSoftKey1();
    EXPECT_EQ(page->m_nMode, 1);
}

TEST_F(RestaurantTreeTest, ADragFromADistrictOpensNothing) {
    ASSERT_TRUE(WriteGuide(BuildCities));
    ASSERT_TRUE(OpenGuide());
    MakePage();
    CRect rc;
    ASSERT_TRUE(Tree().GetItemRect(Find(u"Lakeside"), &rc, TRUE));
    Tree().ClientToScreen(&rc);
    const int x = rc.left + 2, y = (rc.top + rc.bottom) / 2;
    // Pressed on the district, released on the row above it.
    DevicePointer(WM_LBUTTONDOWN, x, y);
    DevicePointer(WM_MOUSEMOVE, x, y - rc.Height() / 2);
    DevicePointer(WM_LBUTTONUP, x, y - rc.Height());
    Pump();
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_TRUE(Tree().IsWindowVisible());
    EXPECT_EQ(Tree().GetSelectedItem(), Find(u"Lakeside"));
    // A tap on it still opens it.
    TapItem(Find(u"Lakeside"));
    EXPECT_EQ(page->m_nMode, 1);
}

TEST_F(RestaurantTreeTest, ACityShowsItsFoldInItsImage) {
    ASSERT_TRUE(WriteGuide(BuildCities));
    ASSERT_TRUE(OpenGuide());
    MakePage();
    auto imageOf = [&](const char16_t* text) {
        int image = -1, selected = -1;
        Tree().GetItemImage(Find(text), image, selected);
        EXPECT_EQ(image, selected);
        return image;
    };
    Tree().SelectItem(Find(u"Tarvo"));
    Key(VK_LEFT);  // folds the city
    EXPECT_FALSE(Tree().GetItemState(Find(u"Tarvo"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(imageOf(u"Tarvo"), 1);
    Key(VK_RIGHT);  // unfolds it
    EXPECT_EQ(imageOf(u"Tarvo"), 2);
    Key(VK_LEFT);
    EXPECT_EQ(imageOf(u"Tarvo"), 1);

    // The root keeps its image when it folds.
    Tree().SelectItem(Tree().m_hRoot);
    Key(VK_LEFT);
    EXPECT_FALSE(Tree().GetItemState(Tree().m_hRoot, TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(imageOf(u"Recommended Restaurants"), 0);
}

// The tree as each screen holds it, and turned: it opens at its left edge with the root selected
// and in view, button, image and all, and selecting the widest district leaves it there, where
// the district's start shows; scrolled to the end first, the selection brings the view back as
// far as the district's own column at most.
TEST_F(RestaurantTreeTest, TheTreeOpensAtItsLeftEdgeAndASelectionShowsOnlyTheItemsStart) {
    const char16_t* const widest = u"The promenade by the old mill";
    ASSERT_TRUE(WriteGuide([widest](GuideDBBase_C* b) {
        BuildCities(b);
        b->AddDistrict(widest, 1, 50, 50, 90, 90, 0, 3);
    }));
    ASSERT_TRUE(OpenGuide());
    const int districtEdge = 2 + 2 * 19;  // the margin and two indents: a district's column
    for (const ScreenArea& c : kScreenAreas) {
        SCOPED_TRACE(c.screen);
        MakePage(c.width, c.height);
        auto sideways = [&] { return Tree().GetScrollPos(SB_HORZ); };
        EXPECT_EQ(Tree().GetSelectedItem(), Tree().m_hRoot);
        EXPECT_EQ(sideways(), 0) << "first focus";

        for (int i = 0; i < 6; ++i) Key(VK_DOWN);
        ASSERT_EQ(Tree().GetSelectedItem(), Find(widest));
        EXPECT_EQ(sideways(), 0) << "the widest selected";

        Tree().SendMessage(WM_HSCROLL, SB_RIGHT);
        const int end = sideways();
        Key(VK_UP);
        Key(VK_DOWN);
        EXPECT_EQ(sideways(), std::min(end, districtEdge)) << "selected again from the end";

        page->MoveWindow(0, 0, c.turnedWidth, c.turnedHeight);
        Pump();
        EXPECT_LE(sideways(), std::min(end, districtEdge)) << "turned";
        CRect label;
        ASSERT_TRUE(Tree().GetItemRect(Find(widest), &label, TRUE));
        CRect client;
        Tree().GetClientRect(&client);
        EXPECT_GE(label.left, 0) << "turned";
        EXPECT_LE(label.bottom, client.bottom) << "turned";
        page->DestroyWindow();
        page.reset();
    }
}

TEST_F(RestaurantTreeTest, ModesWorkOutsideTheMainFrame) {
    ASSERT_TRUE(WriteGuide(BuildCities));
    ASSERT_TRUE(OpenGuide());
    MakePage();
    // The page's parent is no main frame: there is no bar to relabel, and nothing breaks.
    page->SetMode(1);
    Pump();
    EXPECT_EQ(page->m_nMode, 1);
    EXPECT_FALSE(Tree().IsWindowVisible());
    EXPECT_TRUE(page->m_map.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &page->m_map);

    // Any other mode is stored and leaves the children as they are.
    page->SetMode(7);
    EXPECT_EQ(page->m_nMode, 7);
    EXPECT_TRUE(page->m_map.IsWindowVisible());
    page->SetMode(1);

    MSG back{};
    EXPECT_TRUE(page->OnBackKey(&back));
    Pump();
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_TRUE(Tree().IsWindowVisible());
    EXPECT_FALSE(page->m_map.IsWindowVisible());
    EXPECT_EQ(CWnd::GetFocus(), &Tree());
    EXPECT_FALSE(TraceHas("shell navigate back"));

    // In tree mode the Back key goes to the shell and still counts as handled.
    EXPECT_TRUE(page->OnBackKey(&back));
    EXPECT_TRUE(TraceHas("shell navigate back"));
    EXPECT_EQ(page->m_nMode, 0);

    page->OnSelectCity();
    EXPECT_EQ(page->m_nMode, 0);
    EXPECT_EQ(CWnd::GetFocus(), &Tree());
}

}  // namespace
