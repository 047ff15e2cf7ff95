// The framework's edit box and list box: the wrappers, the notifications reaching the page's map,
// and controls that take some keys for themselves and hand the rest to the default handling,
// with a page that refills the list from inside the list's own key handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Afx.h"
#include "AfxInternal.h"  // the framework's message filter, as its loops install it
#include "CoreHost.h"
#include "PlatformText.h"

namespace {

constexpr UINT kInputId = 4010;
constexpr UINT kListId = 4011;
constexpr int kScreenW = 240;
constexpr int kScreenH = 320;

std::vector<std::string> g_notes;

class Page;

// Up and Down go to the list; every other key edits.
class Input : public CEdit {
public:
    Page* m_pPage = nullptr;

protected:
    void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

// Up on the first entry goes back to the input box; the other keys move the selection.
class Candidates : public CListBox {
public:
    Page* m_pPage = nullptr;

protected:
    void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    DECLARE_MESSAGE_MAP()
};

class Page : public CWnd {
public:
    Input m_input;
    Candidates m_list;
    int m_refills = 0;

    void FocusList() { m_list.SetFocus(); }
    void FocusInput() {
        m_input.SetFocus();
        m_input.SetSel(0, -1);
    }

    // Every text change lists "<text> 0" .. "<text> 59" anew, the address of a counter as the
    // value of each, and selects the first.
    void Refill(const CString& text) {
        m_list.ResetContent();
        if (text.IsEmpty()) return;
        for (int i = 0; i < 60; ++i) {
            std::u16string entry = std::u16string((LPCWSTR)text) + u" " + PlatformUtf8ToUtf16(std::to_string(i));
            const int index = m_list.InsertString(-1, entry.c_str());
            m_list.SetItemDataPtr(index, &m_refills);
        }
    }

protected:
    void OnTextChange() {
        CString text;
        m_input.GetWindowText(text);
        g_notes.push_back("change " + PlatformUtf16ToUtf8((LPCWSTR)text));
        Refill(text);
    }
    // A choice refills the whole list with the chosen entry's text: the list's own key handler is
    // still running underneath.
    void OnSelChange() {
        const int sel = m_list.GetCurSel();
        CString text;
        m_list.GetText(sel, text);
        g_notes.push_back("select " + std::to_string(sel));
        ++m_refills;
        Refill(text);
        m_list.SetCurSel(sel);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Input, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Candidates, CListBox)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Page, CWnd)
    ON_EN_CHANGE(kInputId, OnTextChange)
    ON_LBN_SELCHANGE(kListId, OnSelChange)
END_MESSAGE_MAP()

void Input::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    if (m_pPage && (vk == VK_UP || vk == VK_DOWN)) m_pPage->FocusList();
    else CEdit::OnKeyDown(vk, repeat, flags);
}

void Candidates::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    if (m_pPage && vk == VK_UP && GetCurSel() <= 0) {
        m_pPage->FocusInput();
        return;
    }
    CListBox::OnKeyDown(vk, repeat, flags);
    // After the default handling (and the page's refill inside it) the list is read again.
    g_notes.push_back("after key " + std::to_string(GetCurSel()) + "/" + std::to_string(GetCount()));
}

class AfxControlsTest : public ::testing::Test {
protected:
    Page page;

    void SetUp() override {
        g_notes.clear();
        ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
        AfxInstallMessageFilter();
        RECT r{0, 0, kScreenW, kScreenH};
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1)),
                                  u"page", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        ASSERT_TRUE(page.m_input.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{40, 2, 238, 22},
                                        &page, kInputId));
        ASSERT_TRUE(page.m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
                                       RECT{0, 26, 240, 160}, &page, kListId));
        page.m_input.m_pPage = &page;
        page.m_list.m_pPage = &page;
        page.m_input.SetFocus();
    }
    void TearDown() override {
        page.DestroyWindow();
        AfxDeleteTempObjects();
        CoreShutdown();
    }
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CallMsgFilter(&msg, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        CorePaintAll();
    }
    void Key(UINT vk, WCHAR ch = 0) {
        DeviceKeyDown(vk, ch);
        DeviceKeyUp(vk);
        Pump();
    }
};

TEST_F(AfxControlsTest, EditWrappers) {
    CEdit& edit = page.m_input;
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_EQ(CWnd::FromHandlePermanent(edit.m_hWnd), &edit);
    edit.SetWindowText(u"dumplings");
    EXPECT_EQ(g_notes, std::vector<std::string>{"change dumplings"});
    edit.SetSel(2, 5);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 5);
    edit.SetSel(MAKELONG(0, -1));
    EXPECT_EQ(edit.GetSel(), (DWORD)MAKELONG(0, 9));
    edit.LimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);
    edit.SetLimitText(0);
    edit.Clear();
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_EQ(g_notes.back(), "change ");
    EXPECT_EQ(page.m_list.GetCount(), 0);
}

TEST_F(AfxControlsTest, ListWrappers) {
    CListBox& list = page.m_list;
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListBox)));
    EXPECT_EQ(list.AddString(u"pear"), 0);
    EXPECT_EQ(list.AddString(u"apple"), 0);  // sorted
    EXPECT_EQ(list.InsertString(-1, u"fig"), 2);  // inserted at the end, unsorted
    EXPECT_EQ(list.InsertString(7, u"kiwi"), LB_ERR);
    EXPECT_EQ(list.GetCount(), 3);
    CString text;
    list.GetText(1, text);
    EXPECT_EQ(std::u16string((LPCWSTR)text), u"pear");
    list.GetText(9, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(list.GetTextLen(2), 3);
    EXPECT_NE(list.SetItemDataPtr(2, &g_notes), LB_ERR);
    EXPECT_EQ(list.GetItemDataPtr(2), &g_notes);
    EXPECT_EQ(list.SetCurSel(1), 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_GT(list.GetItemHeight(), 0);
    EXPECT_EQ(list.GetTopIndex(), 0);
    list.SetDataLabel([](HWND, int index, LPARAM, std::string* label, void*) { *label = "#" + std::to_string(index); },
                      nullptr);
    std::string dump;
    list.SendMessage(WM_STANDIN_DESCRIBE, 0, (LPARAM)&dump);
    EXPECT_NE(dump.find("entry 1 \"pear\" selected data=#1\n"), std::string::npos) << dump;
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_TRUE(g_notes.empty());  // nothing that the program did was reported as the user's
}

// The list's own OnKeyDown runs the default handling, whose LBN_SELCHANGE makes the page empty
// and refill the list; the handler then goes on reading the new list.
TEST_F(AfxControlsTest, PageRefillsInsideTheListsKeyHandling) {
    DeviceChar(u'k');
    Pump();
    ASSERT_EQ(page.m_list.GetCount(), 60);
    Key(VK_DOWN);
    EXPECT_EQ(CWnd::GetFocus(), &page.m_list);
    g_notes.clear();
    Key(VK_DOWN);  // no selection yet: the first entry
    Key(VK_DOWN);
    Key(VK_NEXT);
    // Page Down moves by the entries shown less one.
    RECT client;
    page.m_list.GetClientRect(&client);
    const int paged = 1 + client.bottom / page.m_list.GetItemHeight() - 1;
    const std::string p = std::to_string(paged);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"select 0", "after key 0/60", "select 1", "after key 1/60",
                                                 "select " + p, "after key " + p + "/60"}));
    CString text;
    page.m_list.GetText(paged, text);
    EXPECT_EQ(std::u16string((LPCWSTR)text), u"k 0 1 " + PlatformUtf8ToUtf16(p) + u" " + PlatformUtf8ToUtf16(p));
    EXPECT_EQ(page.m_refills, 3);
    // Up from the first entry returns to the box with its text selected.
    page.m_list.SetCurSel(0);
    Key(VK_UP);
    EXPECT_EQ(CWnd::GetFocus(), &page.m_input);
    EXPECT_EQ(page.m_input.GetSel(), (DWORD)MAKELONG(0, 1));
    // Left and Right stay with the box; '\r' of Enter is no text.
    Key(VK_RIGHT);
    Key(VK_RETURN, u'\r');
    DeviceChar(u'i');
    Pump();
    CString typed;
    page.m_input.GetWindowText(typed);
    EXPECT_EQ(std::u16string((LPCWSTR)typed), u"ki");
}

}  // namespace
