// The framework's menu bar class over the shell's bar: creation from the resources, the bar
// style, relabelling and hiding soft keys through its window, the soft keys' commands, the
// pop-up's states from the update handlers, and the Back key reaching only the active window's
// owner, also from a modal dialog with its own bar.
#include "AfxTestSupport.h"

#include "CommandBar.h"

namespace {

std::vector<std::string> g_log;

// Changes one button's label through the bar's window. It reads the button's info first and
// returns false if the bar does not answer for that command, so a caller can tell a command the
// bar does not know; otherwise it writes the new text back with the same structure.
bool SetLabel(CCommandBar& bar, UINT command, LPCWSTR text) {
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;  // as programs for the 32-bit platform pass it
    info.dwMask = TBIF_TEXT;
    if (!bar.SendMessage(TB_GETBUTTONINFO, command, (LPARAM)&info)) return false;
    // The mask still holds only TBIF_TEXT, so the set message asks for the label alone. The
    // const_cast is needed because the structure's text field is not const.
    info.pszText = const_cast<LPWSTR>(text);
    bar.SendMessage(TB_SETBUTTONINFO, command, (LPARAM)&info);
    return true;
}

// Modal dialog with its own command bar, opened by the frame's kIdDone command. It logs each Back
// hot key it sees and ends itself on the release.
class DoneDlg : public CDialog {
public:
    explicit DoneDlg(CWnd* parent) : CDialog(kIddEmpty, parent) {}
    CCommandBar m_bar;
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // The bar is made as the frame makes its own, but from kIdrDoneBar and without the frame's
        // second InsertMenuBar argument; any failing step fails the dialog's start.
        if (!m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !m_bar.InsertMenuBar(kIdrDoneBar) ||
            !m_bar.AddAdornments(0))
            return -1;
        // Brought to the foreground before the key override, as the frame does in OnCreate. While
        // this dialog is up, the test expects the frame to log no Back key.
        SetForegroundWindow();
        // Both halves of the MAKELPARAM carry the same flags. The Back key then arrives as
        // WM_HOTKEY with VK_TBACK in the high word of lParam, for the press and for the release.
        m_bar.SendMessage(SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        // Only Back hot keys are logged. MOD_KEYUP in lParam tells the release from the press,
        // which gives "dialog press" and then "dialog release" in the test.
        if (msg->message == WM_HOTKEY && HIWORD(msg->lParam) == VK_TBACK) {
            g_log.push_back((msg->lParam & MOD_KEYUP) ? "dialog release" : "dialog press");
            // Ends only on the release and only while this dialog is the active window; in any
            // other case the message goes on to CDialog. Returning TRUE stops the message here.
            if ((msg->lParam & MOD_KEYUP) && CWnd::GetActiveWindow() == this) {
                EndDialog(IDOK);
                return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(msg);
    }
};

// Main window of the fixture. It holds the bar and the current page, which the page commands set
// and the update handlers read, and it logs every Back hot key that reaches its
// PreTranslateMessage.
class BarFrame : public CFrameWnd {
public:
    CCommandBar m_bar;
    // 0 or 1, set by OnPage. OnUpdatePage checks the matching page item, and OnUpdateCity enables
    // the city item only while this is 1.
    int m_page = 0;
    // Logs but never consumes: every message is handed on to CFrameWnd.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_HOTKEY && HIWORD(msg->lParam) == VK_TBACK)
            g_log.push_back((msg->lParam & MOD_KEYUP) ? "frame release" : "frame press");
        return CFrameWnd::PreTranslateMessage(msg);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        // Create, insert the menu from kIdrBar, then add the adornments, in that order. Any
        // failure makes OnCreate return -1, so LoadFrame fails.
        if (!m_bar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) || !m_bar.InsertMenuBar(kIdrBar, 0xFFFF) ||
            !m_bar.AddAdornments(0))
            return -1;
        // Adds CBRS_SIZE_FIXED to whatever style the bar already has; the first test expects
        // exactly CBRS_TOP | CBRS_SIZE_FIXED.
        m_bar.SetBarStyle(m_bar.GetBarStyle() | CBRS_SIZE_FIXED);
        CRect bar, desk;
        m_bar.GetWindowRect(&bar);
        CWnd::GetDesktopWindow()->GetWindowRect(&desk);
        // Only the size changes (SWP_NOMOVE): the full desktop width, and the desktop height less
        // the bar's height. The tests expect the frame's height plus the bar's to equal the screen
        // height, and the frame to end at the bar's top.
        SetWindowPos(nullptr, 0, 0, desk.Width(), desk.Height() - bar.Height(), SWP_NOMOVE | SWP_NOZORDER);
        SetForegroundWindow();
        m_bar.SendMessage(SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
        return 0;
    }
    void OnSoftKey1() { g_log.push_back("soft key 1"); }
    // The range handler receives the chosen id, so subtracting kIdPage0 gives the page index.
    // Choosing kIdPage1 in the test sets 1.
    void OnPage(UINT id) { m_page = (int)(id - kIdPage0); }
    // One handler serves both page items. An item is checked when its own id's offset equals
    // m_page, so only one of the two shows as checked.
    void OnUpdatePage(CCmdUI* ui) { ui->SetCheck((int)(ui->m_nID - kIdPage0) == m_page); }
    // At the start m_page is 0, so the first opening of the menu shows this item greyed.
    void OnUpdateCity(CCmdUI* ui) { ui->Enable(m_page == 1); }
    void OnDone() {
        // DoModal runs inside the command handler. IDOK is 1, so a Back release gives "dialog
        // result 1".
        DoneDlg dlg(this);
        g_log.push_back("dialog result " + std::to_string((int)dlg.DoModal()));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kIdSoftKey1, OnSoftKey1)
    ON_COMMAND(kIdDone, OnDone)
    ON_COMMAND_RANGE(kIdPage0, kIdPage1, OnPage)
    ON_UPDATE_COMMAND_UI(kIdPage0, OnUpdatePage)
    ON_UPDATE_COMMAND_UI(kIdPage1, OnUpdatePage)
    ON_UPDATE_COMMAND_UI(kIdCity, OnUpdateCity)
END_MESSAGE_MAP()

class CommandBarTest : public AfxTest {
protected:
    // Each test gets a new frame, set as the main window before LoadFrame and then shown and
    // painted, so the bar and its keys work from the test's first line.
    void SetUp() override {
        AfxTest::SetUp();
        g_log.clear();
        frame = new BarFrame;
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(kIdsFrameTitle));
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }
    void TearDown() override {
        // Tested for null because a destroyed main window leaves m_pMainWnd empty, as the start
        // test checks.
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        AfxTest::TearDown();
    }
    // Presses and releases one device key. ch is the character carried by the press, 0 for none.
    void Key(UINT vk, WCHAR ch = 0) {
        DeviceKeyDown(vk, ch);
        DeviceKeyUp(vk);
    }
    CWinApp app{u"Bars"};
    BarFrame* frame = nullptr;
};

TEST_F(CommandBarTest, BarSitsBelowItsOwnerAndIsRelabelledAndHiddenThroughItsWindow) {
    EXPECT_EQ((DWORD)(CBRS_TOP | CBRS_SIZE_FIXED), frame->m_bar.GetBarStyle());
    CRect bar, own;
    frame->m_bar.GetWindowRect(&bar);
    frame->GetWindowRect(&own);
    // The frame and the bar together take up the whole screen height.
    EXPECT_EQ(kScreenH, own.Height() + bar.Height());
    // The bar's handle maps back to the bar object itself, so messages sent to its window reach
    // CCommandBar.
    EXPECT_EQ(&frame->m_bar, CWnd::FromHandlePermanent(frame->m_bar.m_hWnd));
    EXPECT_TRUE(frame->m_bar.GetMenu() != nullptr);

    // The first button answers too: 0 would leave every label alone.
    ASSERT_TRUE(SetLabel(frame->m_bar, kIdSoftKey1, u"Clear"));
    EXPECT_TRUE(TraceHas("menubar 128 left \"Clear\""));

    // Hides the menu key by writing TBSTATE_HIDDEN over its state. The state is then read back
    // into a fresh structure, so the check does not just see the value that was written.
    TBBUTTONINFO info{};
    info.cbSize = TBBUTTONINFO_SIZE_32;
    info.dwMask = TBIF_STATE;
    ASSERT_TRUE(frame->m_bar.SendMessage(TB_GETBUTTONINFO, kIdMenuKey, (LPARAM)&info));
    info.fsState = TBSTATE_HIDDEN;
    frame->m_bar.SendMessage(TB_SETBUTTONINFO, kIdMenuKey, (LPARAM)&info);
    TBBUTTONINFO check{};
    check.cbSize = TBBUTTONINFO_SIZE_32;
    check.dwMask = TBIF_STATE;
    frame->m_bar.SendMessage(TB_GETBUTTONINFO, kIdMenuKey, (LPARAM)&check);
    EXPECT_TRUE(check.fsState & TBSTATE_HIDDEN);
    // A hidden soft key does nothing.
    Key(VK_TSOFT2);
    Pump();
    EXPECT_FALSE(TraceHas("menu open"));
}


TEST_F(CommandBarTest, FrameSizedToTheDesktopLiesBetweenTheShellsBandAndTheBar) {
    // Recreates the frame after the shell reserves a 20-pixel band at the top, so OnCreate sizes
    // it against that desktop.
    frame->DestroyWindow();
    ASSERT_TRUE(CoreSetReservedTop(20));
    frame = new BarFrame;
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->LoadFrame(kIdsFrameTitle));
    CRect bar, own, client;
    frame->m_bar.GetWindowRect(&bar);
    frame->GetWindowRect(&own);
    frame->GetClientRect(&client);
    // The frame starts below the band and ends where the bar begins, and the bar reaches the
    // bottom of the screen. The client height is therefore the screen height less 20 and less the
    // bar's height.
    EXPECT_EQ(own, CRect(0, 20, kScreenW, bar.top));
    EXPECT_EQ(bar.bottom, kScreenH);
    EXPECT_EQ(client.Height(), kScreenH - 20 - bar.Height());
}
TEST_F(CommandBarTest, SoftKeysSendCommandsAndTheMenuShowsTheUpdateHandlersStates) {
    Key(VK_TSOFT1);
    Pump();
    EXPECT_EQ(std::vector<std::string>{"soft key 1"}, g_log);

    // Open the menu (the first item is selected), move down to the second item and choose it;
    // then open it again and close it.
    Key(VK_TSOFT2);
    Key(VK_DOWN);
    Key(VK_RETURN, u'\r');
    Pump();
    EXPECT_EQ(1, frame->m_page);
    Key(VK_TSOFT2);
    Key(VK_ESCAPE, 0x1B);
    Pump();

    // Collects one trace line per opening of the menu. rfind at position 0 is a prefix test.
    std::vector<std::string> opened;
    for (const std::string& line : Trace())
        if (line.rfind("menu open 128", 0) == 0) opened.push_back(line);
    ASSERT_EQ(2u, opened.size());
    // The first opening happens while m_page is 0 and the second after it became 1. The two lines
    // therefore show the different check and grey states that OnUpdatePage and OnUpdateCity gave.
    EXPECT_NE(std::string::npos, opened[0].find("32775 checked")) << opened[0];
    EXPECT_NE(std::string::npos, opened[0].find("32784 greyed")) << opened[0];
    EXPECT_NE(std::string::npos, opened[1].find("32776 checked")) << opened[1];
    EXPECT_EQ(std::string::npos, opened[1].find("greyed")) << opened[1];
    // The About item has no update handler anywhere: it stays available.
    EXPECT_EQ(std::string::npos, opened[0].find("57664 greyed")) << opened[0];
}

TEST_F(CommandBarTest, BackKeyGoesToTheActiveWindowsOwnerOnly) {
    Key(VK_TBACK, 0x1B);
    Pump();
    // With no dialog open, the frame logs both the press and the release.
    EXPECT_EQ((std::vector<std::string>{"frame press", "frame release"}), g_log);

    // A dialog with its own bar: the Back key's release ends it; the frame sees nothing.
    g_log.clear();
    Key(VK_TBACK, 0x1B);
    // The Back key is pressed before the command is sent, with no Pump in between. SendMessage
    // runs OnDone and its modal loop, which receives that key, so all three log lines are there
    // when SendMessage returns.
    frame->SendMessage(WM_COMMAND, kIdDone, 0);
    EXPECT_EQ((std::vector<std::string>{"dialog press", "dialog release", "dialog result 1"}), g_log);
    EXPECT_TRUE(TraceHas("menubar 130 created"));
    // Once the dialog has ended, activation returns to the frame.
    EXPECT_EQ(frame, CWnd::GetActiveWindow());

    // The frame's bar answers again once the dialog is gone.
    g_log.clear();
    Key(VK_TBACK, 0x1B);
    Pump();
    EXPECT_EQ((std::vector<std::string>{"frame press", "frame release"}), g_log);
}

}  // namespace
