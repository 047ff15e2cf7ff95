// The message box: answered by Enter, the left soft key, the Back key and a tap on OK; modal to
// its owner; written to the trace; drawn at the bottom of the screen.
#include "ControlsTestSupport.h"

namespace {

class MessageBoxTest : public ControlsTest {
public:
    HWND main = nullptr;
    void SetUp() override {
        ControlsTest::SetUp();
        main = MainWindow();
    }
    static HWND Box() { return FindWindow(WC_MESSAGEBOX, nullptr); }
    static RECT OkLabel() {
        RECT wr;
        GetWindowRect(Box(), &wr);
        int soft = GetSystemMetrics(SM_CYMENU);
        return RECT{wr.left, wr.bottom - soft, wr.left + (wr.right - wr.left) / 2, wr.bottom};
    }
};

struct AnswerCase {
    const char* name;
    std::function<void()> answer;
};
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }


class MessageBoxAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessageBoxAnswerTest, AnswersOkAndGivesTheOwnerBack) {
    bool checked = false;
    Script([&] {
        HWND box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_EQ(GetParent(box), main);
        checked = true;
        GetParam().answer();
    });
    int result = MessageBox(main, u"Data missing:\nvarlo", u"Nomva - Varlo", MB_OK | MB_ICONEXCLAMATION);
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(s_trace, (std::vector<std::string>{
                           "messagebox \"Nomva - Varlo\" \"Data missing:\\nvarlo\" icon=exclamation",
                           "messagebox answered OK"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MessageBoxAnswerTest,
    ::testing::Values(AnswerCase{"Enter", [] { DeviceKeyDown(VK_RETURN, 0); }},
                      AnswerCase{"LeftSoftKey", [] { DeviceKeyDown(VK_F1, 0); }},
                      AnswerCase{"BackKey", [] { DeviceKeyDown(VK_ESCAPE, 0); }},
                      // OK is the only answer: a request to close (the host's at the end of a run,
                      // the window manager's) is taken as OK, so the close goes on.
                      AnswerCase{"CloseRequest", [] { PostMessage(MessageBoxTest::Box(), WM_CLOSE, 0, 0); }},
                      AnswerCase{"TapOnOk", [] {
                          RECT ok = MessageBoxTest::OkLabel();
                          ControlsTest::TapAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, OtherKeysAndTapsBesideOkDoNotAnswer) {
    int steps = 0;
    Script([&] {
        ++steps;
        DeviceKeyDown(VK_F2, 0);  // the right soft key has nothing here
        DeviceKeyDown(VK_DOWN, 0);
        RECT wr;
        GetWindowRect(Box(), &wr);
        TapAt(wr.right - 5, wr.bottom - 5);  // right half of the soft-key strip
        TapAt(wr.left + 5, wr.top + 5);      // caption
        TapAt(10, 10);                       // the owner, which is disabled
    });
    Script([&] {
        ++steps;
        EXPECT_NE(Box(), nullptr) << "answered too early";
        // Pressed on OK but released elsewhere: no answer either.
        RECT ok = OkLabel();
        DevicePointer(WM_LBUTTONDOWN, ok.left + 5, ok.top + 5);
        DevicePointer(WM_LBUTTONUP, 10, 10);
    });
    Script([&] {
        ++steps;
        EXPECT_NE(Box(), nullptr) << "answered too early";
        DeviceKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(MessageBox(main, u"Text", u"Caption", MB_OK), IDOK);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(TraceHas("messagebox \"Caption\" \"Text\" icon=none"));
}

TEST_F(MessageBoxTest, WithoutAnOwnerTheActiveWindowWaits) {
    Script([&] {
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_EQ(GetParent(Box()), main);
        DeviceKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(MessageBox(nullptr, u"No map", u"Map", MB_ICONEXCLAMATION), IDOK);
    EXPECT_TRUE(IsWindowEnabled(main));
}

// A box waits for the user, not the program: opened under the wait cursor, it shows the arrow
// from the start, and leaves it so; a program that goes on working sets its wait cursor again.
TEST_F(MessageBoxTest, ShowsTheArrowEvenWhenOpenedUnderTheWaitCursor) {
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
    Script([&] {
        EXPECT_EQ(GetCursor(), arrow);
        DeviceKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(MessageBox(main, u"No map", u"Map", MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(GetCursor(), arrow);
}

// The owner is disabled before the box is made, and enabled again once it is gone.
TEST_F(MessageBoxTest, OwnerIsDisabledBeforeTheBoxExists) {
    static std::vector<std::string> s_enables;
    static WNDPROC s_previous;
    s_enables.clear();
    WNDPROC hook = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_ENABLE)
            s_enables.push_back(std::string(wParam ? "enabled" : "disabled") + (Box() ? " with box" : " without box"));
        return CallWindowProc(s_previous, hwnd, message, wParam, lParam);
    };
    s_previous = (WNDPROC)SetWindowLongPtr(main, GWLP_WNDPROC, (LONG_PTR)hook);
    Script([&] { DeviceKeyDown(VK_RETURN, 0); });
    EXPECT_EQ(MessageBox(main, u"No map", u"Map", MB_ICONEXCLAMATION), IDOK);
    SetWindowLongPtr(main, GWLP_WNDPROC, (LONG_PTR)s_previous);
    EXPECT_EQ(s_enables, (std::vector<std::string>{"disabled without box", "enabled with box"}));
}

TEST_F(MessageBoxTest, DrawnAtTheBottomWithCaptionTextAndOkLabel) {
    Script([&] {
        HWND box = Box();
        RECT wr;
        GetWindowRect(box, &wr);
        EXPECT_EQ(wr.left, 0);
        EXPECT_EQ(wr.right, kScreenW);
        EXPECT_EQ(wr.bottom, kScreenH);
        EXPECT_GT(wr.top, 0);
        EXPECT_EQ(Pixel(kScreenW - 2, wr.top + 2), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
        // Text to the right of the icon, in the window text colour on white.
        uint32_t white = Rgb(GetSysColor(COLOR_WINDOW));
        int soft = GetSystemMetrics(SM_CYMENU);
        int icon = GetSystemMetrics(SM_CXICON);
        RECT body{icon + 12, wr.top + 30, kScreenW, wr.bottom - soft};
        RECT ink = InkBox(body, white);
        EXPECT_GT(ink.right, ink.left) << "no text";
        // The long text wrapped onto several lines.
        HDC dc = GetDC(box);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(box, dc);
        EXPECT_GT(ink.bottom - ink.top, 2 * tm.tmHeight);
        // The icon: yellow somewhere in its square.
        bool yellow = false;
        for (int y = wr.top; y < wr.bottom - soft; ++y)
            for (int x = 0; x < icon + 8; ++x)
                if (Pixel(x, y) == 0xFFCC00u) yellow = true;
        EXPECT_TRUE(yellow);
        RECT ok = OkLabel();
        uint32_t strip = Rgb(GetSysColor(COLOR_MENU));
        RECT okInk = InkBox(RECT{ok.left, ok.top + 1, ok.right, ok.bottom}, strip);
        EXPECT_NEAR((okInk.left + okInk.right) / 2, (ok.left + ok.right) / 2, 2);
        std::string describe;
        SendMessage(box, WM_STANDIN_DESCRIBE, 0, (LPARAM)&describe);
        EXPECT_EQ(describe, "  button OK\n");
        DeviceKeyDown(VK_RETURN, 0);
    });
    MessageBox(main, u"The map of this city cannot be shown because its picture file is missing.",
               u"Map", MB_OK | MB_ICONWARNING);
}

// The text wraps at spaces, and a word wider than a line (a file's path, say) is broken over as
// many lines as it needs, all of it inside the box; a text whose words fit wraps as before.
TEST_F(MessageBoxTest, TextWrapsAtSpacesAndBreaksAWordWiderThanALine) {
    const char16_t* const texts[] = {
        u"The map of this city cannot be shown because its picture file is missing.",
        u"Can't open image - /home/traveller/nomva/doc/pic/map/sanmare.png!",
        u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
    };
    for (const char16_t* text : texts) {
        SCOPED_TRACE(std::string(text, text + std::char_traits<char16_t>::length(text)));
        Script([&] {
            HWND box = Box();
            RECT wr;
            GetWindowRect(box, &wr);
            int soft = GetSystemMetrics(SM_CYMENU);
            int icon = GetSystemMetrics(SM_CXICON);
            int left = 6 + icon + 6, right = kScreenW - 6;
            // The lines the text needs: at least its whole width over the line's; where every
            // word fits a line, just as many as wrapping at spaces makes.
            HDC dc = GetDC(box);
            HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            SIZE whole{};
            GetTextExtentPoint32(dc, text, (int)std::char_traits<char16_t>::length(text), &whole);
            RECT atSpaces{left, 0, right, 0};
            DrawText(dc, text, -1, &atSpaces, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            SelectObject(dc, old);
            ReleaseDC(box, dc);
            int needed = (int)((whole.cx + (right - left) - 1) / (right - left));
            bool wordsFit = atSpaces.right <= right;
            RECT ink = InkBox(RECT{left, wr.top + tm.tmHeight + 6, kScreenW, wr.bottom - soft}, Rgb(GetSysColor(COLOR_WINDOW)));
            ASSERT_GT(ink.bottom, ink.top) << "no text";
            int lines = (ink.bottom - ink.top + tm.tmHeight - 1) / tm.tmHeight;
            EXPECT_GE(lines, needed);
            if (wordsFit) {
                EXPECT_EQ(lines, (atSpaces.bottom - atSpaces.top) / tm.tmHeight);
            }
            EXPECT_LE(ink.right, right);
            DeviceKeyDown(VK_RETURN, 0);
        });
        EXPECT_EQ(MessageBox(main, text, u"Open Image Error", MB_OK | MB_ICONEXCLAMATION), IDOK);
    }
}

// The screen turns while a box is up: the box is laid out again for the new size (its place and
// height, caption band, text and OK line), pixel for pixel as a box opened on that screen, both
// ways; a tap on OK where it now stands answers it.
TEST_F(MessageBoxTest, LaidOutAgainWhenTheScreenTurns) {
    struct Seen {
        RECT rect{};
        std::vector<uint32_t> pixels;
    };
    auto look = [] {
        Seen seen;
        GetWindowRect(Box(), &seen.rect);
        for (int y = seen.rect.top; y < seen.rect.bottom; ++y)
            for (int x = seen.rect.left; x < seen.rect.right; ++x) seen.pixels.push_back(Pixel(x, y));
        return seen;
    };
    const char16_t* text = u"Can't open image - /home/traveller/nomva/doc/pic/map/sanmare.png!";
    Seen opened, turned, turnedBack;
    Script([&] {
        opened = look();
        ASSERT_TRUE(CoreRotateScreen());
    });
    Script([&] {
        turned = look();
        ASSERT_TRUE(CoreRotateScreen());
    });
    Script([&] {
        turnedBack = look();
        ASSERT_TRUE(CoreRotateScreen());
    });
    Script([&] {
        // In landscape the left half of the soft-key strip reaches x 160.
        RECT wr;
        GetWindowRect(Box(), &wr);
        TapAt(150, wr.bottom - GetSystemMetrics(SM_CYMENU) / 2);
    });
    EXPECT_EQ(MessageBox(main, text, u"Open Image Error", MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenH);  // left in landscape

    // A box opened in landscape, turned to portrait.
    Seen landscape, toPortrait;
    Script([&] {
        landscape = look();
        ASSERT_TRUE(CoreRotateScreen());
    });
    Script([&] {
        toPortrait = look();
        DeviceKeyDown(VK_RETURN, 0);
    });
    EXPECT_EQ(MessageBox(main, text, u"Open Image Error", MB_OK | MB_ICONEXCLAMATION), IDOK);

    auto str = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom);
    };
    EXPECT_EQ(str(opened.rect), str(RECT{0, opened.rect.top, kScreenW, kScreenH}));
    EXPECT_EQ(str(landscape.rect), str(RECT{0, landscape.rect.top, kScreenH, kScreenW}));
    EXPECT_EQ(str(turned.rect), str(landscape.rect));
    EXPECT_TRUE(turned.pixels == landscape.pixels) << "the turned box differs from one opened in landscape";
    EXPECT_EQ(str(turnedBack.rect), str(opened.rect));
    EXPECT_TRUE(turnedBack.pixels == opened.pixels) << "the box turned back differs from the one that opened";
    EXPECT_EQ(str(toPortrait.rect), str(opened.rect));
    EXPECT_TRUE(toPortrait.pixels == opened.pixels) << "a box turned to portrait differs from one opened there";
}

// A press on a child of the owner raised the box: the child's capture must not swallow the tap.
TEST_F(MessageBoxTest, CaptureHeldBelowIsReleasedSoATapReachesOk) {
    HWND child = HostChild(main, 0, 0, 100, 100, 5);
    SetCapture(child);
    Script([] {
        RECT ok = MessageBoxTest::OkLabel();
        ControlsTest::TapAt(ok.left + 5, ok.top + 5);
    });
    EXPECT_EQ(MessageBox(main, u"t", u"c", MB_OK), IDOK);
    EXPECT_FALSE(Logged(child, WM_CANCELMODE).empty());
    EXPECT_TRUE(Logged(child, WM_LBUTTONDOWN).empty());
}

TEST_F(MessageBoxTest, IconNamesInTheTrace) {
    struct Case {
        UINT type;
        const char* icon;
    };
    const Case cases[] = {{MB_ICONSTOP, "stop"}, {MB_ICONINFORMATION, "information"},
                          {MB_ICONQUESTION, "question"}, {MB_ICONEXCLAMATION, "exclamation"}};
    for (const Case& c : cases) {
        s_trace.clear();
        Script([] { DeviceKeyDown(VK_RETURN, 0); });
        EXPECT_EQ(MessageBox(main, u"t", nullptr, MB_OK | c.type), IDOK);
        ASSERT_FALSE(s_trace.empty());
        EXPECT_EQ(s_trace[0], std::string("messagebox \"Error\" \"t\" icon=") + c.icon);
    }
}

TEST_F(MessageBoxTest, OnlyAnOkButtonIsOffered) {
    Script([] { ADD_FAILURE() << "a box was shown"; });
    EXPECT_EQ(MessageBox(main, u"Sure?", u"Q", MB_YESNO | MB_ICONQUESTION), 0);
    EXPECT_EQ(Box(), nullptr);
    ASSERT_EQ(s_trace.size(), 1u);
    EXPECT_NE(s_trace[0].find("refused"), std::string::npos);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(MessageBoxTest, NoAnswerWhenTheDeviceGoesAway) {
    EXPECT_EQ(MessageBox(main, u"t", u"c", MB_OK), 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_FALSE(TraceHas("messagebox answered OK"));
}

// A box raised from inside a modal dialog belongs to the dialog and gives it back afterwards.
TEST_F(MessageBoxTest, BoxInsideAModalDialog) {
    static const ResourceDialogTemplate t = {102, u"Food", WS_POPUP | WS_VISIBLE, 0, 0, 0, 100, 100, nullptr, 0, nullptr, 0};
    static HWND s_dialog;
    s_dialog = nullptr;
    Script([] { PostMessage(s_dialog, WM_APP, 0, 0); });
    Script([] { DeviceKeyDown(VK_RETURN, 0); });  // answers the box
    auto proc = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) s_dialog = h;
        if (m == WM_APP) {
            EXPECT_EQ(MessageBox(h, u"inner", u"c", MB_OK), IDOK);
            EXPECT_EQ(GetActiveWindow(), h);
            EXPECT_TRUE(IsWindowEnabled(h));
            EndDialog(h, 3);
            return TRUE;
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &t, main, proc, 0), 3);
    EXPECT_EQ(GetActiveWindow(), main);
}

}  // namespace
