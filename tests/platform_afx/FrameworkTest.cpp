// The framework's start (AfxProgramMain with InitInstance, Run and ExitInstance), frames that
// fail to be made, subclassing at creation, and the drawing classes.
#include "AfxTestSupport.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Shared by the frame's destructor and the application's hooks; the start test clears it for each
// case and compares it whole.
std::vector<std::string> g_log;

// Gives each start a new empty folder as XDG_RUNTIME_DIR and puts the old value back afterwards.
// The destructor removes "Start-Test.lock" before the folder, because rmdir needs the folder
// empty.
class ScratchRuntimeFolder {
public:
    ScratchRuntimeFolder() {
        // mkdtemp replaces the X's in place, so the template must be a writable array.
        char templ[] = "/tmp/afx-main-XXXXXX";
        m_path = mkdtemp(templ);
        // Records whether the variable was set at all, so the destructor can unset it instead of
        // setting it to an empty string.
        if (const char* old = getenv("XDG_RUNTIME_DIR")) m_saved = old, m_hadOld = true;
        setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
    }
    ~ScratchRuntimeFolder() {
        if (m_hadOld) setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        unlink((m_path + "/Start-Test.lock").c_str());
        rmdir(m_path.c_str());
    }

private:
    std::string m_path;
    std::string m_saved;
    bool m_hadOld = false;
};

// Frame that logs its own deletion, so a test can see when the framework deleted it. With
// failCreate set, OnCreate returns -1 and the window is never made.
class CountedFrame : public CFrameWnd {
public:
    explicit CountedFrame(bool failCreate) : m_failCreate(failCreate) {}
    ~CountedFrame() override { g_log.push_back("frame deleted"); }

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (m_failCreate) return -1;
        return CFrameWnd::OnCreate(cs);
    }
    bool m_failCreate;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountedFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Start-ups as the program's application object may do them.
class StartApp : public CWinApp {
public:
    // Refuse makes InitInstance return FALSE. CloseAtOnce destroys the frame inside InitInstance,
    // CloseFromLoop posts WM_CLOSE for the loop to handle, and FrameFails makes LoadFrame fail.
    enum Mode { Refuse, CloseAtOnce, CloseFromLoop, FrameFails };
    explicit StartApp(Mode mode) : CWinApp(u"Start Test"), m_mode(mode) {}
    BOOL InitInstance() override {
        g_log.push_back("init");
        // Even when InitInstance returns FALSE, the expected log still ends with "exit".
        if (m_mode == Refuse) return FALSE;
        CountedFrame* frame = new CountedFrame(m_mode == FrameFails);
        m_pMainWnd = frame;
        if (!frame->LoadFrame(kIdsFrameTitle)) {
            // Logs whether m_pMainWnd survived the failed LoadFrame; the test expects "main window
            // cleared" after "frame deleted".
            g_log.push_back(m_pMainWnd ? "main window kept" : "main window cleared");
            return TRUE;
        }
        frame->ShowWindow(SW_SHOW);
        if (m_mode == CloseAtOnce) frame->DestroyWindow();  // as after a failed start-up message
        else frame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    int ExitInstance() override {
        g_log.push_back("exit");
        // Every case expects AfxProgramMain to return 40, which is this value with the base
        // returning 0.
        return CWinApp::ExitInstance() + 40;
    }
    Mode m_mode;
};

class StartTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        g_log.clear();
    }
};

TEST_F(StartTest, ProgramMainRunsInitInstanceTheLoopAndExitInstance) {
    struct Case {
        StartApp::Mode mode;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {StartApp::Refuse, {"init", "exit"}},
        {StartApp::CloseAtOnce, {"init", "frame deleted", "exit"}},
        {StartApp::CloseFromLoop, {"init", "frame deleted", "exit"}},
        // The frame deletes itself when its window cannot be made; the loop then has nothing to
        // run for.
        {StartApp::FrameFails, {"init", "frame deleted", "main window cleared", "exit"}},
    };
    for (const Case& c : cases) {
        // A fresh runtime folder for each case, removed with its lock file at the end of the
        // iteration, so nothing carries over from one start to the next.
        ScratchRuntimeFolder folder;
        g_log.clear();
        // The application object is built before AfxProgramMain, which then runs it; it is
        // destroyed at the end of each iteration.
        StartApp app(c.mode);
        EXPECT_EQ(40, AfxProgramMain()) << c.mode;
        EXPECT_EQ(c.expected, g_log) << c.mode;
        EXPECT_EQ(nullptr, app.m_pMainWnd);
        // Nothing is left in the queue for the next start.
        MSG msg;
        // A WM_QUIT left over from one start would end the next start's loop at once.
        EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << c.mode;
    }
}

// ---------------------------------------------------------------------------------------------

class OwnerDrawnButton : public CButton {
public:
    // The handle seen when PreSubclassWindow runs. The test compares it with the final m_hWnd to
    // show the object was already attached by then.
    HWND m_seenInPreSubclass = nullptr;

protected:
    void PreSubclassWindow() override {
        m_seenInPreSubclass = m_hWnd;
        // Replaces the button-type bits with BS_OWNERDRAW during creation. The test then reads the
        // owner-draw type back from the finished window.
        ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
        CButton::PreSubclassWindow();
    }
};

class FrameworkTest : public AfxTest {};

TEST_F(FrameworkTest, ObjectsAreJoinedBeforeTheirWindowsFirstMessage) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), u"top", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    OwnerDrawnButton button;
    ASSERT_TRUE(button.Create(u"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{0, 0, 48, 48}, &top, 4021));
    EXPECT_EQ(button.m_hWnd, button.m_seenInPreSubclass);
    EXPECT_EQ((DWORD)BS_OWNERDRAW, button.GetStyle() & BS_TYPEMASK);
    // GetDlgItem returns the button object itself, not a temporary wrapper.
    EXPECT_EQ(&button, top.GetDlgItem(4021));

    // A window whose creation fails leaves its object free for another try.
    CWnd child;
    // An unknown class makes Create fail and leaves m_hWnd null, so the same object's next Create,
    // with the default class, succeeds.
    EXPECT_FALSE(child.Create(u"NoSuchClass", nullptr, WS_CHILD, RECT{0, 0, 1, 1}, &top, 1));
    EXPECT_EQ(nullptr, child.m_hWnd);
    EXPECT_TRUE(child.Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 1, 1}, &top, 1));

    // The object's end takes its window along.
    HWND hwnd;
    {
        // The handle is saved so that, after the destructor has run, IsWindow can confirm the
        // window went with the object.
        CWnd scoped;
        ASSERT_TRUE(scoped.Create(nullptr, nullptr, WS_CHILD, RECT{0, 0, 1, 1}, &top, 2));
        hwnd = scoped.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

// Paints its client area in one colour through CPaintDC.
class Painted : public CWnd {
public:
    // The paint test reads this blue from the screen, forcing the top byte on before comparing.
    COLORREF m_colour = RGB(0, 0, 255);
    // Counts the paints, so the test can show that a second UpdateWindow paints nothing.
    int m_paints = 0;

protected:
    void OnPaint() {
        // CPaintDC wraps the handler in begin and end painting, which validates the window. That
        // is why the second UpdateWindow finds nothing to paint.
        CPaintDC dc(this);
        ++m_paints;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_colour);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(FrameworkTest, PaintDcPaintsTheInvalidWindowAndValidatesIt) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, AfxRegisterWndClass(0), u"top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, nullptr, 0));
    Painted painted;
    ASSERT_TRUE(painted.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{10, 10, 30, 30}, &top, 3));
    CStatic label;
    ASSERT_TRUE(label.Create(u"label text", WS_CHILD | WS_VISIBLE, RECT{40, 10, 90, 30}, &top, 4));
    top.UpdateWindow();
    ASSERT_GE(painted.m_paints, 1);
    GdiSurface* screen = CoreGetScreen();
    // Point (20,20) lies inside the child's rectangle 10..30, and the top window sits at the
    // origin.
    EXPECT_EQ(0xFF0000FFu, screen->pixels[20 * screen->width + 20] | 0xFF000000u);
    // Nothing is left to paint: a second UpdateWindow does not paint again.
    int paints = painted.m_paints;
    top.UpdateWindow();
    EXPECT_EQ(paints, painted.m_paints);

    CString text;
    // GetDlgItemText returns the text length, 10 for "label text". An unknown id gives 0 and an
    // empty string.
    EXPECT_EQ(10, top.GetDlgItemText(4, text));
    EXPECT_TRUE(text == u"label text");
    EXPECT_EQ(0, top.GetDlgItemText(99, text));
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(FrameworkTest, DrawingHelpersPaintWhatTheySay) {
    CDC dc;
    // Memory DC on a 10x10 bitmap. The bitmap selected before is kept, so it can be selected back
    // at the end.
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* old = dc.SelectObject(&bitmap);
    ASSERT_NE(nullptr, old);

    dc.FillSolidRect(0, 0, 10, 10, RGB(255, 255, 255));
    // FillSolidRect fills by setting the background colour, so the colour stays white afterwards.
    EXPECT_EQ(RGB(255, 255, 255), dc.GetBkColor());
    // On the rectangle (1,1)-(9,9), the top and left edges are one pixel of red and the right and
    // bottom edges one pixel of blue, at x=8 and y=8. So (7,1) and (1,7) are red, (8,1), (8,8) and
    // (1,8) are blue, and (4,4), (0,0) and (9,9) stay white.
    dc.Draw3dRect(CRect(1, 1, 9, 9), RGB(255, 0, 0), RGB(0, 0, 255));
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe frame[] = {
        {1, 1, RGB(255, 0, 0)}, {7, 1, RGB(255, 0, 0)}, {1, 7, RGB(255, 0, 0)},  // top and left
        {8, 1, RGB(0, 0, 255)}, {8, 8, RGB(0, 0, 255)}, {1, 8, RGB(0, 0, 255)},  // right and bottom
        {4, 4, RGB(255, 255, 255)}, {0, 0, RGB(255, 255, 255)}, {9, 9, RGB(255, 255, 255)},
    };
    for (const Probe& p : frame) EXPECT_EQ(p.expected, dc.GetPixel(p.x, p.y)) << p.x << "," << p.y;

    // A drag frame drawn twice leaves nothing behind.
    CRect band(2, 2, 8, 8);
    // The drag frame is drawn by inverting pixels. The second call passes the band as the old
    // rectangle and no new one, which inverts the same pixels back to white.
    dc.DrawDragRect(&band, CSize(1, 1), nullptr, CSize(1, 1));
    EXPECT_NE(RGB(255, 0, 0), dc.GetPixel(2, 2));
    dc.DrawDragRect(nullptr, CSize(1, 1), &band, CSize(1, 1));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(2, 2));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(4, 4));

    dc.SelectObject(old);
}

TEST_F(FrameworkTest, PointFontsFollowTheScreenDpi) {
    struct Case {
        LONG tenths;
        int dpi;
        LONG height;
    };
    // Heights for 8 points at 96 dpi: 8*96/72 is about 10.7, rounded to -11. At 131 dpi, 8*131/72
    // is about 14.6, giving -15. At 96 dpi, 9 points gives exactly -12. A negative -80 gives the
    // same result as 80.
    const Case cases[] = {{80, 96, -11}, {80, 131, -15}, {90, 96, -12}, {-80, 96, -11}};
    for (const Case& c : cases) {
        GdiSetScreenDpi(c.dpi);
        LOGFONT lf{};
        lf.lfHeight = c.tenths;
        lf.lfWeight = FW_BOLD;
        const char16_t face[] = u"Georgia";
        // lf was zero-initialised, so the copied face name stays terminated.
        for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
        CFont font;
        ASSERT_TRUE(font.CreatePointFontIndirect(&lf));
        LOGFONT back{};
        ASSERT_TRUE(font.GetLogFont(&back));
        EXPECT_EQ(c.height, back.lfHeight) << c.tenths << " at " << c.dpi;
        EXPECT_EQ(FW_BOLD, back.lfWeight);
    }
    // The screen dpi setting is global, so it is reset to 96 for the tests that follow.
    GdiSetScreenDpi(96);
}

}  // namespace
