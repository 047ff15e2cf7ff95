// Sent and posted messages, the queue and the loop primitives.
#include "CoreState.h"

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    CoreState& g = Core();
    // procDepth counts the window procedures currently running, nested calls included.
    ++g.procDepth;
    LRESULT r = proc(hwnd, message, wParam, lParam);
    --g.procDepth;
    return r;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message is delivered at once through SendTo, bypassing the queue.
    return SendTo(WinFromHandle(hwnd), message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CoreState& g = Core();
    // A null window is allowed and queues a message for no window; a stale handle fails.
    if (hwnd && !WinFromHandle(hwnd)) return FALSE;
    QueueEntry e;
    e.kind = QueueEntry::Posted;
    e.msg = MSG{hwnd, message, wParam, lParam, g.clock, g.cursorPos};
    g.queue.push_back(e);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    CoreState& g = Core();
    // Only a flag is set. The quit comes out after the queue is empty, and repeated calls keep the
    // last code.
    g.quitPending = true;
    g.quitCode = exitCode;
}

static bool Passes(const MSG& m, HWND filter, UINT fmin, UINT fmax) {
    if (filter && m.hwnd != filter) return false;
    // Both bounds zero mean any message. The window filter matches that window only, not its
    // children.
    if ((fmin || fmax) && (m.message < fmin || m.message > fmax)) return false;
    return true;
}

// One message by the retrieval order, or false when there is none: posted messages first, then
// device input, each in arrival order; then quit, paint and timers.
static bool TakeMessage(MSG* msg, HWND filter, UINT fmin, UINT fmax, bool remove) {
    CoreState& g = Core();
    CollectGraveyard();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < g.queue.size();) {
            QueueEntry& e = g.queue[i];
            // Pass 0 takes posted entries and pass 1 device input, so any posted message is taken
            // before earlier input.
            if ((e.kind == QueueEntry::Posted) != (pass == 0)) {
                ++i;
                continue;
            }
            // Input is resolved when first scanned, even if the filter then skips it, so its
            // target and the key state are fixed at that moment.
            if (!e.resolved) {
                // Device input finds its window only now, as it reaches the program.
                if (!ResolveInput(e)) {
                    // Input with no target is dropped. i stays put because the next entry has slid
                    // into its place.
                    g.queue.erase(g.queue.begin() + (long)i);
                    continue;
                }
            }
            if (Passes(e.msg, filter, fmin, fmax)) {
                *msg = e.msg;
                // The last key press taken, even by a peek without removal, is what
                // TranslateMessage compares against.
                if (e.kind == QueueEntry::KeyDown && e.msg.message == WM_KEYDOWN) {
                    g.lastKeyMsg = e.msg;
                    g.lastKeyChar = e.ch;
                }
                if (remove) g.queue.erase(g.queue.begin() + (long)i);
                g.lastMessageTime = msg->time;
                return true;
            }
            ++i;
        }
    }
    // The quit goes only to retrieval without a window filter; a message range alone does not hold
    // it back.
    if (g.quitPending && !filter) {
        *msg = MSG{nullptr, WM_QUIT, (WPARAM)g.quitCode, 0, g.clock, g.cursorPos};
        if (remove) g.quitPending = false;
        return true;
    }
    // WM_PAINT is made up on each call and never removed, so it repeats until painting clears the
    // window's update state. It does not change the message time.
    if (!(fmin || fmax) || (WM_PAINT >= fmin && WM_PAINT <= fmax)) {
        if (Window* w = FindWindowToPaint(g.desktop, filter)) {
            *msg = MSG{w->handle, WM_PAINT, 0, 0, g.clock, g.cursorPos};
            return true;
        }
    }
    if (TakeDueTimer(msg, filter, fmin, fmax, remove)) {
        g.lastMessageTime = msg->time;
        return true;
    }
    return false;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    if (!msg || !Core().desktop) return FALSE;
    return TakeMessage(msg, hwnd, filterMin, filterMax, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

int GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    CoreState& g = Core();
    if (!msg || !g.desktop) return -1;
    for (;;) {
        if (TakeMessage(msg, hwnd, filterMin, filterMax, true))
            return msg->message == WM_QUIT ? 0 : 1;
        // This is the delay until the next timer this retrieval could take, or INFINITE_WAIT.
        DWORD toTimer = TimeToNextTimerFor(hwnd, filterMin, filterMax);
        if (g.hasHooks && g.hooks.wait) {
            if (g.hooks.present) g.hooks.present(g.hooks.context);
            // The host presents, then waits up to toTimer. If the wait fails, one last look
            // decides between a message and -1.
            if (!g.hooks.wait(g.hooks.context, toTimer)) {
                if (TakeMessage(msg, hwnd, filterMin, filterMax, true))
                    return msg->message == WM_QUIT ? 0 : 1;
                return -1;
            }
            continue;
        }
        // Without a host nothing else can happen: run the clock on to the next timer.
        if (toTimer == INFINITE_WAIT) return -1;
        ClockAdvance(toTimer);
    }
}

DWORD GetMessageTime() { return Core().lastMessageTime; }

// The character a key makes when the device did not say.
static WCHAR DefaultKeyChar(UINT vk) {
    switch (vk) {
    case VK_RETURN: return u'\r';
    case VK_BACK: return 8;
    case VK_ESCAPE: return 27;
    case VK_TAB: return u'\t';
    case VK_SPACE: return u' ';
    default: break;
    }
    if (vk >= '0' && vk <= '9') return (WCHAR)vk;
    // Letters come out lower case, so 'A' gives 'a'. Keys not listed give 0 and produce no
    // character.
    if (vk >= 'A' && vk <= 'Z') return (WCHAR)(vk + 32);
    return 0;
}

BOOL TranslateMessage(const MSG* msg) {
    CoreState& g = Core();
    if (!msg || msg->message != WM_KEYDOWN || !WinFromHandle(msg->hwnd)) return FALSE;
    WCHAR ch = DefaultKeyChar((UINT)msg->wParam);
    const MSG& k = g.lastKeyMsg;
    // The device's character is used only for the key press last taken, matched by window, key,
    // lParam and time. Enter, Backspace, Escape and Tab keep their fixed codes.
    if (k.hwnd == msg->hwnd && k.wParam == msg->wParam && k.lParam == msg->lParam &&
        k.time == msg->time && g.lastKeyChar) {
        UINT vk = (UINT)msg->wParam;
        if (vk != VK_RETURN && vk != VK_BACK && vk != VK_ESCAPE && vk != VK_TAB)
            ch = g.lastKeyChar;
    }
    if (!ch) return FALSE;
    // The character comes next, before anything queued after the key.
    QueueEntry e;
    e.kind = QueueEntry::Posted;
    e.msg = MSG{msg->hwnd, WM_CHAR, ch, msg->lParam, msg->time, msg->pt};
    // push_front puts the character ahead of the other posted messages as well.
    g.queue.push_front(e);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only a live timer's own procedure is called: a posted WM_TIMER cannot name code.
        TIMERPROC proc = (TIMERPROC)msg->lParam;
        if (!IsLiveTimerProc(msg->hwnd, msg->wParam, proc)) return 0;
        CoreState& g = Core();
        ++g.procDepth;
        // The timer procedure gets the clock as its time argument, and procDepth counts it as a
        // running procedure.
        proc(msg->hwnd, WM_TIMER, msg->wParam, g.clock);
        --g.procDepth;
        return 0;
    }
    Window* w = WinFromHandle(msg->hwnd);
    if (!w) return 0;
    // BeginPaint raises paintCount, which shows whether the procedure painted.
    unsigned paints = w->paintCount;
    LRESULT r = SendTo(w, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that left WM_PAINT unanswered would be asked again at once, for ever.
        w = WinFromHandle(msg->hwnd);
        // An empty BeginPaint and EndPaint pair clears the update region and any pending
        // non-client paint.
        if (w && w->paintCount == paints && NeedsPaint(w)) {
            PAINTSTRUCT ps;
            BeginPaint(msg->hwnd, &ps);
            EndPaint(msg->hwnd, &ps);
        }
    }
    return r;
}

BOOL RunMessageLoop(BOOL (*keepRunning)(void* context), void* context, int* quitCode) {
    CoreState& g = Core();
    // loopDepth counts the loops currently running, nested ones included.
    ++g.loopDepth;
    BOOL result = FALSE;
    int code = 0;
    for (;;) {
        // TRUE is returned only when keepRunning ends the loop; a quit or a failure gives FALSE.
        if (keepRunning && !keepRunning(context)) {
            result = TRUE;
            break;
        }
        MSG msg;
        int r = GetMessage(&msg, nullptr, 0, 0);
        if (r == 0) {
            code = (int)msg.wParam;
            // A quit seen by a nested loop is posted again, so every enclosing loop ends too.
            if (Core().loopDepth > 1) PostQuitMessage(code);
            break;
        }
        if (r < 0) {
            code = -1;
            break;
        }
        // A nonzero filter result swallows the message before translation and dispatch.
        if (!CallMsgFilter(&msg, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    --Core().loopDepth;
    (void)g;
    if (quitCode) *quitCode = code;
    return result;
}
