// Timers and the platform's clock.
#include <algorithm>

#include "CoreState.h"

DWORD ClockNow() { return Core().clock; }
DWORD GetTickCount() { return Core().clock; }

void ClockAdvance(DWORD ms) { Core().clock += ms; }

DWORD ClockTimeToNextTimer() { return TimeToNextTimerFor(nullptr, 0, 0); }

DWORD TimeToNextTimerFor(HWND filter, UINT fmin, UINT fmax) {
    CoreState& g = Core();
    DWORD best = INFINITE_WAIT;
    // A message range that excludes WM_TIMER can never be met by a timer, so the wait is infinite.
    if ((fmin || fmax) && (WM_TIMER < fmin || WM_TIMER > fmax)) return best;
    for (const TimerEntry& t : g.timers) {
        if (filter && t.hwnd != filter) continue;
        // Wrap-safe: a due time in the past counts as now.
        int32_t left = (int32_t)(t.due - g.clock);
        DWORD wait = left > 0 ? (DWORD)left : 0;
        best = std::min(best, wait);
    }
    return best;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    CoreState& g = Core();
    if (hwnd && !WinFromHandle(hwnd)) return 0;
    // An elapse of 0 is raised to 1 ms, so a timer never becomes due again at the same clock
    // value.
    elapse = std::max<UINT>(elapse, 1);
    if (hwnd) {
        for (TimerEntry& t : g.timers)
            if (t.hwnd == hwnd && t.id == id) {
                t.elapse = elapse;
                t.proc = proc;
                t.due = g.clock + elapse;
                // An id of 0 reports 1, because 0 is the failure return.
                return id ? id : 1;
            }
    } else {
        // A timer without a window gets an id of its own, never one in use.
        do {
            id = g.nextTimerId++;
            // When the counter wraps to 0, it restarts at a fixed base instead, so a generated id
            // never becomes 0.
            if (g.nextTimerId == 0) g.nextTimerId = 0x7F00;
        } while (std::any_of(g.timers.begin(), g.timers.end(),
                             [&](const TimerEntry& t) { return !t.hwnd && t.id == id; }));
    }
    // The first firing comes one elapse after now.
    g.timers.push_back(TimerEntry{hwnd, id, elapse, proc, g.clock + elapse});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& list = Core().timers;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->hwnd == hwnd && it->id == id) {
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}

void KillWindowTimers(HWND hwnd) {
    auto& list = Core().timers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const TimerEntry& t) { return t.hwnd == hwnd; }),
               list.end());
}

// Checks that a window, id and proc taken from a WM_TIMER still match a registered timer, so a
// proc of a killed or reset timer can be told apart.
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
    for (const TimerEntry& t : Core().timers)
        if (t.hwnd == hwnd && t.id == id && t.proc == proc) return true;
    return false;
}

bool TakeDueTimer(MSG* msg, HWND filter, UINT fmin, UINT fmax, bool remove) {
    CoreState& g = Core();
    if ((fmin || fmax) && (WM_TIMER < fmin || WM_TIMER > fmax)) return false;
    // The timer most overdue goes first.
    TimerEntry* pick = nullptr;
    for (TimerEntry& t : g.timers) {
        if ((int32_t)(t.due - g.clock) > 0) continue;
        if (filter && t.hwnd != filter) continue;
        // The signed difference compares due times across a clock wrap, so the earliest due time
        // wins.
        if (!pick || (int32_t)(t.due - pick->due) < 0) pick = &t;
    }
    if (!pick) return false;
    *msg = MSG{pick->hwnd, WM_TIMER, pick->id, (LPARAM)pick->proc, g.clock, g.cursorPos};
    // Periods missed while nobody looked are not made up.
    if (remove) pick->due = g.clock + pick->elapse;
    return true;
}

void Sleep(DWORD ms) {
    CoreState& g = Core();
    // The present hook runs before the wait, so the screen shows the current state during the
    // sleep.
    if (g.hasHooks && g.hooks.present) g.hooks.present(g.hooks.context);
    if (g.hasHooks && g.hooks.sleep)
        g.hooks.sleep(g.hooks.context, ms);
    else
        ClockAdvance(ms);
}
