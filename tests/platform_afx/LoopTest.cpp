// The PreTranslateMessage walk in the main loop and in nested modal loops, modal dialogs nested
// three deep and ended from inside PreTranslateMessage, owners disabled and re-activated, and
// the dialog keys.
#include "AfxTestSupport.h"

namespace {

std::vector<std::string> g_log;

void Log(const std::string& s) { g_log.push_back(s); }

// Private messages above WM_APP. WM_WALK passes through the whole walk, the page consumes
// WM_STOPPED, and WM_START starts a nested dialog's work after OnInitDialog.
constexpr UINT WM_WALK = WM_APP + 1;
constexpr UINT WM_STOPPED = WM_APP + 2;
constexpr UINT WM_START = WM_APP + 3;

// Back hot keys in the form the bar sends them: the key in the high word, with MOD_KEYUP added for
// the release.
const LPARAM kBackPress = (LPARAM)VK_TBACK << 16;
const LPARAM kBackRelease = ((LPARAM)VK_TBACK << 16) | MOD_KEYUP;

std::string HotKeyName(const MSG* msg) { return (msg->lParam & MOD_KEYUP) ? "release" : "press"; }

// A window that logs what PreTranslateMessage and its procedure see of the test messages.
class Recorder : public CWnd {
public:
    explicit Recorder(const char* name, BOOL stops = FALSE) : m_name(name), m_stops(stops) {}
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_WALK || msg->message == WM_STOPPED) {
            Log(m_name + " pre");
            // Returns TRUE only for WM_STOPPED on a recorder that stops. WM_WALK always continues
            // on to the next window up.
            return m_stops && msg->message == WM_STOPPED;
        }
        return FALSE;
    }
    std::string m_name;
    BOOL m_stops;

protected:
    LRESULT OnWalk(WPARAM, LPARAM) {
        // Both test messages map here, so the "dispatched" lines show which messages reached the
        // window procedure.
        Log(m_name + " dispatched");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Recorder, CWnd)
    ON_MESSAGE(WM_WALK, OnWalk)
    ON_MESSAGE(WM_STOPPED, OnWalk)
END_MESSAGE_MAP()

class MainFrame : public CFrameWnd {
public:
    // The page is the pane and consumes WM_STOPPED. The child sits inside the page, so a message
    // sent to the child walks child, page, frame.
    Recorder m_page{"page", TRUE};
    Recorder m_child{"child"};
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_WALK || msg->message == WM_STOPPED) Log("frame pre");
        if (msg->message == WM_HOTKEY) Log("frame " + HotKeyName(msg));
        return CFrameWnd::PreTranslateMessage(msg);
    }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1) return -1;
        RECT r{0, 0, 100, 100};
        if (!m_page.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, this, AFX_IDW_PANE_FIRST)) return -1;
        if (!m_child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, r, &m_page, 7)) return -1;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

class LoopTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        g_log.clear();
        frame = new MainFrame;
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(kIdsFrameTitle));
        frame->ShowWindow(SW_SHOW);
        frame->SetForegroundWindow();
    }
    void TearDown() override {
        if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
        AfxTest::TearDown();
    }
    CWinApp app{u"Loops"};
    MainFrame* frame = nullptr;
};

TEST_F(LoopTest, MainLoopWalksFromTheTargetUpToItsTopLevelWindowBeforeDispatch) {
    // The messages are handled in the order they were posted. Run returns 0 once the WM_CLOSE has
    // ended the loop.
    frame->m_child.PostMessage(WM_WALK);
    frame->m_child.PostMessage(WM_STOPPED);
    frame->PostMessage(WM_CLOSE);
    EXPECT_EQ(0, app.Run());
    const std::vector<std::string> expected = {
        "child pre", "page pre", "frame pre", "child dispatched",
        // The page takes the second message: neither the frame nor the child's procedure see it.
        "child pre", "page pre",
    };
    EXPECT_EQ(expected, g_log);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
}

// A dialog of the nesting test: on start it opens the next one, if any, and when that has
// returned it asks for its own end by the Back key's release, which its PreTranslateMessage
// turns into EndDialog from inside the loop's walk.
class NestedDlg : public CDialog {
public:
    NestedDlg(UINT id, CWnd* parent, std::string name, UINT nextId)
        : CDialog(id, parent), m_name(std::move(name)), m_nextId(nextId) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Log(m_name + " init");
        // The work is posted rather than done here, so it runs from the dialog's own modal loop
        // after OnInitDialog returns.
        PostMessage(WM_START);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_HOTKEY) {
            Log(m_name + " " + HotKeyName(msg));
            // Ends only on the Back release while this dialog is active. Returning TRUE keeps the
            // message from CDialog and from the dialogs below.
            if ((msg->lParam & MOD_KEYUP) && HIWORD(msg->lParam) == VK_TBACK && CWnd::GetActiveWindow() == this) {
                EndDialog(IDOK);
                return TRUE;
            }
        }
        return CDialog::PreTranslateMessage(msg);
    }
    std::string m_name;
    UINT m_nextId;

protected:
    LRESULT OnStart(WPARAM, LPARAM) {
        CWnd* owner = GetParent();
        // The owner is expected to be disabled here, because the modal loop disabled it.
        Log(m_name + " owner " + (owner && owner->IsWindowEnabled() ? "enabled" : "disabled"));
        if (m_nextId) {
            NestedDlg next(m_nextId, this, m_name + "+", 0);
            // A nested dialog whose id is not kIddThird is given kIddThird as its own next. So A
            // opens A+ on kIddSecond, A+ opens A++ on kIddThird, and A++ opens nothing.
            if (m_nextId != kIddThird) next.m_nextId = kIddThird;
            INT_PTR r = next.DoModal();
            // After the inner dialog returns 1 (IDOK), this dialog is expected to be active and
            // enabled again.
            Log(m_name + " got " + std::to_string((int)r) + (CWnd::GetActiveWindow() == this ? " active" : " inactive") +
                (IsWindowEnabled() ? " enabled" : " disabled"));
        }
        // Posts its own Back press and release, so that its own loop's walk ends it.
        PostMessage(WM_HOTKEY, 0, kBackPress);
        PostMessage(WM_HOTKEY, 0, kBackRelease);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NestedDlg, CDialog)
    ON_MESSAGE(WM_START, OnStart)
END_MESSAGE_MAP()

TEST_F(LoopTest, ModalDialogsNestThreeDeepAndEndFromPreTranslateMessage) {
    NestedDlg first(kIddEmpty, frame, "A", kIddSecond);
    INT_PTR r = first.DoModal();
    EXPECT_EQ(IDOK, r);
    const std::vector<std::string> expected = {
        "A init", "A owner disabled",
        "A+ init", "A+ owner disabled",
        "A++ init", "A++ owner disabled",
        // The Back key reaches only the innermost dialog's walk, never the dialogs below it
        // nor the frame.
        "A++ press", "A++ release",
        "A+ got 1 active enabled", "A+ press", "A+ release",
        "A got 1 active enabled", "A press", "A release",
    };
    EXPECT_EQ(expected, g_log);
    // After all three dialogs, the frame is enabled and active again, and the outer dialog object
    // no longer holds a handle.
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(frame, CWnd::GetActiveWindow());
    EXPECT_EQ(nullptr, first.m_hWnd);
}

TEST_F(LoopTest, BackKeyOfTheFrameReachesTheFrameWhenNoDialogIsOpen) {
    frame->PostMessage(WM_HOTKEY, 0, kBackPress);
    frame->PostMessage(WM_HOTKEY, 0, kBackRelease);
    Pump();
    EXPECT_EQ((std::vector<std::string>{"frame press", "frame release"}), g_log);
}

class KeyDlg : public CDialog {
public:
    KeyDlg(CWnd* parent, UINT vk) : CDialog(kIddEmpty, parent), m_vk(vk) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // lParam 1 is a repeat count of one.
        PostMessage(WM_KEYDOWN, m_vk, 1);
        return TRUE;
    }
    UINT m_vk;
};

TEST_F(LoopTest, DialogKeysEndTheDialogThroughOkAndCancel) {
    struct Case {
        UINT vk;
        INT_PTR expected;
    };
    // Return should end the dialog with IDOK and Escape with IDCANCEL, and both times the frame
    // must be enabled again.
    const Case cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
    for (const Case& c : cases) {
        KeyDlg dlg(frame, c.vk);
        EXPECT_EQ(c.expected, dlg.DoModal()) << c.vk;
        EXPECT_TRUE(frame->IsWindowEnabled());
    }
}

TEST_F(LoopTest, DialogWithoutTemplateFailsAndChangesNothing) {
    CDialog dlg(4242, frame);
    // With no template for id 4242, DoModal returns -1 and leaves the owner enabled.
    EXPECT_EQ(-1, dlg.DoModal());
    EXPECT_TRUE(frame->IsWindowEnabled());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

}  // namespace
