// What the two hosts share: the settings and the way a run is brought to its end.
#pragma once

#include <string>
#include <vector>

#include "HostScript.h"

struct HostSettings {
    int width = 240;
    int height = 320;
    int dpi = 96;
    int scale = 2;
    bool headless = false;
    std::string script;
    std::string trace;
};

// Reads the DEVICE_* variables; FALSE with the reason in `*error` for an unusable value.
BOOL ReadHostSettings(HostSettings* settings, std::string* error);

// Asks the program to close once the script is over or the window was closed: each time the
// loop waits, WM_CLOSE goes to the active top-level window (a modal dialog first, then what is
// under it), until no top-level window is left or the program has been asked too often.
class HostCloser {
public:
    // The wait hook's answer: TRUE when a close request was posted, FALSE when nothing is left
    // to ask (the loop then ends, as with a device that is gone).
    BOOL Next();
    BOOL GaveUp() const { return m_gaveUp; }

private:
    int m_attempts = 0;
    BOOL m_gaveUp = FALSE;
};

// The exit code of the run: the program's own, unless it says success while the host saw a
// failure (a failed command, commands the program never reached, a program that would not close).
int HostExitCode(int programCode, const std::string& scriptName, const ScriptRunner* runner,
                 const HostCloser& closer);

// Runs the program without a window, fed by the script.
int RunHeadlessHost(const HostSettings& settings, std::vector<ScriptCommand> commands);
// Runs the program in an SDL window, fed by the keyboard and mouse and by the script if there is
// one. HostExitBadSetup when the window cannot be opened.
int RunWindowHost(const HostSettings& settings, std::vector<ScriptCommand> commands);
