// The recommendation page, its tree and the HTML view dialog in-process, on a fresh window system
// per test and a small guide. The HTML view control is stood in for by a recorder of the
// messages it is sent, which can also report a link as the control does.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "AfxInternal.h"
#include "CoreHost.h"
#include "DataAccess.h"
#include "GuideFixture.h"
#include "HtmlViewDlg.h"
#include "ProgramResources.h"
#include "PtrList.h"
#include "RecommandPage.h"
#include "RecommendGuide.h"
#include "Trace.h"
#include "XmlHtmlPage.h"
#include "bwUtfString.h"
#include "resource.h"

namespace {

// What the stand-in control was sent, one line per message.
struct HtmlRecorder {
    HWND hwnd = nullptr;
    std::vector<std::string> log;
};
// The window procedure is a free function and reaches the fixture's recorder only through this
// pointer, which is set in SetUp and cleared in TearDown; while it is null, messages are passed on
// without being logged.
HtmlRecorder* g_recorder = nullptr;

// Logs the four messages the tests check, each with a fixed prefix. Every message, logged or not,
// still goes on to DefWindowProc, so the window sizes, takes focus and keeps its text as a plain
// window does.
LRESULT RecorderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_recorder) {
        switch (message) {
        case WM_CREATE: g_recorder->hwnd = hwnd; break;
        // An empty text is logged as "settext " with a trailing space, which is the form the
        // expected logs use for the clearing messages.
        case WM_SETTEXT: g_recorder->log.push_back("settext " + bwToUtf8((LPCWSTR)lParam)); break;
        case DTM_ADDTEXTW: g_recorder->log.push_back("add " + bwToUtf8((LPCWSTR)lParam)); break;
        case DTM_ENDOFSOURCE: g_recorder->log.push_back("end"); break;
        // The anchor name arrives as a narrow string and is logged as it is, while the other texts
        // are UTF-16 and converted with bwToUtf8; the link test expects accented names here
        // already in UTF-8.
        case DTM_ANCHOR: g_recorder->log.push_back(std::string("anchor ") + (const char*)lParam); break;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Reports a link as the control does; a null target is sent as it is.
void SendHotSpot(HWND control, LPCWSTR target) {
    // Zero-initialized, so every field that is not set below is empty.
    NM_HTMLVIEWW notify{};
    notify.hdr.hwndFrom = control;
    notify.hdr.idFrom = IDC_HTML_VIEW;
    notify.hdr.code = NM_HOTSPOT;
    notify.szTarget = target;
    // SendMessage is synchronous, so this returns only after the parent (the dialog) has handled
    // the link, including any message box or nested dialog it runs in the meantime.
    SendMessage(GetParent(control), WM_NOTIFY, IDC_HTML_VIEW, (LPARAM)&notify);
}

// Stands where the main frame stands: its focus goes on to the page, as the frame's does when a
// dialog over it has closed.
class FrameStandIn : public CWnd {
public:
    // Set by MakePage once the page window exists; until then, focus on the frame goes nowhere.
    CWnd* page = nullptr;

protected:
    // Passing focus on lets a test give the page a fresh focus by focusing the frame first; the
    // checked m_hWnd keeps a destroyed page from being focused.
    void OnSetFocus(CWnd*) {
        if (page && page->m_hWnd) page->SetFocus();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FrameStandIn, CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class RecommendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CoreInit(240, 320));
        ASSERT_TRUE(RegisterProgramResources());
        // Every trace line is appended to `trace`, which TraceCount searches.
        SetTraceSink(&RecommendTest::Sink, this);
        AfxInstallMessageFilter();
        // Each time a loop has nothing to do it runs the next step; without steps no input can
        // come any more and the loop ends.
        hooks.wait = [](void* context, DWORD) -> BOOL {
            auto* self = static_cast<RecommendTest*>(context);
            if (self->steps.empty()) return FALSE;
            // The step is moved out and popped before it runs, so a step that queues further steps
            // or opens a nested loop, which waits again, finds the queue already advanced and
            // cannot run itself twice.
            std::function<void()> step = std::move(self->steps.front());
            self->steps.pop_front();
            step();
            return TRUE;
        };
        hooks.context = this;
        // From here on, any loop that waits calls hooks.wait, with `this` as its context.
        CoreSetHostHooks(&hooks);
        WNDCLASS wc{};
        wc.lpfnWndProc = RecorderProc;
        wc.lpszClassName = WC_HTMLVIEW;
        ASSERT_NE(RegisterClass(&wc), 0);
        // Hooked before the parent and any dialog exist, so the control's WM_CREATE is recorded.
        g_recorder = &recorder;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"parent", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274,
                                    nullptr, nullptr));
    }
    // The page is destroyed before its parent, and both before the recorder is unhooked and the
    // core shut down. Resources are registered again at the end so that a test which replaced the
    // tables leaves no change behind.
    void TearDown() override {
        page.DestroyWindow();
        parent.DestroyWindow();
        g_recorder = nullptr;
        AfxDeleteTempObjects();
        CoreSetHostHooks(nullptr);
        SetTraceSink(nullptr, nullptr);
        CoreShutdown();
        RegisterProgramResources();
    }

    // Builds the small guide into the fixture, writes it out and opens that folder through the
    // data access the page was given. A failing ASSERT here returns only from this helper, not
    // from the calling test.
    void OpenGuide(const RecommendGuideOptions& options = {}) {
        GuideDBBase_C* builder = fixture.Builder();
        ASSERT_NE(builder, nullptr);
        BuildRecommendGuide(builder, options);
        ASSERT_TRUE(fixture.Write());
        ASSERT_TRUE(access.OpenFolder(fixture.Folder(), u"varlo"));
    }

    void MakePage() {
        // The page covers the parent's whole 240 by 274 client area, under control id 59650.
        ASSERT_TRUE(page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 240, 274), &parent,
                                59650));
        // Linked only after creation, so the frame's focus handler never forwards to a window that
        // is not there.
        parent.page = &page;
        Pump();
    }

    // Dispatches queued messages without waiting, so it never calls the wait hook and never runs a
    // step. Each message first goes through the installed message filter, and a message the filter
    // takes is not dispatched.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (!CallMsgFilter(&msg, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }
    // A full press and release through device input, so handlers that act only on key-up, such as
    // the dialog's Back key, see both.
    void Key(UINT vk, WCHAR ch = 0) {
        DeviceKeyDown(vk, ch);
        DeviceKeyUp(vk);
    }
    // Taps 2 pixels inside the left edge of the item's text rectangle, at its vertical middle,
    // then converts to screen coordinates for the device pointer. For example, a text rectangle
    // from (30,40) to (90,56) gives the client point (32,48).
    void TapItem(HTREEITEM item) {
        CRect r;
        ASSERT_TRUE(page.m_tree.GetItemRect(item, &r, TRUE));
        CPoint p(r.left + 2, (r.top + r.bottom) / 2);
        page.m_tree.ClientToScreen(&p);
        DevicePointer(WM_LBUTTONDOWN, p.x, p.y);
        DevicePointer(WM_LBUTTONUP, p.x, p.y);
    }

    // Texts and images of the items below `item`, depth first, as "depth text image".
    std::vector<std::string> Items(HTREEITEM item, int depth = 0) {
        std::vector<std::string> out;
        // Each item is followed by its children, one level deeper, before its next sibling, so the
        // lines come out in display order.
        for (; item; item = page.m_tree.GetNextSiblingItem(item)) {
            int image = -1, selected = -1;
            page.m_tree.GetItemImage(item, image, selected);
            // The selected image is appended after a slash only when it differs from the normal
            // one: image 1 with selected image 2 gives "0 Typical Meal 1/2", while equal images
            // give "0 Typical Meal 2".
            out.push_back(std::to_string(depth) + " " + bwToUtf8(page.m_tree.GetItemText(item)) + " " +
                          std::to_string(image) + (image == selected ? "" : "/" + std::to_string(selected)));
            for (const std::string& line : Items(page.m_tree.GetChildItem(item), depth + 1)) out.push_back(line);
        }
        return out;
    }
    HTREEITEM FindItem(const char16_t* text) {
        // Walks only visible items in display order, so an item under a folded group is not found;
        // the first match wins, and null means none.
        for (HTREEITEM item = page.m_tree.GetRootItem(); item; item = page.m_tree.GetNextItem(item, TVGN_NEXTVISIBLE))
            if (page.m_tree.GetItemText(item) == CString(text)) return item;
        return nullptr;
    }

    // Counts lines that contain `part`, not occurrences, so a line holding it twice counts once.
    int TraceCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : trace)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
    static void Sink(const char* line, void* context) { static_cast<RecommendTest*>(context)->trace.push_back(line); }

    CoreHostHooks hooks{};
    // Run one per idle wait, in queue order, from whichever loop is waiting, whether that is a
    // modal dialog, a message box or a nested dialog.
    std::deque<std::function<void()>> steps;
    std::vector<std::string> trace;
    HtmlRecorder recorder;
    GuideFixture fixture;
    DataAccess_C access;
    FrameStandIn parent;
    // Declared last, so it is built after, and destroyed before, the data access it holds and its
    // parent; TearDown destroys its window earlier still.
    RecommandPage_C page{&access};
};

// ---- the tree ----

TEST_F(RecommendTest, TreeFillsOnceOnTheFirstFocusWhileTheDataIsOpen) {
    MakePage();
    page.SetFocus();
    Pump();
    // The data is not open yet: the tree stays empty and tries again at the next focus.
    EXPECT_EQ(page.m_tree.GetCount(), 0u);
    EXPECT_EQ(page.m_tree.m_bFilled, 0);
    // Focus given to the page ends up on its tree.
    EXPECT_EQ(CWnd::GetFocus(), &page.m_tree);
    EXPECT_EQ(TraceCount("shell focus"), 1);

    OpenGuide();
    // Focus moves to the frame and back, so the page gets a new focus now that the data is open.
    parent.SetFocus();
    page.SetFocus();
    Pump();
    // Each line is depth, text and image: the root uses image 0, the open groups 2 and the page
    // items 3.
    const std::vector<std::string> expected = {
        "0 Recommended Dishes 0", "1 Regional Food 2", "2 Orvela 3",    "2 Brokenland 3",
        "1 Typical Meal 2",       "2 Sunday lunch 3",
    };
    EXPECT_EQ(Items(page.m_tree.GetRootItem()), expected);
    EXPECT_EQ(page.m_tree.m_bFilled, 1);
    EXPECT_EQ(page.m_tree.GetImageList(TVSIL_NORMAL)->GetImageCount(), 4);
    for (HTREEITEM group : {page.m_tree.m_hRoot, page.m_tree.m_hRegional, page.m_tree.m_hTypical})
        EXPECT_TRUE(page.m_tree.GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED);
    // Each page item carries its page from the data's lists.
    auto* regionPage = static_cast<XmlHtmlPage_V*>(access.GetRegionPages()->head->item);
    // Orvela is the first region page in the data's list, so its item must carry the head of that
    // list, while the group item carries zero.
    EXPECT_EQ(page.m_tree.GetItemData(FindItem(u"Orvela")), (DWORD_PTR)regionPage);
    EXPECT_EQ(page.m_tree.GetItemData(page.m_tree.m_hRegional), 0u);

    // A later focus does not fill again: the same items stay.
    HTREEITEM orvela = FindItem(u"Orvela");
    parent.SetFocus();
    page.SetFocus();
    Pump();
    EXPECT_EQ(FindItem(u"Orvela"), orvela);
    EXPECT_EQ(page.m_tree.GetCount(), 6u);
}

TEST_F(RecommendTest, GroupsWithoutPagesStillShowExpanded) {
    struct Case {
        RecommendGuideOptions options;
        std::vector<std::string> items;
    };
    // The first case has no region pages and the second no meal page; the group left without
    // children is still listed, and still reported as expanded.
    const Case cases[] = {
        {{false, true}, {"0 Recommended Dishes 0", "1 Regional Food 2", "1 Typical Meal 2", "2 Sunday lunch 3"}},
        {{true, false}, {"0 Recommended Dishes 0", "1 Regional Food 2", "2 Orvela 3", "2 Brokenland 3",
                         "1 Typical Meal 2"}},
    };
    for (const Case& c : cases) {
        GuideFixture own;
        BuildRecommendGuide(own.Builder(), c.options);
        ASSERT_TRUE(own.Write());
        ASSERT_TRUE(access.OpenFolder(own.Folder(), u"varlo"));
        // Cleared by hand so that FillTree fills again for each case; the page is made only once,
        // and each case closes its data at the end so the next one can open its own folder.
        page.m_tree.m_bFilled = 0;
        if (!page.m_hWnd) MakePage();
        page.m_tree.FillTree();
        EXPECT_EQ(Items(page.m_tree.GetRootItem()), c.items);
        for (HTREEITEM group : {page.m_tree.m_hRegional, page.m_tree.m_hTypical})
            EXPECT_TRUE(page.m_tree.GetItemState(group, TVIS_EXPANDED) & TVIS_EXPANDED);
        access.Close();
    }
}

TEST_F(RecommendTest, FoldingAGroupSwapsItsFolderImageOnly) {
    OpenGuide();
    MakePage();
    page.SetFocus();
    Pump();
    page.m_tree.SelectItem(page.m_tree.m_hTypical);
    // Left folds the selected Typical group, which shows as folder image 1 in place of 2; Right
    // unfolds it and brings back 2.
    Key(VK_LEFT);
    Pump();
    EXPECT_EQ(Items(page.m_tree.m_hTypical)[0], "0 Typical Meal 1");
    Key(VK_RIGHT);
    Pump();
    EXPECT_EQ(Items(page.m_tree.m_hTypical)[0], "0 Typical Meal 2");
    // The root folds without changing its image.
    page.m_tree.SelectItem(page.m_tree.m_hRoot);
    Key(VK_LEFT);
    Pump();
    EXPECT_EQ(Items(page.m_tree.m_hRoot)[0], "0 Recommended Dishes 0");
}

TEST_F(RecommendTest, GoAndEnterOpenOnlyPagesAndTheSamePageConvertsOnce) {
    OpenGuide();
    MakePage();
    page.SetFocus();
    Pump();
    // The root and the groups open nothing, by "Go" or by Enter.
    for (HTREEITEM item : {page.m_tree.m_hRoot, page.m_tree.m_hRegional, page.m_tree.m_hTypical}) {
        page.m_tree.SelectItem(item);
        // Each item gets both the soft key and Enter, and no dialog may open from either.
        page.OnSoftKey1();
        Key(VK_RETURN, u'\r');
        Pump();
    }
    EXPECT_EQ(TraceCount("dialog opened"), 0);

    HTREEITEM orvela = FindItem(u"Orvela");
    auto* regionPage = reinterpret_cast<XmlHtmlPage_V*>(page.m_tree.GetItemData(orvela));
    page.m_tree.SelectItem(orvela);
    std::vector<std::string> firstLog, secondLog;
    // Runs from the dialog's loop while the dialog is open: it copies the log and then closes the
    // dialog with Back, so OnSoftKey1 returns only after the dialog has closed.
    steps.push_back([&] {
        firstLog = recorder.log;
        Key(VK_TBACK);
    });
    page.OnSoftKey1();
    ASSERT_TRUE(regionPage->m_bConverted);
    const char16_t* html = regionPage->GetHtml();
    ASSERT_NE(html, nullptr);
    // The control is emptied when made, then fed the whole page at once.
    const std::vector<std::string> fed = {"settext ", "settext ", "add " + bwToUtf8(html), "end"};
    EXPECT_EQ(firstLog, fed);

    // Enter opens it again with the same text, which is not converted again.
    recorder.log.clear();
    steps.push_back([&] {
        secondLog = recorder.log;
        Key(VK_TBACK);
    });
    Key(VK_RETURN, u'\r');
    Pump();
    EXPECT_EQ(secondLog, fed);
    // The same pointer as before, so the HTML was not built a second time.
    EXPECT_EQ(regionPage->GetHtml(), html);
    EXPECT_EQ(TraceCount("dialog opened 101"), 2);
    EXPECT_EQ(TraceCount("dialog closed 101"), 2);
    // The tree has the focus back with the same selection.
    EXPECT_EQ(CWnd::GetFocus(), &page.m_tree);
    EXPECT_EQ(page.m_tree.GetSelectedItem(), orvela);
}

TEST_F(RecommendTest, TapOpensAPageWithoutSelectingItFirstAndAGroupNot) {
    OpenGuide();
    MakePage();
    page.SetFocus();
    Pump();
    TapItem(page.m_tree.m_hTypical);
    Pump();
    EXPECT_EQ(TraceCount("dialog opened"), 0);

    // The root is selected first, so the tap lands on an item that is not selected.
    page.m_tree.SelectItem(page.m_tree.m_hRoot);
    bool fed = false;
    steps.push_back([&] {
        // Four entries in all: the two clears, then the add, which must hold the meal's title,
        // then the end marker.
        fed = recorder.log.size() == 4 && recorder.log[2].find("Sunday lunch") != std::string::npos;
        Key(VK_TBACK);
    });
    TapItem(FindItem(u"Sunday lunch"));
    Pump();
    EXPECT_TRUE(fed);
    EXPECT_EQ(TraceCount("dialog closed 101"), 1);
}

TEST_F(RecommendTest, PageThatDoesNotConvertOpensEmptyAndStillCloses) {
    OpenGuide();
    MakePage();
    page.SetFocus();
    Pump();
    page.m_tree.SelectItem(FindItem(u"Brokenland"));
    std::vector<std::string> log;
    // Closes through the ID_TREE command instead of the Back key, so that this path is checked
    // too.
    steps.push_back([&] {
        log = recorder.log;
        CWnd* dialog = CWnd::GetActiveWindow();
        ASSERT_NE(dialog, nullptr);
        dialog->SendMessage(WM_COMMAND, ID_TREE, 0);
    });
    page.OnSoftKey1();
    // The text that does not convert still yields an empty add and the end marker.
    EXPECT_EQ(log, (std::vector<std::string>{"settext ", "settext ", "add ", "end"}));
    EXPECT_EQ(TraceCount("dialog closed 101"), 1);
    // "Tree" closes under the wait cursor.
    EXPECT_EQ(TraceCount("wait cursor on"), 2);
    // The tree is still usable: the next page opens.
    page.m_tree.SelectItem(FindItem(u"Orvela"));
    // The region page opens and closes after the failed one.
    steps.push_back([&] { Key(VK_TBACK); });
    page.OnSoftKey1();
    EXPECT_EQ(TraceCount("dialog closed 101"), 2);
}

TEST_F(RecommendTest, BackKeyOnThePageGoesToTheShell) {
    OpenGuide();
    MakePage();
    page.SetFocus();
    Pump();
    for (HTREEITEM item : {page.m_tree.m_hRoot, FindItem(u"Orvela")}) {
        page.m_tree.SelectItem(item);
        // The Back key on the page is handled for the root and for a page item alike, and opens no
        // dialog.
        EXPECT_TRUE(page.OnBackKey(nullptr));
    }
    EXPECT_EQ(TraceCount("shell navigate back"), 2);
    EXPECT_EQ(TraceCount("dialog opened"), 0);
}

// ---- the HTML view dialog ----

class HtmlViewDlgTest : public RecommendTest {
protected:
    // Runs the dialog on `html` with the steps queued; returns its result.
    INT_PTR RunDialog(const std::u16string& html, DataAccess_C* data) {
        // Points into the caller's string, which lives until DoModal below returns.
        param.html = html.c_str();
        param.data = data;
        // Kept in a member so that queued steps can reach the dialog while DoModal runs.
        dialog = std::make_unique<HtmlViewDlg_C>(&parent, &param);
        return dialog->DoModal();
    }
    HtmlViewDlgParam param;
    std::unique_ptr<HtmlViewDlg_C> dialog;
};

TEST_F(HtmlViewDlgTest, ControlCoversTheClientAreaAfterSizingAndFollowsItsChanges) {
    CRect client, control, resizedClient, resizedControl;
    steps.push_back([&] {
        dialog->GetClientRect(&client);
        dialog->ClientToScreen(&client);
        GetWindowRect(recorder.hwnd, &control);
        // Resized inside the running dialog, so the control must follow the new client area.
        dialog->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
        dialog->GetClientRect(&resizedClient);
        dialog->ClientToScreen(&resizedClient);
        GetWindowRect(recorder.hwnd, &resizedControl);
        // ID_TREE ends the dialog, and the test expects IDOK from it.
        dialog->SendMessage(WM_COMMAND, ID_TREE, 0);
    });
    EXPECT_EQ(RunDialog(u"<p>x</p>", &access), IDOK);
    // Full screen above the menu bar, below the title strip.
    EXPECT_EQ(client.Width(), 240);
    EXPECT_GT(client.Height(), 200);
    EXPECT_EQ(control, client);
    EXPECT_EQ(resizedControl, resizedClient);
    EXPECT_EQ(resizedControl.Width(), 200);
}

TEST_F(HtmlViewDlgTest, ControlIsFocusedWithItsIdAndTopJumpsToTheTitle) {
    HWND focus = nullptr;
    int id = 0;
    steps.push_back([&] {
        focus = GetFocus();
        id = GetDlgCtrlID(recorder.hwnd);
        recorder.log.clear();
        // The ID_TOP command and a "#top" hot spot must each send one jump to anchor "top".
        dialog->SendMessage(WM_COMMAND, ID_TOP, 0);
        SendHotSpot(recorder.hwnd, u"#top");
        Key(VK_TBACK);
    });
    RunDialog(u"<h1><a name=\"top\">T</a></h1>", &access);
    EXPECT_EQ(focus, recorder.hwnd);
    EXPECT_EQ(id, IDC_HTML_VIEW);
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"anchor top", "anchor top"}));
}

TEST_F(HtmlViewDlgTest, LinksJumpOnlyWithinThePageAndKeepAccentedNames) {
    struct Case {
        const char16_t* target;
        const char* sent;  // null: no jump
    };
    const Case cases[] = {
        {u"#Soups", "anchor Soups"},
        {u"#Doran\u00e9s breads", "anchor Doran\xc3\xa9s breads"},  // every letter as it is, in UTF-8
        {u"#Kor &amp; Belisa", "anchor Kor &amp; Belisa"},
        {u"#", "anchor "},
        {u"other.html#Soups", nullptr},  // another document: no jump here
        {u"http://example.com/", nullptr},
        {nullptr, nullptr},  // a link without target does nothing
    };
    std::vector<std::vector<std::string>> logs;
    steps.push_back([&] {
        for (const Case& c : cases) {
            recorder.log.clear();
            SendHotSpot(recorder.hwnd, c.target);
            logs.push_back(recorder.log);
        }
        Key(VK_TBACK);
    });
    RunDialog(u"<p>x</p>", &access);
    // One log per case, so a missing step shows up as a size mismatch before the cases are
    // compared.
    ASSERT_EQ(logs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<std::string> expected;
        if (cases[i].sent) expected.push_back(cases[i].sent);
        EXPECT_EQ(logs[i], expected) << i;
    }
    EXPECT_EQ(TraceCount("messagebox"), 0);
}

TEST(HtmlLinkTargetTest, FoodNumberIsReadRightAfterTheMarkerWithinBounds) {
    struct Case {
        const char16_t* target;
        HtmlLinkTarget::Kind kind;
        uint32_t food;
        const char16_t* anchor;
    };
    const Case cases[] = {
        {u"foodid://12", HtmlLinkTarget::FOOD, 12, u""},
        {u"foodid://12abc", HtmlLinkTarget::FOOD, 12, u""},
        {u"x-foodid://7", HtmlLinkTarget::FOOD, 7, u""},  // the marker anywhere: the number after it
        {u"#foodid://7", HtmlLinkTarget::FOOD, 7, u""},
        {u"foodid://", HtmlLinkTarget::FOOD, 0, u""},
        {u"foodid://abc", HtmlLinkTarget::FOOD, 0, u""},
        {u"foodid://-3", HtmlLinkTarget::FOOD, 0, u""},
        {u"foodid://4294967295", HtmlLinkTarget::FOOD, 4294967295u, u""},
        {u"foodid://4294967296", HtmlLinkTarget::FOOD, 0, u""},  // beyond any id
        {u"foodid://99999999999999999999999", HtmlLinkTarget::FOOD, 0, u""},
        {u"#Soups", HtmlLinkTarget::ANCHOR, 0, u"Soups"},
        {u"a#Soups", HtmlLinkTarget::NONE, 0, u""},
        {u"", HtmlLinkTarget::NONE, 0, u""},
    };
    for (const Case& c : cases) {
        HtmlLinkTarget link = ParseHtmlLinkTarget(c.target);
        EXPECT_EQ(link.kind, c.kind) << bwToUtf8(c.target);
        EXPECT_EQ(link.foodId, c.food) << bwToUtf8(c.target);
        EXPECT_EQ(bwToUtf8(link.anchor), bwToUtf8(c.anchor)) << bwToUtf8(c.target);
    }
}

TEST_F(HtmlViewDlgTest, UnknownFoodShowsTheTargetUnderTheNotFoundCaptionAndTheDialogStays) {
    OpenGuide();
    const char16_t* const targets[] = {u"foodid://99", u"foodid://", u"foodid://99999999999999999999"};
    bool stillOpen = true;
    for (const char16_t* target : targets) {
        // The target is captured by value, because the loop variable moves on before the step
        // runs.
        steps.push_back([&, target] { SendHotSpot(recorder.hwnd, target); });
        // The message box waits for its answer.
        steps.push_back([&] { Key(VK_RETURN, u'\r'); });
    }
    steps.push_back([&] {
        stillOpen = CWnd::GetActiveWindow() == dialog.get();
        Key(VK_TBACK);
    });
    EXPECT_EQ(RunDialog(u"<p>x</p>", &access), IDOK);
    EXPECT_TRUE(stillOpen);
    // The message box trace must hold the caption and, in quotes, the target exactly as it was
    // sent.
    for (const char16_t* target : targets)
        EXPECT_EQ(TraceCount("messagebox \"Can't find this food link.\" \"" + bwToUtf8(target) + "\""), 1)
            << bwToUtf8(target);
}

TEST_F(HtmlViewDlgTest, KnownFoodOpensItsExplanationAndThenTheDialogIsInFrontWithItsControlFocused) {
    OpenGuide();
    HWND focus = nullptr;
    CWnd* active = nullptr;
    std::string shown;
    // SendHotSpot returns only after the explanation has closed: the next queued step runs inside
    // the explanation's own loop and presses Back there, and only then are focus and the active
    // window read here.
    steps.push_back([&] {
        SendHotSpot(recorder.hwnd, u"foodid://1");
        // The explanation has closed: the Back key closed only it.
        focus = GetFocus();
        active = CWnd::GetActiveWindow();
        Key(VK_TBACK);
    });
    steps.push_back([&] {
        // The food's explanation runs on top, as from the lookup page.
        CWnd* top = CWnd::GetActiveWindow();
        if (top && top != dialog.get()) shown = top->GetRuntimeClass()->m_lpszClassName;
        Key(VK_TBACK);
    });
    RunDialog(u"<p>x</p>", &access);
    EXPECT_EQ(TraceCount("messagebox"), 0);
    EXPECT_EQ(shown, "EngExplainDlg_C");
    EXPECT_EQ(TraceCount("dialog closed 102"), 1);
    EXPECT_EQ(TraceCount("dialog closed 101"), 1);
    EXPECT_EQ(focus, recorder.hwnd);
    EXPECT_EQ(active, dialog.get());
}

TEST_F(HtmlViewDlgTest, WithoutDataAFoodLinkDoesNothing) {
    steps.push_back([&] {
        SendHotSpot(recorder.hwnd, u"foodid://1");
        Key(VK_TBACK);
    });
    // No data access is given, so a food link cannot be looked up, and no message box may appear.
    EXPECT_EQ(RunDialog(u"<p>x</p>", nullptr), IDOK);
    EXPECT_EQ(TraceCount("messagebox"), 0);
}

TEST_F(HtmlViewDlgTest, BackKeyClosesOnItsReleaseOnly) {
    bool openAfterPress = false;
    // Press and release run as separate steps, so the dialog's loop waits between them, and the
    // dialog must still be open after the press alone.
    steps.push_back([&] { DeviceKeyDown(VK_TBACK, 0); });
    steps.push_back([&] {
        openAfterPress = CWnd::GetActiveWindow() == dialog.get();
        DeviceKeyUp(VK_TBACK);
    });
    EXPECT_EQ(RunDialog(u"", &access), IDOK);
    EXPECT_TRUE(openAfterPress);
    EXPECT_EQ(TraceCount("dialog closed 101"), 1);
}

TEST_F(HtmlViewDlgTest, DialogWhoseMenuBarCannotBeMadeEnds) {
    const ResourceTables& all = ProgramResourceTables();
    std::vector<ResourceRcData> rcData;
    // Copies every RC data entry except the HTML menu bar, so that creating the bar fails.
    for (int i = 0; i < all.rcDataCount; ++i)
        if (all.rcData[i].id != IDR_MENUBAR_HTML) rcData.push_back(all.rcData[i]);
    ResourceTables tables = all;
    tables.rcData = rcData.data();
    tables.rcDataCount = (int)rcData.size();
    ASSERT_TRUE(RegisterResources(tables));
    // Without soft keys and the Back key nobody could leave it: it ends instead of waiting, and
    // the page is never fed.
    EXPECT_EQ(RunDialog(u"<p>x</p>", &access), IDCANCEL);
    EXPECT_EQ(TraceCount("dialog closed 101"), 1);
    // Only the first clearing message reaches the control before the dialog ends.
    EXPECT_EQ(recorder.log, (std::vector<std::string>{"settext "}));
}

}  // namespace
