// The dialog manager: templates in dialog units, WM_INITDIALOG and focus, modal loops that nest
// and end from anywhere, the dialog keys, the message result.
#include "ControlsTestSupport.h"

namespace {

using DlgFn = std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>;
DlgFn g_dlg;
INT_PTR TestDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) { return g_dlg ? g_dlg(h, m, w, l) : FALSE; }

constexpr DWORD kDlgStyle = WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE;

const ResourceDialogControl kAboutControls[] = {
    {WC_STATIC, u"Title", 4002, WS_CHILD | WS_VISIBLE | SS_CENTER, 0, 10, 10, 100, 8},
    {WC_BUTTON, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 30, 50, 14},
};
const ResourceDialogTemplate kAbout = {106, u"About", kDlgStyle, 0, 0, 0, 210, 129, u"MS Shell Dlg", 8,
                                       kAboutControls, 2};
const ResourceDialogTemplate kEmpty = {102, u"Food", kDlgStyle, 0, 0, 0, 113, 116, u"MS Sans Serif", 8,
                                       nullptr, 0};

class DialogTest : public ControlsTest {
protected:
    void TearDown() override {
        // g_dlg is cleared before the base TearDown shuts the core down, so no message a dialog
        // still gets then can reach a lambda whose captured locals of the finished test are gone.
        g_dlg = nullptr;
        ControlsTest::TearDown();
    }
    // Dialog base units of a face at a point size, measured here the documented way.
    static void BaseUnits(const char16_t* face, int points, int* cx, int* cy) {
        LOGFONT lf{};
        // A negative height asks for that many pixels of character height. Points are converted at
        // 96 per inch and rounded by adding half of 72: 8 points gives (768+36)/72 = 11.
        lf.lfHeight = -((points * 96 + 36) / 72);
        for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
        HFONT font = CreateFontIndirect(&lf);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE s;
        GetTextExtentPoint32(dc, u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &s);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        *cx = (s.cx / 26 + 1) / 2;
        *cy = tm.tmHeight;
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
    // Rounds v*mul/div half up. Dialog units map to pixels as units*cx/4 across and units*cy/8
    // down, so with cx 6 a width of 210 becomes (1260+2)/4 = 315.
    static int Round(int v, int mul, int div) { return (v * mul + div / 2) / div; }
};

TEST_F(DialogTest, CreatedFromATemplateInItsFontsDialogUnits) {
    HWND main = MainWindow();
    HWND dlg = CreateDialogIndirectParam(nullptr, &kAbout, main, TestDlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    int cx, cy;
    BaseUnits(u"MS Shell Dlg", 8, &cx, &cy);
    RECT rc;
    GetClientRect(dlg, &rc);
    EXPECT_EQ(rc.right, Round(210, cx, 4));
    EXPECT_EQ(rc.bottom, Round(129, cy, 8));

    HWND ok = GetDlgItem(dlg, IDOK);
    ASSERT_NE(ok, nullptr);
    RECT wr;
    GetWindowRect(ok, &wr);
    POINT tl{wr.left, wr.top};
    ScreenToClient(dlg, &tl);
    EXPECT_EQ(tl.x, Round(10, cx, 4));
    EXPECT_EQ(tl.y, Round(30, cy, 8));
    // The OK button's width is taken as the mapped right edge (10+50) minus the mapped left edge,
    // because each edge is rounded on its own; Round(50, cx, 4) could differ from that by one
    // pixel.
    EXPECT_EQ(wr.right - wr.left, Round(60, cx, 4) - Round(10, cx, 4));
    // MapDialogRect with the template's own rectangle for OK must agree with where the button
    // actually landed.
    RECT mapped{10, 30, 60, 44};
    ASSERT_TRUE(MapDialogRect(dlg, &mapped));
    EXPECT_EQ(mapped.left, tl.x);
    EXPECT_EQ(mapped.bottom - mapped.top, wr.bottom - wr.top);

    // The controls draw in the dialog's font; the dialog is owned by the window it was given.
    HFONT font = (HFONT)SendMessage(dlg, WM_GETFONT, 0, 0);
    EXPECT_NE(font, nullptr);
    EXPECT_EQ((HFONT)SendMessage(GetDlgItem(dlg, 4002), WM_GETFONT, 0, 0), font);
    EXPECT_EQ(GetParent(dlg), main);
    WCHAR cls[32];
    GetClassName(dlg, cls, 32);
    EXPECT_EQ(std::u16string(cls), std::u16string(WC_DIALOG));
    EXPECT_TRUE(IsWindowVisible(dlg));
    // The trace lines carry the template's id and title, here 106 and "About".
    EXPECT_TRUE(TraceHas("dialog opened 106 \"About\""));
    DestroyWindow(dlg);
    EXPECT_TRUE(TraceHas("dialog closed 106 \"About\""));
}

TEST_F(DialogTest, PointSizeScalesTheDialog) {
    ResourceDialogTemplate big = kEmpty;
    big.pointSize = 16;
    // The same template at twice the point size; the ratio is allowed 0.25 either way because font
    // metrics do not scale exactly linearly.
    HWND small = CreateDialogIndirectParam(nullptr, &kEmpty, nullptr, TestDlgProc, 0);
    HWND large = CreateDialogIndirectParam(nullptr, &big, nullptr, TestDlgProc, 0);
    RECT a, b;
    GetClientRect(small, &a);
    GetClientRect(large, &b);
    EXPECT_NEAR((double)b.right / a.right, 2.0, 0.25);
    EXPECT_NEAR((double)b.bottom / a.bottom, 2.0, 0.25);
}

// One case per way WM_INITDIALOG can end: whether controls b and c are tab stops, what the
// procedure returns, and what it focuses itself.
struct InitCase {
    const char* name;
    bool tabStops;       // the template has tab-stop controls
    INT_PTR result;      // what the procedure answers
    int procFocus;       // control the procedure focuses itself (0: none)
    int expectedFocus;   // 0: a child made by the procedure, -1: the dialog itself
};
void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }


class DialogInitTest : public DialogTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(DialogInitTest, InitDialogResultDecidesTheFocus) {
    const InitCase& c = GetParam();
    const ResourceDialogControl controls[] = {
        {WC_BUTTON, u"a", 10, WS_CHILD | WS_VISIBLE, 0, 0, 0, 20, 10},
        {WC_BUTTON, u"b", 11, (DWORD)(WS_CHILD | WS_VISIBLE | (c.tabStops ? WS_TABSTOP : 0)), 0, 0, 12, 20, 10},
        {WC_BUTTON, u"c", 12, (DWORD)(WS_CHILD | WS_VISIBLE | (c.tabStops ? WS_TABSTOP : 0)), 0, 0, 24, 20, 10},
    };
    ResourceDialogTemplate t = kEmpty;
    t.controls = controls;
    t.controlCount = 3;
    HWND made = nullptr;
    // firstGiven starts non-null, so the null expected in the no-tab-stop cases shows that the
    // dialog manager passed null, not that the message never came.
    WPARAM firstGiven = 1;
    LPARAM initGiven = 0;
    g_dlg = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
        if (m != WM_INITDIALOG) return FALSE;
        firstGiven = w;
        initGiven = l;
        if (c.procFocus) SetFocus(GetDlgItem(h, c.procFocus));
        // With no control to focus and no tab stop, the procedure makes a Host child and focuses
        // it; this is the "made" window that expectedFocus 0 stands for.
        if (!c.procFocus && !c.tabStops) {
            made = CreateWindowEx(0, u"Host", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, h, nullptr, nullptr, nullptr);
            SetFocus(made);
        }
        return c.result;
    };
    HWND main = MainWindow();
    HWND dlg = CreateDialogIndirectParam(nullptr, &t, main, TestDlgProc, 77);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(initGiven, 77);
    // Control a has no WS_TABSTOP, so the first tab stop handed in wParam is b (id 11), or null
    // when neither b nor c has the style.
    EXPECT_EQ((HWND)firstGiven, c.tabStops ? GetDlgItem(dlg, 11) : nullptr);
    // -1 means the dialog itself, 0 the child the procedure made, and any other value a control
    // id.
    EXPECT_EQ(GetFocus(), c.expectedFocus < 0 ? dlg : c.expectedFocus ? GetDlgItem(dlg, c.expectedFocus) : made);
    EXPECT_EQ(GetActiveWindow(), dlg);
}

// In TrueFocusesFirstTabStop the procedure focuses c (12), but its TRUE result moves the focus to
// b (11); with FALSE, c keeps it, and -1 acts like TRUE.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogInitTest,
    ::testing::Values(InitCase{"TrueFocusesFirstTabStop", true, TRUE, 12, 11},
                      InitCase{"FalseKeepsTheProceduresFocus", true, FALSE, 12, 12},
                      InitCase{"MinusOneCountsAsTrue", true, -1, 0, 11},
                      // Without tab stops a TRUE result focuses the dialog itself.
                      InitCase{"TrueWithoutTabStopsFocusesTheDialog", false, TRUE, 0, -1},
                      InitCase{"FalseWithoutTabStopsKeepsTheChildsFocus", false, FALSE, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The source knows only id 106, so any other id finds no template.
const ResourceDialogTemplate* Templates(UINT id) { return id == 106 ? &kAbout : nullptr; }

TEST_F(DialogTest, TemplatesByIdComeFromTheSource) {
    // Before a source is set, loading by id fails; SetDialogTemplateSource returns the source it
    // replaces, here none.
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(106), nullptr, TestDlgProc, 0), nullptr);
    EXPECT_EQ(SetDialogTemplateSource(Templates), nullptr);
    EXPECT_EQ(LookupDialogTemplate(106), &kAbout);
    HWND dlg = CreateDialogParam(nullptr, MAKEINTRESOURCE(106), nullptr, TestDlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(GetDlgItem(dlg, 4002), nullptr);
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(999), nullptr, TestDlgProc, 0), nullptr);
    // An unknown id gives nullptr for a modeless dialog but -1 for a modal one.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(999), nullptr, TestDlgProc, 0), -1);
}

// The second control names a class that is not registered, so the dialog is not created, its
// procedure never gets WM_INITDIALOG, no dialog window is left and nothing is traced as opened.
TEST_F(DialogTest, AControlThatCannotBeMadeFailsTheWholeDialog) {
    const ResourceDialogControl controls[] = {
        {WC_STATIC, u"x", 1, WS_CHILD | WS_VISIBLE, 0, 0, 0, 10, 10},
        {u"NoSuchClass", u"y", 2, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, 10},
    };
    ResourceDialogTemplate t = kEmpty;
    t.controls = controls;
    t.controlCount = 2;
    bool initialised = false;
    g_dlg = [&](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) initialised = true;
        return FALSE;
    };
    EXPECT_EQ(CreateDialogIndirectParam(nullptr, &t, nullptr, TestDlgProc, 0), nullptr);
    EXPECT_FALSE(initialised);
    EXPECT_EQ(FindWindow(WC_DIALOG, nullptr), nullptr);
    EXPECT_FALSE(TraceHas("dialog opened 102 \"Food\""));
}

// Three modal dialogs, each opened from a message that the one below handles in its own loop.
TEST_F(DialogTest, ModalDialogsNestThreeDeepAndEachEndsItsOwnLoop) {
    HWND main = MainWindow();
    ASSERT_EQ(GetActiveWindow(), main);
    std::vector<HWND> dialogs;
    std::vector<std::string> events;
    g_dlg = [&](HWND h, UINT m, WPARAM, LPARAM l) -> INT_PTR {
        if (m == WM_INITDIALOG) {
            dialogs.push_back(h);
            // Nesting starts from a posted message, so each inner dialog is opened from the outer
            // dialog's running loop rather than from inside its WM_INITDIALOG.
            PostMessage(h, WM_APP, 0, 0);
            return TRUE;
        }
        if (m != WM_APP) return FALSE;
        // The level is the dialog's position in creation order, counted from 1: with dialogs d1,
        // d2, d3 and h equal to d2, the loop sets level to 2.
        int level = (int)dialogs.size();
        for (int i = 0; i < level; ++i)
            if (dialogs[i] == h) level = i + 1;
        if (level < 3) {
            // The call returns only after the inner loop ends. Level 3 ends with 30, so level 2
            // gets 30 and ends with 20; level 1 gets 20 and ends with 10, which is what the
            // outermost call returns.
            INT_PTR inner = DialogBoxIndirectParam(nullptr, &kEmpty, h, TestDlgProc, 0);
            events.push_back("level " + std::to_string(level) + " got " + std::to_string(inner));
            // Back in this dialog's loop: it is enabled and active again.
            EXPECT_TRUE(IsWindowEnabled(h));
            EXPECT_EQ(GetActiveWindow(), h);
        } else {
            // At the deepest level every owner below it, the main window included, is disabled
            // while the topmost dialog is active.
            EXPECT_FALSE(IsWindowEnabled(main));
            EXPECT_FALSE(IsWindowEnabled(dialogs[0]));
            EXPECT_FALSE(IsWindowEnabled(dialogs[1]));
            EXPECT_EQ(GetActiveWindow(), h);
            EXPECT_EQ(GetParent(h), dialogs[1]);
        }
        EndDialog(h, level * 10);
        (void)l;
        return TRUE;
    };
    INT_PTR outer = DialogBoxIndirectParam(nullptr, &kEmpty, main, TestDlgProc, 0);
    EXPECT_EQ(outer, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"level 2 got 30", "level 1 got 20"}));
    ASSERT_EQ(dialogs.size(), 3u);
    for (HWND d : dialogs) EXPECT_FALSE(IsWindow(d));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
    // After all three end, activation and focus are back on the main window that opened the first
    // one.
    EXPECT_EQ(GetFocus(), main);
    // Each of the three dialogs is traced as closed exactly once.
    size_t closed = std::count(s_trace.begin(), s_trace.end(), std::string("dialog closed 102 \"Food\""));
    EXPECT_EQ(closed, 3u);
}

HWND g_filterEnds = nullptr;
// Returning TRUE marks the message as handled, so it never reaches the dialog procedure; the
// EndDialog made here with 7 still stops the modal loop.
BOOL EndingFilter(MSG* msg) {
    if (msg->message != WM_APP + 1) return FALSE;
    g_filterEnds = msg->hwnd;
    EndDialog(msg->hwnd, 7);
    return TRUE;
}

TEST_F(DialogTest, EndDialogFromTheMessageFilterStopsTheLoop) {
    HWND main = MainWindow();
    SetMessageFilter(EndingFilter);
    bool procSaw = false;
    g_dlg = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) PostMessage(h, WM_APP + 1, 0, 0);
        if (m == WM_APP + 1) procSaw = true;
        return FALSE;
    };
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kEmpty, main, TestDlgProc, 0), 7);
    EXPECT_NE(g_filterEnds, nullptr);
    EXPECT_FALSE(procSaw);
    // The framework's filter is back in place alone.
    EXPECT_EQ(SetMessageFilter(nullptr), EndingFilter);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogTest, LoopEndingWithoutAnAnswerGivesMinusOneAndCleansUp) {
    HWND main = MainWindow();
    HWND seen = nullptr;
    g_dlg = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) seen = h;
        return FALSE;
    };
    // No scripted input: the device is gone while the dialog waits.
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kEmpty, main, TestDlgProc, 0), -1);
    // Even when the loop ends for lack of input, the dialog is destroyed and its owner is enabled
    // and active again.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_EQ(GetActiveWindow(), main);
}

TEST_F(DialogTest, EndDialogInsideInitDialogNeverRunsTheLoop) {
    HWND main = MainWindow();
    g_dlg = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) EndDialog(h, 5);
        return TRUE;
    };
    // The step fails the test if it ever runs, which proves that ending the dialog inside
    // WM_INITDIALOG returns 5 without the loop waiting once.
    Script([] { ADD_FAILURE() << "the loop waited for input"; });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kEmpty, main, TestDlgProc, 0), 5);
    EXPECT_TRUE(IsWindowEnabled(main));
}

// ---------------------------------------------------------------------------------------------
// Message order around dialogs: the owner "M" (a Host window) and the dialog "D" (its procedure),
// each row the messages of one action, filtered to those that tell the order.

const ResourceDialogTemplate kHidden = {103, u"Quiet", kDlgStyle & ~WS_VISIBLE, 0, 0, 0, 113, 116,
                                        u"MS Sans Serif", 8, nullptr, 0};

// setup runs before logging starts; only the messages of action are compared with expected.
struct DialogSeqRow {
    const char* name;
    // Makes what the action needs; returns the dialog when it makes one.
    std::function<HWND(HWND main)> setup;
    std::function<void(HWND main, HWND dialog)> action;
    std::vector<std::string> expected;
};
void PrintTo(const DialogSeqRow& r, std::ostream* os) { *os << r.name; }

std::vector<std::string> g_seq;
// Messages outside this set give an empty line and are left out of the log. For WM_ACTIVATE only
// the low word, the activation state, is kept.
std::string SeqLine(const char* who, UINT m, WPARAM w) {
    switch (m) {
    case WM_ENABLE: return std::string(who) + ":ENABLE " + std::to_string(w);
    case WM_INITDIALOG: return std::string(who) + ":INITDIALOG";
    case WM_APP: return std::string(who) + ":APP";
    case WM_SHOWWINDOW: return std::string(who) + ":SHOWWINDOW " + std::to_string(w);
    case WM_ACTIVATE: return std::string(who) + ":ACTIVATE " + std::to_string(LOWORD(w));
    case WM_SETFOCUS: return std::string(who) + ":SETFOCUS";
    case WM_KILLFOCUS: return std::string(who) + ":KILLFOCUS";
    default: return "";
    }
}

const DialogSeqRow kDialogSeqRows[] = {
    {"ModalDisablesItsOwnerFirstAndShowsOnceTheQueueIsEmpty",
     [](HWND) -> HWND {
         // The posted WM_APP lets the rows show that the hidden dialog gets SHOWWINDOW only after
         // its queue is empty, after D:APP.
         g_dlg = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
             if (m == WM_INITDIALOG) PostMessage(h, WM_APP, 0, 0);
             return FALSE;
         };
         return nullptr;
     },
     [](HWND main, HWND) {
         // The step runs when the modal loop idles; the dialog is the active window then, so it is
         // the one ended, with 3.
         ControlsTest::s_script.push_back([] { EndDialog(GetActiveWindow(), 3); });
         EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kHidden, main, TestDlgProc, 0), 3);
     },
     // A disabled window keeps no focus: the owner loses it as it is disabled.
     {"M:KILLFOCUS", "M:ENABLE 0", "D:INITDIALOG", "D:APP", "D:SHOWWINDOW 1", "M:ACTIVATE 0",
      "D:ACTIVATE 1", "D:SETFOCUS", "M:ENABLE 1", "D:ACTIVATE 0", "M:ACTIVATE 1", "D:KILLFOCUS",
      "M:SETFOCUS", "D:SHOWWINDOW 0"}},
    {"ModelessEndEnablesAndActivatesItsOwner",
     [](HWND main) -> HWND {
         // The owner is disabled by hand, as a modal loop would do, so the modeless EndDialog has
         // something to enable again.
         HWND dlg = CreateDialogIndirectParam(nullptr, &kEmpty, main, TestDlgProc, 0);
         EnableWindow(main, FALSE);
         return dlg;
     },
     [](HWND, HWND dlg) { EXPECT_TRUE(EndDialog(dlg, 1)); },
     {"M:ENABLE 1", "D:ACTIVATE 0", "M:ACTIVATE 1", "D:KILLFOCUS", "M:SETFOCUS", "D:SHOWWINDOW 0"}},
    {"DefaultFocusWithoutTabStopFocusesTheDialog",
     [](HWND) -> HWND {
         // The procedure returns TRUE to every message, WM_INITDIALOG included; kHidden has no
         // controls, so the default focus falls on the dialog itself.
         g_dlg = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return TRUE; };
         return nullptr;
     },
     [](HWND main, HWND) { EXPECT_NE(CreateDialogIndirectParam(nullptr, &kHidden, main, TestDlgProc, 0), nullptr); },
     {"D:INITDIALOG", "M:ACTIVATE 0", "D:ACTIVATE 1", "M:KILLFOCUS", "D:SETFOCUS"}},
};

class DialogSequenceTest : public DialogTest, public ::testing::WithParamInterface<DialogSeqRow> {};

TEST_P(DialogSequenceTest, MatchesTable) {
    const DialogSeqRow& row = GetParam();
    HWND main = MainWindow();
    ASSERT_EQ(GetFocus(), main);
    HWND dlg = row.setup(main);
    // Both logs, in the order the messages arrive.
    DlgFn inner = g_dlg;
    g_dlg = [inner](HWND h, UINT m, WPARAM w, LPARAM l) -> INT_PTR {
        std::string line = SeqLine("D", m, w);
        if (!line.empty()) g_seq.push_back(line);
        return inner ? inner(h, m, w, l) : FALSE;
    };
    // Returning false lets DefWindowProc still handle every message the main window logs.
    s_reactions[main] = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        std::string line = SeqLine("M", m, w);
        if (!line.empty()) g_seq.push_back(line);
        return false;
    };
    // The log is emptied after setup, so only the action's messages are compared.
    g_seq.clear();
    row.action(main, dlg);
    EXPECT_EQ(g_seq, row.expected);
    EXPECT_TRUE(IsWindowEnabled(main));
}

INSTANTIATE_TEST_SUITE_P(Rows, DialogSequenceTest, ::testing::ValuesIn(kDialogSeqRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Dialog keys

const ResourceDialogControl kKeyControls[] = {
    {u"Host", u"", 100, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 20, 10},
    {WC_BUTTON, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 12, 40, 12},
    {WC_BUTTON, u"Cancel", IDCANCEL, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 50, 12, 40, 12},
    {WC_STATIC, u"label", 103, WS_CHILD | WS_VISIBLE, 0, 0, 26, 40, 8},
    {u"Host", u"", 101, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 36, 20, 10},
    {u"Host", u"", 102, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 48, 20, 10},
};
// The tab order is 100, OK, Cancel, 101, 102; the label (103) has no tab stop, and the Host
// controls 101 and 102 claim keys through WM_GETDLGCODE.
const ResourceDialogTemplate kKeys = {120, u"Keys", kDlgStyle, 0, 0, 0, 120, 80, u"MS Shell Dlg", 8, kKeyControls, 6};

struct KeyCase {
    const char* name;
    // focus and focusAfter are control ids, looked up with GetDlgItem.
    int focus;
    UINT vk;
    std::vector<int> commands;  // WM_COMMAND ids the dialog got
    bool reachedControl;        // the key went to the focused control itself
    int focusAfter;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }


class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    HWND dlg = nullptr;
    std::vector<int> commands;
    void SetUp() override {
        DialogTest::SetUp();
        g_dlg = [this](HWND, UINT m, WPARAM w, LPARAM) -> INT_PTR {
            if (m != WM_COMMAND) return FALSE;
            commands.push_back(LOWORD(w));
            return TRUE;
        };
        MainWindow();
        // The owner is the main window made just before, which is active at that point.
        dlg = CreateDialogIndirectParam(nullptr, &kKeys, GetActiveWindow(), TestDlgProc, 0);
        ASSERT_NE(dlg, nullptr);
        // 101 claims every key, 102 the arrows.
        s_reactions[GetDlgItem(dlg, 101)] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != WM_GETDLGCODE) return false;
            r = DLGC_WANTALLKEYS;
            return true;
        };
        s_reactions[GetDlgItem(dlg, 102)] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
            if (m != WM_GETDLGCODE) return false;
            r = DLGC_WANTARROWS;
            return true;
        };
        // Pumping here drains the messages from creating the dialog, so each test starts from an
        // empty queue.
        PumpDialog(dlg);
    }
    // Press and release are followed by a pump through IsDialogMessage, so the dialog manager sees
    // the key before any control does.
    void Key(UINT vk) {
        DeviceKeyDown(vk, 0);
        DeviceKeyUp(vk);
        PumpDialog(dlg);
    }
};

TEST_P(DialogKeyTest, KeysActUnlessTheControlClaimsThem) {
    const KeyCase& c = GetParam();
    HWND focus = GetDlgItem(dlg, c.focus);
    SetFocus(focus);
    PumpDialog(dlg);
    // The log is emptied after focusing, so only the messages of the key itself count.
    s_log.clear();
    commands.clear();
    Key(c.vk);
    EXPECT_EQ(commands, c.commands);
    // Only Host controls log messages, so a focused button never shows a WM_KEYDOWN, and its cases
    // expect false.
    EXPECT_EQ(!Logged(focus, WM_KEYDOWN).empty(), c.reachedControl);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, c.focusAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeyTest,
    ::testing::Values(KeyCase{"EnterPressesTheDefaultButton", 100, VK_RETURN, {IDOK}, false, 100},
                      KeyCase{"EscapeCancels", 100, VK_ESCAPE, {IDCANCEL}, false, 100},
                      KeyCase{"EnterPressesTheFocusedButton", IDCANCEL, VK_RETURN, {IDCANCEL}, false, IDCANCEL},
                      KeyCase{"ClaimedEnterReachesTheControl", 101, VK_RETURN, {}, true, 101},
                      KeyCase{"ClaimedEscapeReachesTheControl", 101, VK_ESCAPE, {}, true, 101},
                      KeyCase{"ClaimedTabStays", 101, VK_TAB, {}, true, 101},
                      KeyCase{"ClaimedArrowReachesTheControl", 102, VK_DOWN, {}, true, 102},
                      KeyCase{"UnclaimedEnterBesideClaimedArrows", 102, VK_RETURN, {IDOK}, false, 102},
                      KeyCase{"TabGoesToTheNextTabStop", 100, VK_TAB, {}, false, IDOK},
                      KeyCase{"TabWrapsAround", 102, VK_TAB, {}, false, 100},
                      KeyCase{"ArrowDownMovesInTheGroup", 100, VK_DOWN, {}, false, IDOK},
                      KeyCase{"ArrowDownPassesOverLabels", IDCANCEL, VK_DOWN, {}, false, 101},
                      KeyCase{"ArrowUpWraps", 100, VK_UP, {}, false, 102}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogKeyTest, ShiftTabGoesBackAndTheDefaultLookFollowsTheFocusedButton) {
    HWND ok = GetDlgItem(dlg, IDOK);
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    auto type = [](HWND b) { return (DWORD)GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK; };
    SetFocus(GetDlgItem(dlg, 100));
    // Two Tabs from 100 reach OK and then Cancel; the focused push button takes the default-button
    // style.
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), cancel);
    EXPECT_EQ(type(cancel), (DWORD)BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(ok), (DWORD)BS_PUSHBUTTON);
    // Leaving the buttons gives the default look back to the dialog's default button.
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 101));
    EXPECT_EQ(type(ok), (DWORD)BS_DEFPUSHBUTTON);
    EXPECT_EQ(type(cancel), (DWORD)BS_PUSHBUTTON);
    // Shift stays down through the device while Tab is pressed, so Tab moves backwards and wraps
    // from 100 to 102.
    DeviceKeyDown(VK_SHIFT, 0);
    SetFocus(GetDlgItem(dlg, 100));
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 102));
    DeviceKeyUp(VK_SHIFT);
    PumpDialog(dlg);
    // The style moved between the buttons, but the dialog's default id is still IDOK.
    EXPECT_EQ(SendMessage(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

TEST_F(DialogKeyTest, FocusComesBackToTheLastControlOnReactivation) {
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    HWND other = CreateWindowEx(0, u"Host", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), other);
    // Activating the dialog again gives the focus back to Cancel, the control that had it when the
    // dialog lost activation.
    SetActiveWindow(dlg);
    EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDCANCEL));
}

TEST_F(DialogTest, MessageResultAndDirectResults) {
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    g_dlg = [&](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_APP + 2) {
            // The procedure's TRUE makes SendMessage return the value stored in DWLP_MSGRESULT;
            // WM_APP+3 is not handled and gives 0.
            SetWindowLongPtr(h, DWLP_MSGRESULT, 1234);
            return TRUE;
        }
        // WM_CTLCOLORDLG is answered by the procedure's return value itself, the brush, not
        // through DWLP_MSGRESULT.
        if (m == WM_CTLCOLORDLG) return (INT_PTR)green;
        return FALSE;
    };
    HWND dlg = CreateDialogIndirectParam(nullptr, &kEmpty, nullptr, TestDlgProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(SendMessage(dlg, WM_APP + 2, 0, 0), 1234);
    EXPECT_EQ(SendMessage(dlg, WM_APP + 3, 0, 0), 0);
    // The pump runs the paint, so the screen holds the dialog before its pixel is read.
    Pump();
    RECT wr;
    GetWindowRect(dlg, &wr);
    // The background is the brush the procedure returned for WM_CTLCOLORDLG.
    EXPECT_EQ(Pixel(wr.left + 5, wr.top + 5), 0x00FF00u);
    DestroyWindow(dlg);
    DeleteObject(green);
}

}  // namespace
