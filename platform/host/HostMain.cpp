// The host's main(): the settings, the trace file, the window system, the program; and the
// headless host.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Gdi.h"
#include "Host.h"
#include "HostInternal.h"
#include "Trace.h"
#include "User.h"

// How often the program is asked to close before the host gives up on it.
static constexpr int kMaxCloseAttempts = 20;

// ---------------------------------------------------------------------------------------------
// Settings

static const char* Setting(const char* name) {
    // An unset variable and one set to an empty string are both taken as absent, so the caller
    // keeps the default it already holds.
    const char* v = getenv(name);
    return v && *v ? v : nullptr;
}

static bool ParseWhole(const char* text, int min, int max, int* value) {
    // At most nine digits keeps `v` below 10^9, so it cannot overflow an int. Signs, blanks and
    // any non-digit fail, and leading zeros are accepted ("0800" reads as 800). On failure
    // `*value` is left untouched.
    if (!text || !*text || strlen(text) > 9) return false;
    int v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
    }
    if (v < min || v > max) return false;
    *value = v;
    return true;
}

BOOL ReadHostSettings(HostSettings* s, std::string* error) {
    // Only fields whose variable is set are written; the rest keep what `s` held. The first bad
    // setting returns FALSE, and fields read before it stay written. "240x320" splits at the first
    // 'x' into 240 and 320; "240x" leaves an empty height and "240x320x2" leaves "320x2", and both
    // fail.
    if (const char* v = Setting("DEVICE_SCREEN")) {
        std::string text = v;
        size_t x = text.find('x');
        if (x == std::string::npos ||
            !ParseWhole(text.substr(0, x).c_str(), 1, 4096, &s->width) ||
            !ParseWhole(text.substr(x + 1).c_str(), 1, 4096, &s->height)) {
            *error = "DEVICE_SCREEN must be WIDTHxHEIGHT in pixels, each from 1 to 4096, got \"" +
                     text + "\"";
            return FALSE;
        }
    }
    if (const char* v = Setting("DEVICE_DPI")) {
        if (!ParseWhole(v, 24, 1200, &s->dpi)) {
            *error = std::string("DEVICE_DPI must be a whole number from 24 to 1200, got \"") + v +
                     "\"";
            return FALSE;
        }
    }
    if (const char* v = Setting("DEVICE_SCALE")) {
        if (!ParseWhole(v, 1, 8, &s->scale)) {
            *error = std::string("DEVICE_SCALE must be a whole number from 1 to 8, got \"") + v +
                     "\"";
            return FALSE;
        }
    }
    if (const char* v = Setting("DEVICE_HEADLESS")) {
        // Only the exact strings "1" and "0" are accepted, so "yes" or " 1" is an error rather
        // than a silent default.
        if (strcmp(v, "1") != 0 && strcmp(v, "0") != 0) {
            *error = std::string("DEVICE_HEADLESS must be 1 or 0, got \"") + v + "\"";
            return FALSE;
        }
        s->headless = v[0] == '1';
    }
    // The script and trace paths are taken as given here; main finds out whether they can be read
    // or written.
    if (const char* v = Setting("DEVICE_SCRIPT")) s->script = v;
    if (const char* v = Setting("DEVICE_TRACE")) s->trace = v;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Closing and the exit code

// The window to ask: the active one, else the topmost visible and enabled top-level window that
// can be activated, else any such window. The platform's own bars and strips (never activated)
// are not the program's to close.
static HWND WindowToClose() {
    // Top-level windows are walked in z-order from the desktop's first child. The fallback is the
    // first one that can be activated but is hidden or disabled. With no candidate this returns
    // null.
    if (HWND active = GetActiveWindow()) return active;
    HWND fallback = nullptr;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_NOACTIVATE) continue;
        if (IsWindowVisible(w) && IsWindowEnabled(w)) return w;
        if (!fallback) fallback = w;
    }
    return fallback;
}

// Each call posts one WM_CLOSE and returns TRUE, so the caller goes on running the program until
// it waits again. Attempts are counted only when there is a window to ask. With no window left it
// returns FALSE. The 21st request gives up, and every later call then returns FALSE at once.
BOOL HostCloser::Next() {
    if (m_gaveUp) return FALSE;
    HWND target = WindowToClose();
    if (!target) return FALSE;
    if (++m_attempts > kMaxCloseAttempts) {
        fprintf(stderr, "the program did not close after %d requests; the host stopped it\n",
                kMaxCloseAttempts);
        m_gaveUp = TRUE;
        return FALSE;
    }
    PostMessage(target, WM_CLOSE, 0, 0);
    return TRUE;
}

int HostExitCode(int programCode, const std::string& scriptName, const ScriptRunner* runner,
                 const HostCloser& closer) {
    // A nonzero program code is always returned unchanged. A failed closer, a failed script or
    // unfinished commands only turn a 0 into HostExitRunFailed. With a null `runner` (no script),
    // only the closer counts.
    bool failed = closer.GaveUp();
    if (runner) {
        if (runner->Failed()) failed = true;
        if (int line = runner->PendingLine()) {
            fprintf(stderr, "%s:%d: the program ended before this line\n", scriptName.c_str(),
                    line);
            failed = true;
        }
    }
    return failed && programCode == 0 ? HostExitRunFailed : programCode;
}

// ---------------------------------------------------------------------------------------------
// The headless host: no window, no real waiting.

namespace {
struct Headless {
    // Null when there is no script. `closing` never goes back to false once set.
    ScriptRunner* runner = nullptr;
    HostCloser closer;
    bool closing = false;
};
}  // namespace

// Called whenever the program waits for input, with `msToTimer` until its next timer. Without a
// script the loop is skipped, so the program is asked to close at its first wait. While a script
// wait is pending, the clock jumps ahead at most to the next timer: a wait of 1000 with a timer in
// 300 advances 300, leaves 700 and returns so the timer fires. A `msToTimer` of 0 still advances
// 1.
static BOOL HeadlessWait(void* context, DWORD msToTimer) {
    Headless* h = static_cast<Headless*>(context);
    while (!h->closing && h->runner) {
        if (DWORD left = h->runner->WaitLeft()) {
            // Up to the next timer at most, so that every timer falling due in the wait fires.
            DWORD step = msToTimer == INFINITE_WAIT ? left : std::min(left, std::max<DWORD>(msToTimer, 1));
            ClockAdvance(step);
            h->runner->Waited(step);
            return TRUE;
        }
        // Waiting always leaves a nonzero WaitLeft, because Step skips zero waits, so the loop
        // goes back to the clock branch. Queued returns so the program handles the input. Ended
        // falls through to closing.
        switch (h->runner->Step()) {
        case ScriptRunner::Queued: return TRUE;
        case ScriptRunner::Waiting: break;
        case ScriptRunner::Ended: h->closing = true; break;
        }
    }
    h->closing = true;
    return h->closer.Next();
}

// There is no real delay; the program sees the time pass only on the clock.
static void HeadlessSleep(void*, DWORD ms) { ClockAdvance(ms); }

static BOOL HeadlessShot(void*, const char* path) {
    // Every window is painted first, so the saved surface shows what the program has drawn so far.
    CorePaintAll();
    return GdiSaveSurfacePng(CoreGetScreen(), path);
}

int RunHeadlessHost(const HostSettings& settings, std::vector<ScriptCommand> commands) {
    // The runner is always built but attached only for a script. The hooks point at `h` and
    // `runner`, which live on this stack frame, so they are removed before returning.
    ScriptRunner runner(settings.script, std::move(commands), HeadlessShot, nullptr);
    Headless h;
    if (!settings.script.empty()) h.runner = &runner;
    CoreHostHooks hooks{};
    hooks.wait = HeadlessWait;
    hooks.sleep = HeadlessSleep;
    hooks.context = &h;
    CoreSetHostHooks(&hooks);
    int code = AfxProgramMain();
    CoreSetHostHooks(nullptr);
    return HostExitCode(code, settings.script, h.runner, h.closer);
}

// ---------------------------------------------------------------------------------------------
// main

static void WriteTraceLine(const char* line, void* context) {
    FILE* f = static_cast<FILE*>(context);
    fputs(line, f);
    fputc('\n', f);
    // Flushing every line keeps the file up to date with what has been traced, even if the run
    // never reaches the fclose in main.
    fflush(f);
}

int main() {
    // Setup runs settings, then script, trace file and screen, and any failure returns
    // HostExitBadSetup before the program runs. The script is checked against the configured
    // screen size, so a bad line stops the run before the screen exists.
    HostSettings settings;
    std::string error;
    if (!ReadHostSettings(&settings, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return HostExitBadSetup;
    }
    std::vector<ScriptCommand> commands;
    if (!settings.script.empty() &&
        !LoadScript(settings.script, settings.width, settings.height, &commands, &error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return HostExitBadSetup;
    }
    FILE* trace = nullptr;
    if (!settings.trace.empty()) {
        trace = fopen(settings.trace.c_str(), "w");
        if (!trace) {
            fprintf(stderr, "%s: cannot write the trace file\n", settings.trace.c_str());
            return HostExitBadSetup;
        }
    }
    GdiSetScreenDpi(settings.dpi);
    if (!CoreInit(settings.width, settings.height)) {
        fprintf(stderr, "cannot make a %dx%d screen\n", settings.width, settings.height);
        if (trace) fclose(trace);
        return HostExitBadSetup;
    }
    if (trace) SetTraceSink(WriteTraceLine, trace);

    int code = settings.headless ? RunHeadlessHost(settings, std::move(commands))
                                 : RunWindowHost(settings, std::move(commands));

    // Windows the program left are destroyed while its objects still exist.
    CoreShutdown();
    // The sink is cleared before the file is closed, so no trace line can reach a closed FILE.
    SetTraceSink(nullptr, nullptr);
    if (trace) fclose(trace);
    return code;
}
