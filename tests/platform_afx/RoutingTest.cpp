// Command routing (pages in order, then the frame, then the application), update handlers,
// notifications to the parent and reflected to the control, the handle map and run-time classes.
#include "AfxTestSupport.h"

#include "CommandBar.h"
#include "Menu.h"

namespace {

// Handler calls are appended here in call order. Each routing test clears it before the call it
// checks, so the expected vector holds only that call's handlers.
std::vector<std::string> g_log;

// Each id is mapped at a chosen set of stops. kCmdPage0Only is in both pages' maps, kCmdPages in
// Page1's and the frame's, kCmdFrame in the frame's and the application's, kCmdApp only in the
// application's, and kCmdNobody nowhere. Which handler logs shows which stop the route reached
// first.
constexpr UINT kCmdPage0Only = 1000;
constexpr UINT kCmdPages = 1001;
constexpr UINT kCmdFrame = 1002;
constexpr UINT kCmdApp = 1003;
constexpr UINT kCmdNobody = 1004;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(u"Routing") {}
    int m_nCurPage = 0;

protected:
    // The text is built from kCmdApp, so the first test's expected "app 1003" follows from that
    // constant's value.
    void OnAppCommand() { g_log.push_back("app " + std::to_string(kCmdApp)); }
    void OnAbout() { g_log.push_back("app about"); }
    // The application maps kCmdFrame too, but the frame comes earlier in the route. The first test
    // therefore expects only "frame frame-cmd".
    void OnFrameCmd() { g_log.push_back("app frame-cmd"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(kCmdApp, OnAppCommand)
    ON_COMMAND(kCmdFrame, OnFrameCmd)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

class Page : public CWnd {
public:
    // Page's own map is empty, so its handlers run only through the entries that Page0 and Page1
    // add.
    explicit Page(int index) : m_index(index) {}
    int m_index;

protected:
    void OnOnly() { g_log.push_back("page" + std::to_string(m_index) + " only"); }
    void OnPages() { g_log.push_back("page" + std::to_string(m_index) + " pages"); }
    // Only Page1 maps this update handler. A DoUpdate through the frame therefore reaches it with
    // m_index 1, and SetCheck(true) leaves m_nCheck at 1.
    void OnUpdatePages(CCmdUI* ui) {
        g_log.push_back("page" + std::to_string(m_index) + " update");
        ui->SetCheck(m_index == 1);
    }
    DECLARE_MESSAGE_MAP()
};

// Page 0 handles only its own command; page 1 also the shared one.
class Page0 : public Page {
public:
    Page0() : Page(0) {}

protected:
    DECLARE_MESSAGE_MAP()
};
// Page1 also maps kCmdPage0Only, but the frame asks m_page0 first, so this entry never wins for
// that id.
class Page1 : public Page {
public:
    Page1() : Page(1) {}

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CWnd)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(Page0, Page)
    ON_COMMAND(kCmdPage0Only, OnOnly)
END_MESSAGE_MAP()
BEGIN_MESSAGE_MAP(Page1, Page)
    ON_COMMAND(kCmdPage0Only, OnOnly)
    ON_COMMAND(kCmdPages, OnPages)
    ON_UPDATE_COMMAND_UI(kCmdPages, OnUpdatePages)
END_MESSAGE_MAP()

class Frame : public CFrameWnd {
    // Paired with IMPLEMENT_DYNAMIC below, this gives Frame its own run-time class. That is why
    // IsKindOf succeeds and GetRuntimeClass reports "Frame".
    DECLARE_DYNAMIC(Frame)
public:
    Page0 m_page0;
    Page1 m_page1;
    // Set by OnPage and read by both update handlers. It starts at 0, so page 0 counts as current
    // until a page command arrives.
    int m_nCurPage = 0;

    // Commands and CN_UPDATE_COMMAND_UI queries both pass through here. Page visibility is not
    // checked, so the hidden m_page1 still gets its turn. Ids that neither page takes go to the
    // base routing, which the tests show reaching the frame's map and then the application's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override {
        // The pages first, in their order, whether shown or not.
        if (m_page0.OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
        // When m_page0 claims an id, m_page1 never sees it. For kCmdPage0Only this yields only
        // "page0 only".
        if (m_page1.OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, info);
    }

protected:
    // The base frame must be created first. Both pages then get an empty rectangle, with page 0
    // visible and page 1 hidden. Returning -1 fails window creation, so LoadFrame in SetUp fails
    // and the fixture's ASSERT stops the test.
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        RECT none{0, 0, 0, 0};
        if (!m_page0.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, none, this, AFX_IDW_PANE_FIRST)) return -1;
        if (!m_page1.Create(nullptr, nullptr, WS_CHILD, none, this, AFX_IDW_PANE_FIRST + 1)) return -1;
        return 0;
    }
    void OnPages() { g_log.push_back("frame pages"); }
    void OnFrameCmd() { g_log.push_back("frame frame-cmd"); }
    // The range entry delivers the id itself, and subtracting kIdPage0 gives the page index. For
    // example, kIdPage0 + 1 sets m_nCurPage to 1.
    void OnPage(UINT id) { m_nCurPage = (int)(id - kIdPage0); }
    // Both page items share this handler, so it reads ui->m_nID to know which item it is updating.
    // Only the item whose index equals m_nCurPage is checked.
    void OnUpdatePage(CCmdUI* ui) { ui->SetCheck((int)(ui->m_nID - kIdPage0) == m_nCurPage); }
    // City is enabled only while page 1 is current. With page 0 current, the popup test expects
    // MF_GRAYED.
    void OnUpdateCity(CCmdUI* ui) { ui->Enable(m_nCurPage == 1); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNAMIC(Frame, CFrameWnd)

BEGIN_MESSAGE_MAP(Frame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kCmdPages, OnPages)
    ON_COMMAND(kCmdFrame, OnFrameCmd)
    ON_COMMAND_RANGE(kIdPage0, kIdPage1, OnPage)
    ON_UPDATE_COMMAND_UI(kIdPage0, OnUpdatePage)
    ON_UPDATE_COMMAND_UI(kIdPage1, OnUpdatePage)
    ON_UPDATE_COMMAND_UI(kIdCity, OnUpdateCity)
END_MESSAGE_MAP()

class RoutingTest : public AfxTest {
protected:
    // The frame is heap-allocated and set as m_pMainWnd before LoadFrame. The close test expects
    // that destroying it leaves the application with no main window.
    void SetUp() override {
        AfxTest::SetUp();
        g_log.clear();
        frame = new Frame;
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(kIdsFrameTitle, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
    }
    // Destroys the frame only while it is still the main window. After the close test m_pMainWnd
    // is null, so nothing is destroyed twice.
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        AfxTest::TearDown();
    }
    TestApp app;
    Frame* frame = nullptr;
};

TEST_F(RoutingTest, CommandsGoToPagesInOrderThenFrameThenApplication) {
    struct Case {
        UINT command;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kCmdPage0Only, {"page0 only"}},      // the first page that takes it ends the routing
        {kCmdPages, {"page1 pages"}},         // a hidden page still gets its turn
        {kCmdFrame, {"frame frame-cmd"}},     // the frame before the application
        {kCmdApp, {"app 1003"}},              // last stop
        {ID_APP_ABOUT, {"app about"}},
        {kCmdNobody, {}},
    };
    // The log is cleared per case, so kCmdNobody's empty expectation shows that no stop handled
    // it.
    for (const Case& c : cases) {
        g_log.clear();
        // As a soft key or menu item sends it: no control window.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        EXPECT_EQ(c.expected, g_log) << "command " << c.command;
    }
}

TEST_F(RoutingTest, UpdateHandlersFollowTheSameRoute) {
    // DoUpdate routes the update query through Frame::OnCmdMsg. m_page0 has no entry, so m_page1's
    // handler answers, and TRUE reports that a handler ran.
    CCmdUI ui;
    ui.m_nID = kCmdPages;
    EXPECT_TRUE(ui.DoUpdate(frame, FALSE));
    EXPECT_EQ(std::vector<std::string>{"page1 update"}, g_log);
    EXPECT_TRUE(ui.m_bCheckChanged);
    EXPECT_EQ(1, ui.m_nCheck);

    // No handler: nothing changes, and the item is not greyed on that account.
    CCmdUI about;
    about.m_nID = ID_APP_ABOUT;
    // ID_APP_ABOUT has a command entry but no update entry. With FALSE as the second argument,
    // nothing touches the state: DoUpdate returns FALSE and m_bEnabled keeps its default of true.
    EXPECT_FALSE(about.DoUpdate(frame, FALSE));
    EXPECT_FALSE(about.m_bEnableChanged);
    EXPECT_TRUE(about.m_bEnabled);
    // Asked to grey what nobody handles, the whole route is searched: the application has it.
    EXPECT_FALSE(about.DoUpdate(frame, TRUE));
    EXPECT_TRUE(about.m_bEnabled);
    // kCmdNobody has no command entry at any stop, so the greying pass disables it.
    CCmdUI orphan;
    orphan.m_nID = kCmdNobody;
    orphan.DoUpdate(frame, TRUE);
    EXPECT_FALSE(orphan.m_bEnabled);
}

TEST_F(RoutingTest, PopupMenuStatesComeFromTheUpdateHandlers) {
    CommandBarInstallShellHooks();
    // The first popup of the kIdrBar menu is checked. It is owned by menu, which is destroyed at
    // the end of the test.
    HMENU menu = LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(kIdrBar));
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu, 0);
    struct Case {
        int page;
        UINT page0State, page1State, cityState, aboutState;
    };
    const Case cases[] = {
        {0, MF_CHECKED, 0, MF_GRAYED, 0},
        {1, 0, MF_CHECKED, 0, 0},
    };
    for (const Case& c : cases) {
        // A bare id in wParam (high word 0) is the form a menu item sends. It runs OnPage and sets
        // the current page.
        frame->SendMessage(WM_COMMAND, kIdPage0 + (UINT)c.page, 0);
        // The frame's handling of WM_INITMENUPOPUP applies the update handlers to the popup's
        // items. Each check below masks out one flag.
        frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup, MAKELPARAM(0, FALSE));
        EXPECT_EQ(c.page0State, GetMenuState(popup, kIdPage0, MF_BYCOMMAND) & MF_CHECKED) << c.page;
        EXPECT_EQ(c.page1State, GetMenuState(popup, kIdPage1, MF_BYCOMMAND) & MF_CHECKED) << c.page;
        EXPECT_EQ(c.cityState, GetMenuState(popup, kIdCity, MF_BYCOMMAND) & MF_GRAYED) << c.page;
        // About is never grayed, because the application's command entry counts as a handler.
        EXPECT_EQ(c.aboutState, GetMenuState(popup, ID_APP_ABOUT, MF_BYCOMMAND) & MF_GRAYED) << c.page;
    }
    DestroyMenu(menu);
}

TEST_F(RoutingTest, HandleMapGivesBackTheProgramsOwnObjects) {
    // The permanent map returns the program's own Frame object, not a temporary wrapper.
    EXPECT_EQ(frame, CWnd::FromHandlePermanent(frame->m_hWnd));
    frame->ShowWindow(SW_SHOW);
    frame->SetForegroundWindow();
    EXPECT_EQ(frame, CWnd::GetActiveWindow());
    // Activating a child leaves the top-level window active.
    frame->m_page1.SetActiveWindow();
    EXPECT_EQ(frame, CWnd::GetActiveWindow());
    EXPECT_EQ(frame, frame->m_page0.GetParent());
    EXPECT_EQ(frame, frame->m_page1.GetParentFrame());
    // The frame is top-level, so it has no parent frame.
    EXPECT_EQ(nullptr, frame->GetParentFrame());
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(frame->m_page0.IsKindOf(RUNTIME_CLASS(CFrameWnd)));
    EXPECT_STREQ("Frame", frame->GetRuntimeClass()->m_lpszClassName);

    CString title;
    frame->GetWindowText(title);
    EXPECT_TRUE(title == u"Test Frame");  // the string's first line
    // LoadFrame with FWS_ADDTOTITLE is expected to leave that bit out of the window's style.
    EXPECT_EQ(0u, frame->GetStyle() & FWS_ADDTOTITLE);

    // A window without an object gets a temporary one, the same for the same handle.
    HWND bare = CreateWindowEx(0, AfxRegisterWndClass(0), nullptr, WS_CHILD, 0, 0, 1, 1, frame->m_hWnd, nullptr,
                               AfxGetInstanceHandle(), nullptr);
    CWnd* temp = CWnd::FromHandle(bare);
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(bare));
    // A second lookup for the same handle returns the same temporary object.
    EXPECT_EQ(temp, CWnd::FromHandle(bare));
    EXPECT_EQ(bare, temp->m_hWnd);
}

TEST_F(RoutingTest, DestroyingTheMainWindowDeletesTheFrameAndEndsTheLoop) {
    frame->m_page0.SendMessage(WM_NULL);
    // The handle is copied now because m_page0 is a member of the frame, which the close ends up
    // deleting.
    HWND page0 = frame->m_page0.m_hWnd;
    frame->PostMessage(WM_CLOSE);
    // -5 is a sentinel, so the expected 0 shows that the loop actually stored the exit code.
    int quit = -5;
    EXPECT_FALSE(RunMessageLoop(nullptr, nullptr, &quit));
    EXPECT_EQ(0, quit);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_FALSE(IsWindow(page0));
    // Once the window is gone, its handle is no longer in the permanent map.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(page0));
}

// ---------------------------------------------------------------------------------------------
// Notifications and reflection

std::vector<std::string> g_notes;

class ReflectingButton : public CButton {
public:
    // OnClicked returns this value. Through ON_CONTROL_REFLECT_EX, TRUE keeps BN_CLICKED from
    // reaching the parent's map, and FALSE lets the parent handle it as well.
    BOOL m_keep = FALSE;
    int m_drawn = 0;
    // Counts the calls and keeps the last itemState, so the test can check that WM_DRAWITEM sent
    // to the parent was passed on here.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++m_drawn;
        m_lastState = dis->itemState;
    }
    UINT m_lastState = 0;

protected:
    BOOL OnClicked() {
        g_notes.push_back("button clicked");
        return m_keep;
    }
    // Reached through ON_WM_CTLCOLOR_REFLECT when the parent leaves WM_CTLCOLORBTN unhandled. The
    // null brush it returns becomes the parent's SendMessage result.
    HBRUSH CtlColor(CDC*, UINT) { return (HBRUSH)GetStockObject(NULL_BRUSH); }
    // The reflected notify with code -2. The 7 stored in *result becomes the value of the parent's
    // SendMessage.
    void OnClick(NMHDR* hdr, LRESULT* result) {
        g_notes.push_back("button notify " + std::to_string((int)hdr->code));
        *result = 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_CTLCOLOR_REFLECT()
    ON_NOTIFY_REFLECT(-2, OnClick)
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    ReflectingButton m_button;
    CStatic m_label;

protected:
    void OnButton() { g_notes.push_back("parent clicked"); }
    // Mapped for ids 21 and 22. For id 21, the button's reflected entry is consulted first and
    // keeps the notification.
    void OnNotifyParent(NMHDR*, LRESULT* result) {
        g_notes.push_back("parent notify");
        *result = 9;
    }
    // A raw ON_MESSAGE handler, so the DC and control handle arrive undecoded. It sets the DC's
    // background mode, logs the control's id and returns a white brush as the result.
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam) {
        SetBkMode((HDC)wParam, TRANSPARENT);
        g_notes.push_back("parent colour " + std::to_string(::GetDlgCtrlID((HWND)lParam)));
        return (LRESULT)GetStockObject(WHITE_BRUSH);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_BN_CLICKED(21, OnButton)
    ON_NOTIFY(-2, 21, OnNotifyParent)
    ON_NOTIFY(-2, 22, OnNotifyParent)
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
END_MESSAGE_MAP()

class ReflectionTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        g_notes.clear();
        RECT r{0, 0, 200, 200};
        ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), u"top", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        // Both the parent and the button get a window id: id 5 for the parent and 21 for the
        // button. The label's 4002 is what the colour handler logs.
        ASSERT_TRUE(parent.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, &top, 5));
        ASSERT_TRUE(parent.m_button.Create(u"b", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{0, 0, 40, 20}, &parent, 21));
        ASSERT_TRUE(parent.m_label.Create(u"text", WS_CHILD | WS_VISIBLE, RECT{0, 30, 40, 50}, &parent, 4002));
    }
    CWnd top;
    Parent parent;
};

TEST_F(ReflectionTest, ExHandlerDecidesWhetherTheParentGetsTheCommandToo) {
    struct Case {
        BOOL keep;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {FALSE, {"button clicked", "parent clicked"}},
        {TRUE, {"button clicked"}},
    };
    for (const Case& c : cases) {
        g_notes.clear();
        parent.m_button.m_keep = c.keep;
        // This is the form the control itself sends: the id in the low word, BN_CLICKED in the
        // high word and the button's handle in lParam.
        parent.SendMessage(WM_COMMAND, MAKEWPARAM(21, BN_CLICKED), (LPARAM)parent.m_button.m_hWnd);
        EXPECT_EQ(c.expected, g_notes);
    }
}

TEST_F(ReflectionTest, ReflectedNotifyKeepsItFromTheParentAndSetsTheResult) {
    // The fields are hwndFrom, idFrom and code. Code -2 matches the button's reflected entry.
    NMHDR hdr{parent.m_button.m_hWnd, 21, (UINT)-2};
    LRESULT r = parent.SendMessage(WM_NOTIFY, 21, (LPARAM)&hdr);
    EXPECT_EQ(std::vector<std::string>{"button notify -2"}, g_notes);
    EXPECT_EQ(7, r);

    // A control without reflected entries: the parent's map, by id and code.
    g_notes.clear();
    // Routing to the parent's map goes by idFrom and code, so idFrom 22 selects the parent's
    // second entry.
    NMHDR other{parent.m_label.m_hWnd, 22, (UINT)-2};
    r = parent.SendMessage(WM_NOTIFY, 22, (LPARAM)&other);
    EXPECT_EQ(std::vector<std::string>{"parent notify"}, g_notes);
    EXPECT_EQ(9, r);
}

TEST_F(ReflectionTest, ControlColoursAndOwnerDrawing) {
    // The parent's raw handler answers its statics...
    CClientDC dc(&parent.m_label);
    LRESULT brush = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)parent.m_label.m_hWnd);
    EXPECT_EQ((LRESULT)GetStockObject(WHITE_BRUSH), brush);
    EXPECT_EQ(std::vector<std::string>{"parent colour 4002"}, g_notes);
    // The parent's handler changed the label DC's background mode, which shows the raw handler ran
    // on that DC.
    EXPECT_EQ(TRANSPARENT, GetBkMode(dc.m_hDC));
    // ...while the button's colour message, unhandled by the parent, reaches the button itself.
    brush = parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)parent.m_button.m_hWnd);
    EXPECT_EQ((LRESULT)GetStockObject(NULL_BRUSH), brush);

    // Owner drawing reaches the button's DrawItem.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 21;
    dis.hwndItem = parent.m_button.m_hWnd;
    dis.itemState = ODS_SELECTED;
    // WM_DRAWITEM to the parent returns TRUE once the button's DrawItem has handled it.
    EXPECT_EQ(TRUE, parent.SendMessage(WM_DRAWITEM, 21, (LPARAM)&dis));
    EXPECT_EQ(1, parent.m_button.m_drawn);
    EXPECT_EQ((UINT)ODS_SELECTED, parent.m_button.m_lastState);
}

}  // namespace
