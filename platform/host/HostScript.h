// Device scripts: device input and screenshots for a run of the program, one command a line
// (UTF-8). The whole script is read and checked before the program starts, so that a malformed
// line stops the run before anything happens; the commands are then fed one by one whenever the
// program waits for input, modal loops included.
//
//   key NAME [N]        press and release NAME, N times (default 1)
//   press NAME          the key goes down
//   release NAME        the key comes up
//   type TEXT           the rest of the line, typed as characters
//   tap X Y             the pointer goes down and up at a screen point
//   drag X0 Y0 X1 Y1    the pointer goes down, moves along, and comes up
//   wait MS             the clock runs MS milliseconds (timers fire as they fall due)
//   shot FILE           the whole screen as a PNG
//   dump FILE           the window tree as text
//   rotate              the screen turns a quarter, portrait to landscape and back
//   # ...               a comment; blank lines are skipped
//
// NAME is SoftLeft, SoftRight, Back, Up, Down, Left, Right, Enter or one printable character.
// Relative file names are taken from the script's folder. `folder`, where a function takes one,
// is empty or ends with a slash.
#pragma once

#include <string>
#include <vector>

#include "CoreHost.h"

struct ScriptCommand {
    enum Kind { Key, Press, Release, Type, Tap, Drag, Wait, Shot, Dump, Rotate };
    Kind kind = Key;
    int line = 0;              // line number in the script, from 1
    UINT vk = 0;               // Key, Press, Release
    WCHAR ch = 0;              // the character the key makes, 0 for none
    int count = 1;             // Key: strokes
    std::u16string text;       // Type
    POINT from{}, to{};        // Tap (from), Drag
    DWORD ms = 0;              // Wait
    std::string path;          // Shot, Dump: resolved against the script's folder
};

// One line of a script. Returns TRUE with `*isCommand` FALSE for a comment or blank line.
// On a malformed line returns FALSE with the reason in `*error`. Points must lie on a screen of
// `width` x `height`.
BOOL ParseScriptLine(const std::string& line, int width, int height, const std::string& folder,
                     ScriptCommand* command, BOOL* isCommand, std::string* error);

// Reads and checks a whole script; points after a `rotate` are checked against the turned screen.
// FALSE with "FILE:LINE: reason" (or "FILE: reason" when the
// file cannot be read) in `*error`.
BOOL LoadScript(const std::string& path, int width, int height,
                std::vector<ScriptCommand>* commands, std::string* error);

// The window tree as the dump writes it: top-level windows first in z-order, each window on one
// line indented two spaces per depth: class name, id, rectangle in screen coordinates, the
// `visible`, `focus` and `active` markers and the quoted text; then what the window answers to
// WM_STANDIN_DESCRIBE, indented along with it.
std::string DumpWindowTree();

// Feeds a script's commands. Shots and dumps are taken at once; input is queued one piece at a
// time (one key stroke, one character, one pointer gesture) so that the program has handled it
// before the next command runs.
class ScriptRunner {
public:
    enum Result { Queued, Waiting, Ended };
    // Takes a screenshot into a PNG file; TRUE on success. The host decides what the screen is.
    typedef BOOL (*ShotProc)(void* context, const char* path);

    ScriptRunner(std::string scriptName, std::vector<ScriptCommand> commands, ShotProc shot,
                 void* shotContext);

    // Runs commands until a piece of input is queued (Queued), a wait begins (Waiting: WaitLeft()
    // is the time still to pass) or the script is over (Ended). A failed shot or dump ends the
    // script: the failure is reported on stderr and Failed() turns TRUE.
    Result Step();
    DWORD WaitLeft() const { return m_waitLeft; }
    // `ms` of the current wait have passed.
    void Waited(DWORD ms) { m_waitLeft = ms >= m_waitLeft ? 0 : m_waitLeft - ms; }
    BOOL Failed() const { return m_failed; }
    // The line of the first command not yet fully run; 0 when every command has run.
    int PendingLine() const {
        return m_next < m_commands.size() ? m_commands[m_next].line : 0;
    }

private:
    BOOL Fail(const ScriptCommand& c, const std::string& what);

    std::string m_name;
    std::vector<ScriptCommand> m_commands;
    ShotProc m_shot;
    void* m_shotContext;
    size_t m_next = 0;     // the command being run
    size_t m_progress = 0; // strokes or characters of it already queued
    DWORD m_waitLeft = 0;
    BOOL m_failed = FALSE;
};
