// The queue and the loop: retrieval order, nested loops and quitting, the message filter,
// translation, timers on the platform's clock, Sleep, the host's wait, classes and windows'
// bookkeeping.
#include "CoreTestSupport.h"

namespace {

// Private message numbers above WM_USER, so they do not clash with system messages.
constexpr UINT kMsgA = WM_USER + 1;
constexpr UINT kMsgB = WM_USER + 2;

// Removes everything that can be retrieved and returns the message numbers in order; WM_QUIT is
// recorded but not dispatched, and each WM_PAINT must be dispatched so the window gets validated
// and the loop can end.
std::vector<UINT> Drain() {
    std::vector<UINT> got;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        got.push_back(msg.message);
        if (msg.message != WM_QUIT) DispatchMessage(&msg);
    }
    return got;
}

TEST_F(CoreTest, RetrievalOrderIsPostedQuitPaintTimer) {
    HWND w = TopLevel("w");
    // Pump first so the paint owed since creation is gone and the only WM_PAINT is the one from
    // InvalidateRect.
    Pump();
    SetTimer(w, 1, 10, nullptr);
    ClockAdvance(10);
    InvalidateRect(w, nullptr, TRUE);
    PostMessage(w, kMsgA, 0, 0);
    PostQuitMessage(3);
    PostMessage(w, kMsgB, 0, 0);
    // Posted messages keep their order even with the quit between them; WM_QUIT comes after every
    // posted message, then WM_PAINT, then WM_TIMER.
    EXPECT_EQ(Drain(), (std::vector<UINT>{kMsgA, kMsgB, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(CoreTest, PaintComesOnlyOnceTheQueueIsEmptyAndIsNotRemovedByPeek) {
    HWND w = TopLevel("w");
    Pump();
    InvalidateRect(w, nullptr, FALSE);
    MSG msg;
    // WM_PAINT is produced while the window is invalid, so removing it does not clear it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    // Still invalid: WM_PAINT stays until the window is painted.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    // Dispatch reaches DefWindowProc through RecordingProc, which validates the window; only then
    // is the queue empty.
    DispatchMessage(&msg);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(CoreTest, FilterByWindowAndRange) {
    HWND a = TopLevel("a");
    HWND b = TopLevel("b");
    Pump();
    PostMessage(a, kMsgA, 0, 0);
    PostMessage(b, kMsgB, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kMsgB);
    // kMsgB was already removed; PM_NOREMOVE leaves kMsgA queued for the check on a.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, kMsgB, kMsgB, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, kMsgA, kMsgA, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, a);
}

// A modal loop inside a handler: ended by its condition it returns TRUE and the outer loop goes
// on; a quit inside it ends it and is posted again for the loop outside.
class NestedLoopTest : public CoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NestedLoopTest, EndsByConditionOrQuit) {
    // These are static because the loop condition passed to RunMessageLoop is a captureless
    // lambda; each is reset because statics keep their values from the other parameter's run.
    static bool endByQuit;
    static bool endModal;
    static BOOL innerResult;
    static int innerCode;
    endByQuit = GetParam();
    endModal = false;
    innerResult = -1;
    innerCode = -2;
    HWND w = TopLevel("w");
    s_reactions[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == kMsgA) {
            PostMessage(h, kMsgB, 0, 0);
            // With endByQuit true, kMsgB posts quit 7, the inner loop returns FALSE with code 7
            // and posts the quit again, and the outer loop ends with 7. With it false, kMsgB sets
            // endModal, the condition turns false, the inner loop returns TRUE and the handler
            // posts quit 5.
            innerResult = RunMessageLoop([](void*) -> BOOL { return !endModal; }, nullptr, &innerCode);
            if (!endByQuit) PostQuitMessage(5);
            return true;
        }
        if (m == kMsgB) {
            if (endByQuit)
                PostQuitMessage(7);
            else
                endModal = true;
            return true;
        }
        return false;
    };
    PostMessage(w, kMsgA, 0, 0);
    int outerCode = 0;
    BOOL outer = RunMessageLoop(nullptr, nullptr, &outerCode);
    EXPECT_FALSE(outer);
    if (endByQuit) {
        EXPECT_FALSE(innerResult);
        EXPECT_EQ(innerCode, 7);
        EXPECT_EQ(outerCode, 7);
    } else {
        EXPECT_TRUE(innerResult);
        EXPECT_EQ(outerCode, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, NestedLoopTest, ::testing::Bool());

TEST_F(CoreTest, MessageFilterSeesMessagesBeforeDispatch) {
    HWND w = TopLevel("w");
    Pump();
    // Static because the filter is a captureless lambda converted to a function pointer.
    static std::vector<UINT> filtered;
    filtered.clear();
    SetMessageFilter([](MSG* m) -> BOOL {
        filtered.push_back(m->message);
        return m->message == kMsgA;  // handled: not dispatched
    });
    PostMessage(w, kMsgA, 0, 0);
    PostMessage(w, kMsgB, 0, 0);
    PostQuitMessage(0);
    ClearLog();
    RunMessageLoop(nullptr, nullptr, nullptr);
    // The filter saw both posted messages but not WM_QUIT, and only kMsgB, which it did not
    // handle, reached the window procedure.
    EXPECT_EQ(filtered, (std::vector<UINT>{kMsgA, kMsgB}));
    EXPECT_TRUE(Logged(kMsgA).empty());
    EXPECT_EQ(Logged(kMsgB).size(), 1u);
    SetMessageFilter(nullptr);
}

struct KeyCharCase {
    UINT vk;
    // The character the device reports with the key; 0 means none, and the platform derives one
    // from vk, as 'A' with 0 gives lower-case 'a'.
    WCHAR deviceChar;
    WCHAR expected;  // 0: no WM_CHAR
};

class TranslateTest : public CoreTest, public ::testing::WithParamInterface<KeyCharCase> {};

TEST_P(TranslateTest, KeyDownMakesItsCharacter) {
    const KeyCharCase& c = GetParam();
    HWND w = TopLevel("w");
    Pump();
    ClearLog();
    DeviceKeyDown(c.vk, c.deviceChar);
    DeviceKeyUp(c.vk);
    Pump();
    std::vector<UINT> seq;
    for (const LoggedMessage& m : s_log) seq.push_back(m.message);
    if (c.expected) {
        // TranslateMessage on the key down puts WM_CHAR ahead of the key up that is already
        // queued.
        EXPECT_EQ(seq, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
        ASSERT_EQ(Logged(WM_CHAR).size(), 1u);
        EXPECT_EQ(Logged(WM_CHAR)[0].wParam, (WPARAM)c.expected);
        EXPECT_EQ(Logged(WM_CHAR)[0].hwnd, w);
    } else {
        EXPECT_EQ(seq, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, TranslateTest,
                         ::testing::Values(KeyCharCase{VK_RETURN, 0, u'\r'}, KeyCharCase{VK_BACK, 0, 8},
                                           KeyCharCase{VK_ESCAPE, 0, 27}, KeyCharCase{'A', u'A', u'A'},
                                           KeyCharCase{'A', 0, u'a'}, KeyCharCase{'7', 0, u'7'},
                                           KeyCharCase{0xBC, u',', u','}, KeyCharCase{VK_LEFT, 0, 0},
                                           KeyCharCase{VK_F1, 0, 0}));

// ---------------------------------------------------------------------------------------------
// Timers

TEST_F(CoreTest, WindowTimerFiresOnTheClockAndCoalesces) {
    HWND w = TopLevel("w");
    Pump();
    ClearLog();
    EXPECT_EQ(SetTimer(w, 5, 50, nullptr), (UINT_PTR)5);
    ClockAdvance(49);
    Pump();
    EXPECT_TRUE(Logged(WM_TIMER).empty());
    ClockAdvance(1);
    Pump();
    ASSERT_EQ(Logged(WM_TIMER).size(), 1u);
    EXPECT_EQ(Logged(WM_TIMER)[0].wParam, (WPARAM)5);
    // Ten periods missed: one WM_TIMER, not ten.
    ClearLog();
    ClockAdvance(500);
    Pump();
    EXPECT_EQ(Logged(WM_TIMER).size(), 1u);
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    ClockAdvance(1000);
    ClearLog();
    Pump();
    EXPECT_TRUE(Logged(WM_TIMER).empty());
}

TEST_F(CoreTest, GetMessageRunsTheClockToTheNextTimerWithoutAHost) {
    // Static because a TIMERPROC must be a plain function pointer, so the callback cannot capture.
    static std::vector<std::pair<UINT_PTR, DWORD>> calls;
    calls.clear();
    HWND w = TopLevel("w");
    Pump();
    DWORD start = GetTickCount();
    TIMERPROC proc = [](HWND, UINT, UINT_PTR id, DWORD time) { calls.push_back({id, time}); };
    SetTimer(w, 1, 50, proc);
    // A null window makes a thread timer whose id SetTimer chooses, nonzero on success.
    UINT_PTR own = SetTimer(nullptr, 0, 120, proc);
    EXPECT_NE(own, (UINT_PTR)0);
    MSG msg;
    // With no host hooks each GetMessage moves the clock to the next due timer: the window timer
    // at start + 50 and + 100, then the thread timer at start + 120.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
        DispatchMessage(&msg);
    }
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], std::make_pair((UINT_PTR)1, start + 50));
    EXPECT_EQ(calls[1], std::make_pair((UINT_PTR)1, start + 100));
    EXPECT_EQ(calls[2], std::make_pair(own, start + 120));
    // The callback ran instead of the window procedure.
    EXPECT_TRUE(Logged(WM_TIMER).empty());
    KillTimer(w, 1);
    KillTimer(nullptr, own);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);  // nothing can ever arrive now
}

TEST_F(CoreTest, DestroyingAWindowKillsItsTimersAndDropsItsMessages) {
    HWND w = TopLevel("w");
    SetTimer(w, 1, 10, nullptr);
    PostMessage(w, kMsgA, 0, 0);
    // Destroying w before the clock moves must drop both the posted kMsgA and the timer, which
    // would be due after the 100 ms advance.
    DestroyWindow(w);
    ClockAdvance(100);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_NE(msg.hwnd, w);
        DispatchMessage(&msg);
    }
    EXPECT_EQ(ClockTimeToNextTimer(), INFINITE_WAIT);
}

TEST_F(CoreTest, ForgedTimerMessageCallsNothing) {
    static int called;
    called = 0;
    HWND w = TopLevel("w");
    TIMERPROC proc = [](HWND, UINT, UINT_PTR, DWORD) { ++called; };
    // A WM_TIMER that names proc in lParam, built by hand while no timer exists.
    MSG forged{w, WM_TIMER, 9, (LPARAM)proc, 0, {0, 0}};
    DispatchMessage(&forged);
    // DispatchMessage calls a timer callback only for a registered timer; once SetTimer registers
    // id 9 with proc for w, the same message calls it once.
    EXPECT_EQ(called, 0);
    SetTimer(w, 9, 10, proc);
    DispatchMessage(&forged);
    EXPECT_EQ(called, 1);
}

TEST_F(CoreTest, SleepPresentsTheScreenThenLetsTimePass) {
    static std::vector<std::string> events;
    events.clear();
    CoreHostHooks hooks{};
    hooks.present = [](void*) { events.push_back("present@" + std::to_string(GetTickCount())); };
    CoreSetHostHooks(&hooks);
    DWORD t0 = GetTickCount();
    // With only the present hook set, Sleep presents once at the current tick and then moves the
    // clock the full 300 ms itself.
    Sleep(300);
    EXPECT_EQ(GetTickCount(), t0 + 300);
    EXPECT_EQ(events, (std::vector<std::string>{"present@" + std::to_string(t0)}));

    hooks.sleep = [](void*, DWORD ms) { events.push_back("sleep " + std::to_string(ms)); };
    CoreSetHostHooks(&hooks);
    events.clear();
    // With a sleep hook the wait goes to the host after the present, so the events read present,
    // then sleep 20.
    Sleep(20);
    EXPECT_EQ(events, (std::vector<std::string>{"present@" + std::to_string(t0 + 300), "sleep 20"}));
    CoreSetHostHooks(nullptr);
}

TEST_F(CoreTest, HostWaitFeedsInputAndEndsTheDevice) {
    HWND w = TopLevel("w");
    // Pump first so no WM_PAINT is pending to be returned without calling the wait hook.
    Pump();
    static int waits;
    static HWND target;
    waits = 0;
    target = w;
    CoreHostHooks hooks{};
    hooks.wait = [](void*, DWORD msToTimer) -> BOOL {
        // No timer exists, so the hook is told to wait without limit.
        EXPECT_EQ(msToTimer, INFINITE_WAIT);
        if (++waits == 1) {
            PostMessage(target, kMsgA, 0, 0);
            // TRUE after posting makes the first GetMessage find kMsgA; the second wait returns
            // FALSE, which ends the device and makes GetMessage give -1.
            return TRUE;
        }
        return FALSE;
    };
    CoreSetHostHooks(&hooks);
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, kMsgA);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), -1);
    EXPECT_EQ(waits, 2);
    CoreSetHostHooks(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Classes and window bookkeeping

TEST_F(CoreTest, ClassRegistration) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"rec";  // the names compare without letter case
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = u"Other";
    ATOM atom = RegisterClass(&wc);
    EXPECT_NE(atom, 0);
    wc.lpfnWndProc = nullptr;
    wc.lpszClassName = u"NoProc";
    EXPECT_EQ(RegisterClass(&wc), 0);

    WNDCLASS info{};
    ASSERT_TRUE(GetClassInfo(nullptr, u"OTHER", &info));
    EXPECT_EQ(info.lpfnWndProc, (WNDPROC)DefWindowProc);
    EXPECT_EQ(CreateWindowEx(0, u"Missing", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    HWND w = CreateWindowEx(0, MAKEINTRESOURCE(atom), u"t", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    char16_t name[16];
    // Five characters in the spelling it was registered with; the terminator is not counted.
    EXPECT_EQ(GetClassName(w, name, 16), 5);
    EXPECT_EQ(std::u16string(name), u"Other");
    EXPECT_FALSE(UnregisterClass(u"Other", nullptr));  // a window of it exists
    DestroyWindow(w);
    // Only after its last window is destroyed can the class be unregistered.
    EXPECT_TRUE(UnregisterClass(u"Other", nullptr));
}

TEST_F(CoreTest, CreateHookSeesTheWindowBeforeAnyMessage) {
    static HWND hooked;
    static size_t logSizeAtHook;
    hooked = nullptr;
    SetWindowCreateHook([](HWND h, const CREATESTRUCT* cs) {
        hooked = h;
        // A log size of 0 here, after ClearLog, shows the hook ran before any message was
        // recorded; cx is the width of 30 passed below.
        logSizeAtHook = s_log.size();
        EXPECT_EQ(cs->cx, 30);
    });
    ClearLog();
    HWND w = TopLevel("w", WS_POPUP, nullptr, 0, 0, 30, 20);
    SetWindowCreateHook(nullptr);
    EXPECT_EQ(hooked, w);
    EXPECT_EQ(logSizeAtHook, 0u);
}

TEST_F(CoreTest, WindowLongsTextAndIds) {
    HWND frame = TopLevel("F");
    HWND c = Child("c", frame, 0, 0, 10, 10, WS_CHILD, 4010);
    EXPECT_EQ(GetDlgCtrlID(c), 4010);
    EXPECT_EQ(GetDlgItem(frame, 4010), c);
    // GetDlgItem searches by the current id, so afterwards the old id 4010 finds nothing.
    SetWindowLong(c, GWL_ID, 12321);
    EXPECT_EQ(GetDlgItem(frame, 12321), c);
    EXPECT_EQ(GetDlgItem(frame, 4010), nullptr);

    EXPECT_TRUE(SetWindowText(c, u"Varlan:"));
    char16_t buf[5];
    EXPECT_EQ(GetWindowText(c, buf, 5), 4);  // cut to the buffer, terminated
    EXPECT_EQ(std::u16string(buf), u"Varl");
    EXPECT_EQ(GetWindowTextLength(c), 7);
    char16_t full[32];
    EXPECT_EQ(GetDlgItemText(frame, 12321, full, 32), 7u);

    // Subclassing: the new procedure gets the messages and can call the old one.
    static WNDPROC old;
    // old and seen are static because the subclass procedure is a captureless lambda cast to
    // WNDPROC.
    static int seen;
    seen = 0;
    old = (WNDPROC)SetWindowLongPtr(c, GWL_WNDPROC, (LONG_PTR)(WNDPROC)[](HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_USER) ++seen;
        return CallWindowProc(old, h, m, w, l);
    });
    // SetWindowLongPtr returns the procedure it replaced, RecordingProc from the Rec class.
    EXPECT_EQ(old, (WNDPROC)RecordingProc);
    ClearLog();
    SendMessage(c, WM_USER, 0, 0);
    EXPECT_EQ(seen, 1);
    // The new procedure counts the message once, and RecordingProc, reached through
    // CallWindowProc, logs it once.
    EXPECT_EQ(Logged(WM_USER).size(), 1u);

    // Style changes keep the visibility bit, which only ShowWindow changes.
    SetWindowLong(c, GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_FALSE(IsWindowVisible(c));
    EXPECT_EQ(GetWindowLong(c, GWL_STYLE) & WS_BORDER, WS_BORDER);
}

TEST_F(CoreTest, CoordinatesThroughBordersAndParents) {
    HWND frame = TopLevel("F", WS_POPUP | WS_VISIBLE, nullptr, 10, 20, 200, 200);
    HWND box = Child("box", frame, 5, 6, 50, 40, WS_CHILD | WS_VISIBLE | WS_BORDER);
    RECT wr, cr;
    GetWindowRect(box, &wr);
    // The frame is at screen (10, 20) with no border, so the box at (5, 6) inside it sits at (15,
    // 26) and ends at x 65.
    EXPECT_EQ(wr.left, 15);
    EXPECT_EQ(wr.top, 26);
    EXPECT_EQ(wr.right, 65);
    GetClientRect(box, &cr);
    // The one-pixel WS_BORDER takes two pixels off each dimension: 50 by 40 gives a 48 by 38
    // client.
    EXPECT_EQ(cr.right, 48);
    EXPECT_EQ(cr.bottom, 38);
    POINT p{0, 0};
    ClientToScreen(box, &p);
    // The client origin is one pixel inside the window: (15 + 1, 26 + 1).
    EXPECT_EQ(p.x, 16);
    EXPECT_EQ(p.y, 27);
    ScreenToClient(frame, &p);
    // Back into the frame's client: 16 - 10 and 27 - 20.
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 7);
    POINT q{1, 1};
    MapWindowPoints(box, frame, &q, 1);
    // Box client (1, 1) is frame client (1 + 1 + 5, 1 + 1 + 6).
    EXPECT_EQ(q.x, 7);
    EXPECT_EQ(q.y, 8);
    EXPECT_EQ(GetAncestor(box, GA_ROOT), frame);
    EXPECT_EQ(GetParent(box), frame);
    EXPECT_EQ(GetParent(frame), nullptr);
    EXPECT_TRUE(IsChild(frame, box));
    EXPECT_FALSE(IsChild(box, frame));
}

TEST_F(CoreTest, MetricsAndColours) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), kScreenW);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), kScreenH);
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // GetSysColor gives the same colour when the SYS_COLOR_INDEX_FLAG bit is cleared from the
    // index.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW & ~SYS_COLOR_INDEX_FLAG), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_BTNTEXT), RGB(0, 0, 0));
    EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), nullptr);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE));
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, kScreenW);
    EXPECT_EQ(desk.bottom, kScreenH);
}

}  // namespace

namespace {

// Waiting for one window's messages runs the clock to that window's timer, not to another's.
TEST_F(CoreTest, FilteredGetMessageWaitsForItsOwnTimer) {
    HWND a = TopLevel("a");
    HWND b = TopLevel("b");
    Pump();
    SetTimer(b, 1, 10, nullptr);
    SetTimer(a, 2, 100, nullptr);
    DWORD t0 = GetTickCount();
    ClockAdvance(10);  // b's timer is due, but nobody asks for b's messages
    MSG msg;
    ASSERT_EQ(GetMessage(&msg, a, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
    // The clock ran straight from t0 + 10 to a's timer at t0 + 100; b's WM_TIMER, though due, did
    // not satisfy the filter.
    EXPECT_EQ(GetTickCount(), t0 + 100);
}

TEST_F(CoreTest, CloseByDefaultDestroysTheWindow) {
    HWND frame = TopLevel("F");
    HWND page = Child("page", frame, 0, 0, 10, 10);
    PostMessage(frame, WM_CLOSE, 0, 0);
    ClearLog();
    Pump();
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_FALSE(IsWindow(page));
    // Default WM_CLOSE handling destroyed the frame and its child, one WM_DESTROY each, and left
    // no active window.
    EXPECT_EQ(Logged(WM_DESTROY).size(), 2u);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

}  // namespace
