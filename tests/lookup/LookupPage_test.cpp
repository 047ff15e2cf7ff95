// The lookup pages in a host window: the layout of a page too small for its controls, a list
// that refuses an entry, the focus state that follows a focus the page did not give, and the
// preview's scroll when a record is chosen again.
#include <string>
#include <vector>

#include "LookupPages.h"
#include "LookupTestSupport.h"

namespace {

class LookupPageTest : public LookupTest {
protected:
    void Make(CWnd& page, int w, int h) {
        ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{0, 0, w, h}, &host,
                                AFX_IDW_PANE_FIRST));
        Pump();
    }
    static CRect WindowRect(CWnd& wnd) {
        CRect r;
        wnd.GetWindowRect(&r);
        return r;
    }
};

TEST_F(LookupPageTest, PageTooSmallForItsControlsGivesThemNoRoomInsteadOfNegativeSizes) {
    struct Case {
        int w, h;
    };
    const Case cases[] = {{240, 30}, {6, 294}, {4, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        VarloPage_C varlo(&data);
        Make(varlo, c.w, c.h);
        EnglishPage_C english(&data);
        Make(english, c.w, c.h);
        CWnd* controls[] = {&varlo.m_input, &varlo.m_list, &varlo.m_view,
                            &english.m_input, &english.m_list, &english.m_view};
        for (CWnd* control : controls) {
            CRect r = WindowRect(*control);
            EXPECT_GE(r.Width(), 0);
            EXPECT_GE(r.Height(), 0);
        }
        // A short page: the list keeps its minimum and the view below it gets nothing.
        if (c.h / 2 - (varlo.m_nCtrlHeight + 4) < 4 * varlo.m_nCtrlHeight) {
            EXPECT_EQ(WindowRect(varlo.m_list).Height(), 4 * varlo.m_nCtrlHeight);
            EXPECT_EQ(WindowRect(varlo.m_view).Height(), 0);
        }
        varlo.DestroyWindow();
        english.DestroyWindow();
    }
}

// A list box that cannot take its third entry, and what the page asked of it.
WNDPROC s_listProc = nullptr;
int s_inserts = 0;
std::vector<WPARAM> s_itemDataIndexes;

LRESULT RefusingList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == LB_INSERTSTRING && ++s_inserts == 3) return LB_ERRSPACE;
    if (message == LB_SETITEMDATA || message == LB_SETCURSEL) s_itemDataIndexes.push_back(wParam);
    return CallWindowProc(s_listProc, hwnd, message, wParam, lParam);
}

TEST_F(LookupPageTest, EntryTheListRefusesEndsTheFilling) {
    VarloPage_C page(&data);
    Make(page, 240, 294);
    s_inserts = 0;
    s_itemDataIndexes.clear();
    s_listProc = (WNDPROC)SetWindowLongPtr(page.m_list.m_hWnd, GWLP_WNDPROC, (LONG_PTR)RefusingList);
    page.m_input.SetWindowText(u"rated");  // the change searches and fills the list
    SetWindowLongPtr(page.m_list.m_hWnd, GWLP_WNDPROC, (LONG_PTR)s_listProc);

    EXPECT_EQ(s_inserts, 3) << "no entry tried after the refused one";
    EXPECT_EQ(page.m_list.SendMessage(LB_GETCOUNT), 2);
    for (WPARAM index : s_itemDataIndexes) EXPECT_LT(index, 2u);
    // The first exact match was selected and previewed before the list gave up.
    EXPECT_EQ(page.m_list.SendMessage(LB_GETCURSEL), 0);
    EXPECT_EQ(page.m_view.m_pRecord, Food(FOOD_RATE1));
    std::string list = Describe(page.m_list.m_hWnd);
    EXPECT_NE(list.find("selected data=food 2"), std::string::npos) << list;
}

TEST_F(LookupPageTest, FocusGivenFromOutsideMovesTheStateAndTheFrame) {
    EnglishPage_C page(&data);
    Make(page, 240, 294);
    page.SetFocus();
    Pump();
    EXPECT_EQ(page.m_nFocus, 0);
    EXPECT_EQ(CWnd::GetFocus(), &page.m_input);
    CRect list = WindowRect(page.m_list);
    // The frame is one pixel outside the focused control, in blue.
    EXPECT_NE(Pixel(list.left + 2, list.top - 1), 0x0000FFu);

    page.m_list.SetFocus();  // as a tap on the list would
    Pump();
    EXPECT_EQ(page.m_nFocus, 2);
    EXPECT_EQ(Pixel(list.left + 2, list.top - 1), 0x0000FFu);
    // Shown again later, the page gives the focus back to the list.
    host.SetFocus();
    page.SetFocus();
    Pump();
    EXPECT_EQ(CWnd::GetFocus(), &page.m_list);
}

TEST_F(LookupPageTest, ChoosingTheRecordShownKeepsItsScrollAnotherStartsAtTheTop) {
    VarloPage_C page(&data);
    // A page short enough for the preview of the record to scroll.
    Make(page, 240, 140);
    page.m_input.SetWindowText(u"rated");
    Pump();
    ASSERT_EQ(page.m_view.m_pRecord, Food(FOOD_RATE1));
    page.m_view.ScrollBy(5);
    ASSERT_EQ(page.m_view.ScrollPos(), 5);
    page.ShowRecord(Food(FOOD_RATE1));
    EXPECT_EQ(page.m_view.ScrollPos(), 5);
    page.ShowRecord(Food(FOOD_RATE2));
    EXPECT_EQ(page.m_view.ScrollPos(), 0);
    EXPECT_EQ(page.m_view.m_pRecord, Food(FOOD_RATE2));
}

}  // namespace
