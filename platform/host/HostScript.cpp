// Device scripts: reading and checking the lines, feeding the commands, the window dump.
#include "HostScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Gdi.h"
#include "PlatformText.h"
#include "User.h"

// The key code of a character key that is neither a letter, a digit nor the space: the code the
// desktop gives a key whose character an input method made.
static constexpr UINT kVkCharacterKey = 0xE5;
// A drag moves the pointer in steps of at most this many pixels.
static constexpr int kDragStep = 8;

// ---------------------------------------------------------------------------------------------
// Reading lines

// Strict UTF-8 into UTF-16: no overlong forms, no surrogates, nothing above U+10FFFF.
static bool DecodeUtf8(const std::string& in, std::u16string* out) {
    // Example: the bytes C3 A9 give cp 3, then (3 << 6) | 0x29 = U+00E9. U+1F600 minus 0x10000 is
    // 0xF600, which becomes the pair D83D DE00. The lead bytes C0, C1 and F5 to FF are rejected
    // because they could only start overlong forms or values above U+10FFFF. On failure `out` may
    // hold a partial result.
    out->clear();
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = (unsigned char)in[i];
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if (c >= 0xC2 && c <= 0xDF) {
            cp = c & 0x1F;
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            cp = c & 0x0F;
            extra = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            cp = c & 0x07;
            extra = 3;
        } else {
            return false;
        }
        // The last continuation byte sits at `i + extra`, which must be inside the string; a
        // sequence cut off at the end fails.
        if (extra > 0 && i + extra >= in.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = (unsigned char)in[i + k];
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // This rejects three-byte overlongs below U+0800, four-byte values below U+10000 or above
        // U+10FFFF (F4 90 ... gives 0x110000), and encoded surrogates (ED A0 to ED BF).
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out->push_back((char16_t)(0xD800 + (cp >> 10)));
            out->push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            out->push_back((char16_t)cp);
        }
        i += extra + 1;
    }
    return true;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }

static std::vector<std::string> SplitWords(const std::string& s) {
    // Runs of spaces and tabs separate words, and leading or trailing blanks produce no empty
    // words.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !IsBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

// A whole number from `min` to `max`, digits only.
static bool ParseNumber(const std::string& word, long long min, long long max, long long* value) {
    // Twelve digits at most keeps `v` below 10^12, well inside long long. Leading zeros are
    // accepted.
    if (word.empty() || word.size() > 12) return false;
    long long v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < min || v > max) return false;
    *value = v;
    return true;
}

static bool ParseKeyName(const std::string& name, UINT* vk, WCHAR* ch) {
    // Named keys are matched exactly and with case, so "up" is not a key. Being two characters, it
    // also fails the one-character rule.
    static const struct {
        const char* name;
        UINT vk;
    } kNamed[] = {
        {"SoftLeft", VK_TSOFT1}, {"SoftRight", VK_TSOFT2}, {"Back", VK_TBACK},
        {"Up", VK_UP},           {"Down", VK_DOWN},        {"Left", VK_LEFT},
        {"Right", VK_RIGHT},     {"Enter", VK_RETURN},
    };
    for (const auto& k : kNamed)
        if (name == k.name) {
            *vk = k.vk;
            *ch = 0;
            return true;
        }
    std::u16string u;
    // A single character must be one UTF-16 unit, so characters beyond U+FFFF are refused. Space,
    // control characters and 0x7F to 0xA0 are refused too.
    if (!DecodeUtf8(name, &u) || u.size() != 1) return false;
    char16_t c = u[0];
    if (c < 0x21 || (c >= 0x7F && c <= 0xA0)) return false;
    *ch = c;
    // Letters report their uppercase key code with the typed character kept: "q" gives vk 'Q' and
    // ch 'q'. Digits and capitals are their own code, and anything else gets kVkCharacterKey.
    if (c >= u'a' && c <= u'z')
        *vk = 'A' + (c - u'a');
    else if ((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'))
        *vk = c;
    else
        *vk = kVkCharacterKey;
    return true;
}

// `folder` is empty or ends with '/'.
static std::string ResolvePath(const std::string& folder, const std::string& name) {
    // `name` comes from SplitWords, so it is never empty. "out.png" with folder "tests/" gives
    // "tests/out.png".
    if (name[0] == '/') return name;
    return folder + name;
}

BOOL ParseScriptLine(const std::string& rawLine, int width, int height, const std::string& folder,
                     ScriptCommand* command, BOOL* isCommand, std::string* error) {
    *isCommand = FALSE;
    // Trailing CR and LF are stripped, so files with CRLF line ends parse the same.
    std::string line = rawLine;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::u16string unused;
    // The whole line must be UTF-8, comments included; the decoded text itself is not used.
    if (!DecodeUtf8(line, &unused)) {
        *error = "the line is not valid UTF-8";
        return FALSE;
    }
    size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    // '#' starts a comment only as the first non-blank character. "key a #x" reads "#x" as a count
    // and fails.
    if (start == line.size() || line[start] == '#') return TRUE;

    size_t end = start;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    std::string verb = line.substr(start, end - start);
    std::string rest = line.substr(end);
    std::vector<std::string> args = SplitWords(rest);

    // A fresh command for each line, so unset fields keep their declared defaults, such as count
    // 1.
    ScriptCommand c;
    auto wantArgs = [&](size_t lo, size_t hi, const char* usage) {
        if (args.size() >= lo && args.size() <= hi) return true;
        *error = std::string("expected \"") + usage + "\"";
        return false;
    };
    auto point = [&](const std::string& xs, const std::string& ys, POINT* pt) {
        long long x, y;
        if (!ParseNumber(xs, 0, 1000000, &x) || !ParseNumber(ys, 0, 1000000, &y)) {
            *error = "a point must be two whole numbers, got \"" + xs + " " + ys + "\"";
            return false;
        }
        // Points are checked against the `width` x `height` passed in. LoadScript swaps these
        // after each rotate.
        if (x >= width || y >= height) {
            *error = "the point " + xs + " " + ys + " is outside the " + std::to_string(width) +
                     "x" + std::to_string(height) + " screen";
            return false;
        }
        *pt = POINT{(LONG)x, (LONG)y};
        return true;
    };
    auto keyName = [&](const std::string& name) {
        if (ParseKeyName(name, &c.vk, &c.ch)) return true;
        *error = "unknown key \"" + name +
                 "\" (SoftLeft, SoftRight, Back, Up, Down, Left, Right, Enter or one character)";
        return false;
    };

    if (verb == "key" || verb == "press" || verb == "release") {
        bool isKey = verb == "key";
        if (!wantArgs(1, isKey ? 2 : 1, isKey ? "key NAME [N]" : (verb + " NAME").c_str()))
            return FALSE;
        if (!keyName(args[0])) return FALSE;
        c.kind = isKey ? ScriptCommand::Key
                       : (verb == "press" ? ScriptCommand::Press : ScriptCommand::Release);
        // Only `key` can reach two arguments, since `press` and `release` allow exactly one.
        if (args.size() == 2) {
            long long n;
            if (!ParseNumber(args[1], 1, 100000, &n)) {
                *error = "the count must be a whole number from 1 to 100000, got \"" + args[1] + "\"";
                return FALSE;
            }
            c.count = (int)n;
        }
    } else if (verb == "type") {
        // The text is the rest of the line after one blank, spaces and all.
        std::string text = rest.empty() ? rest : rest.substr(1);
        // A bare "type" or "type" followed by one blank has no text. Further blanks are kept:
        // "type  hi" types " hi".
        if (text.empty()) {
            *error = "expected \"type TEXT\"";
            return FALSE;
        }
        // The result is not checked because the whole line already decoded, so the text does too.
        DecodeUtf8(text, &c.text);
        // Tab is the only control character allowed; newlines cannot occur because they were
        // stripped.
        for (char16_t u : c.text)
            if (u < 0x20 && u != u'\t') {
                *error = "the text holds a control character";
                return FALSE;
            }
        c.kind = ScriptCommand::Type;
    } else if (verb == "tap") {
        if (!wantArgs(2, 2, "tap X Y") || !point(args[0], args[1], &c.from)) return FALSE;
        c.kind = ScriptCommand::Tap;
    } else if (verb == "drag") {
        if (!wantArgs(4, 4, "drag X0 Y0 X1 Y1") || !point(args[0], args[1], &c.from) ||
            !point(args[2], args[3], &c.to))
            return FALSE;
        c.kind = ScriptCommand::Drag;
    } else if (verb == "wait") {
        long long ms;
        if (!wantArgs(1, 1, "wait MS")) return FALSE;
        // The ceiling 0x7FFFFFFF fits the DWORD `ms`.
        if (!ParseNumber(args[0], 0, 0x7FFFFFFF, &ms)) {
            *error = "the time must be a whole number of milliseconds, got \"" + args[0] + "\"";
            return FALSE;
        }
        c.ms = (DWORD)ms;
        c.kind = ScriptCommand::Wait;
    } else if (verb == "shot" || verb == "dump") {
        if (!wantArgs(1, 1, verb == "shot" ? "shot FILE.png" : "dump FILE.txt")) return FALSE;
        // The path is resolved now, while the script's folder is known; Step uses it as stored.
        c.path = ResolvePath(folder, args[0]);
        c.kind = verb == "shot" ? ScriptCommand::Shot : ScriptCommand::Dump;
    } else if (verb == "rotate") {
        if (!wantArgs(0, 0, "rotate")) return FALSE;
        c.kind = ScriptCommand::Rotate;
    } else {
        *error = "unknown command \"" + verb + "\"";
        return FALSE;
    }
    *command = c;
    *isCommand = TRUE;
    return TRUE;
}

// An empty or all-comment script succeeds with no commands.
BOOL LoadScript(const std::string& path, int width, int height,
                std::vector<ScriptCommand>* commands, std::string* error) {
    commands->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot read the script";
        return FALSE;
    }
    // The folder keeps the final slash: "tests/a.txt" gives "tests/". Without a slash it stays
    // empty, so relative names are taken as they are.
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Every line is counted, blank and comment lines too, so error messages and `c.line` match
        // the file.
        ++number;
        ScriptCommand c;
        BOOL isCommand = FALSE;
        std::string why;
        if (!ParseScriptLine(line, width, height, folder, &c, &isCommand, &why)) {
            *error = path + ":" + std::to_string(number) + ": " + why;
            return FALSE;
        }
        if (!isCommand) continue;
        // After a rotate the sides swap, so the checks that follow use the turned screen: on a
        // 240x320 screen, "tap 300 10" fails before a rotate and passes after one.
        if (c.kind == ScriptCommand::Rotate) std::swap(width, height);
        c.line = number;
        commands->push_back(std::move(c));
    }
    // getline stops at end of file or on an error; only `bad()` marks a real read failure.
    if (in.bad()) {
        *error = path + ": cannot read the script";
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// The window dump

static std::string Quote(const std::u16string& text) {
    // Escaping works on UTF-8 bytes, so non-ASCII characters pass through unchanged. Control bytes
    // other than \n, \r and \t become \xNN.
    std::string utf8 = PlatformUtf16ToUtf8(text.c_str());
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += (char)c;
            }
        }
    }
    return out + "\"";
}

static void DumpWindow(HWND hwnd, int depth, std::string* out) {
    std::string indent((size_t)depth * 2, ' ');
    char16_t cls[256] = {};
    GetClassName(hwnd, cls, 256);
    // The buffer has room for the terminating null written by GetWindowText and is then trimmed to
    // the count it returns.
    std::u16string text((size_t)GetWindowTextLength(hwnd) + 1, u'\0');
    text.resize((size_t)GetWindowText(hwnd, text.data(), (int)text.size()));
    RECT r{};
    GetWindowRect(hwnd, &r);
    char geometry[96];
    snprintf(geometry, sizeof geometry, " id=%d rect=%d,%d,%d,%d", GetDlgCtrlID(hwnd), (int)r.left,
             (int)r.top, (int)r.right, (int)r.bottom);
    *out += indent + PlatformUtf16ToUtf8(cls) + geometry;
    if (IsWindowVisible(hwnd)) *out += " visible";
    if (GetFocus() == hwnd) *out += " focus";
    if (GetActiveWindow() == hwnd) *out += " active";
    *out += " text=" + Quote(text) + "\n";

    std::string described;
    // The window appends its own description lines to `described`. Empty lines are dropped, and
    // the rest get the window's indent.
    SendMessage(hwnd, WM_STANDIN_DESCRIBE, 0, (LPARAM)&described);
    std::istringstream lines(described);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty()) *out += indent + line + "\n";

    // Depth first: each window's children follow it at one more level of indent, in z-order.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        DumpWindow(child, depth + 1, out);
}

std::string DumpWindowTree() {
    std::string out;
    HWND desktop = GetDesktopWindow();
    // Top-level windows are walked in z-order from the desktop's first child, each starting at
    // depth 0.
    for (HWND top = GetWindow(desktop, GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT))
        DumpWindow(top, 0, &out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Feeding

ScriptRunner::ScriptRunner(std::string scriptName, std::vector<ScriptCommand> commands,
                           ShotProc shot, void* shotContext)
    : m_name(std::move(scriptName)), m_commands(std::move(commands)), m_shot(shot),
      m_shotContext(shotContext) {}

// Moving `m_next` to the end makes later Steps return Ended and PendingLine return 0, so a failed
// script is not also reported as having ended early.
BOOL ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
    fprintf(stderr, "%s:%d: %s\n", m_name.c_str(), c.line, what.c_str());
    m_failed = TRUE;
    m_next = m_commands.size();
    return FALSE;
}

ScriptRunner::Result ScriptRunner::Step() {
    // Shots, dumps and zero waits run back to back in this loop; every other command returns after
    // queueing one piece.
    while (m_next < m_commands.size()) {
        const ScriptCommand& c = m_commands[m_next];
        switch (c.kind) {
        case ScriptCommand::Shot:
            if (!m_shot(m_shotContext, c.path.c_str())) {
                Fail(c, "cannot write the screenshot " + c.path);
                return Ended;
            }
            ++m_next;
            continue;
        case ScriptCommand::Dump: {
            std::string tree = DumpWindowTree();
            FILE* f = fopen(c.path.c_str(), "wb");
            // A failed write or a failed close both count, so a dump cut short on disk is
            // reported.
            bool ok = f && fwrite(tree.data(), 1, tree.size(), f) == tree.size();
            if (f && fclose(f) != 0) ok = false;
            if (!ok) {
                Fail(c, "cannot write the dump " + c.path);
                return Ended;
            }
            ++m_next;
            continue;
        }
        case ScriptCommand::Rotate:
            // The program answers the new sizes before the next command.
            ++m_next;
            if (!CoreRotateScreen()) {
                Fail(c, "cannot turn the screen");
                return Ended;
            }
            return Queued;
        case ScriptCommand::Wait:
            // `m_next` moves past the wait at once. While the wait runs, PendingLine names the
            // command after it.
            ++m_next;
            m_waitLeft = c.ms;
            if (c.ms == 0) continue;
            return Waiting;
        case ScriptCommand::Key:
            DeviceKeyDown(c.vk, c.ch);
            DeviceKeyUp(c.vk);
            // One stroke per Step, counted in `m_progress`: "key Down 3" returns Queued three
            // times and moves on at the third.
            if (++m_progress >= (size_t)c.count) {
                m_progress = 0;
                ++m_next;
            }
            return Queued;
        case ScriptCommand::Press:
            DeviceKeyDown(c.vk, c.ch);
            ++m_next;
            return Queued;
        case ScriptCommand::Release:
            DeviceKeyUp(c.vk);
            ++m_next;
            return Queued;
        case ScriptCommand::Type: {
            // The parser never lets `text` be empty, so the first read is in range.
            char16_t u = c.text[m_progress++];
            DeviceChar(u);
            // A surrogate pair is one character: both halves go together.
            if (u >= 0xD800 && u <= 0xDBFF && m_progress < c.text.size())
                DeviceChar(c.text[m_progress++]);
            if (m_progress >= c.text.size()) {
                m_progress = 0;
                ++m_next;
            }
            return Queued;
        }
        case ScriptCommand::Tap:
            DevicePointer(WM_LBUTTONDOWN, c.from.x, c.from.y);
            DevicePointer(WM_LBUTTONUP, c.from.x, c.from.y);
            ++m_next;
            return Queued;
        case ScriptCommand::Drag: {
            DevicePointer(WM_LBUTTONDOWN, c.from.x, c.from.y);
            int dx = c.to.x - c.from.x, dy = c.to.y - c.from.y;
            int longest = std::max(std::abs(dx), std::abs(dy));
            // There are ceil(longest / 8) moves, at least one. From (0,0) to (20,5): longest 20,
            // so 3 steps, moving to (6,1), (13,3) and (20,5). A drag of zero length makes one move
            // on its own point.
            int steps = std::max(1, (longest + kDragStep - 1) / kDragStep);
            for (int i = 1; i <= steps; ++i)
                DevicePointer(WM_MOUSEMOVE, c.from.x + dx * i / steps, c.from.y + dy * i / steps);
            DevicePointer(WM_LBUTTONUP, c.to.x, c.to.y);
            ++m_next;
            return Queued;
        }
        }
    }
    // Past the last command every call returns Ended again.
    return Ended;
}
