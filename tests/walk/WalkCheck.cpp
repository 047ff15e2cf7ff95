/*
 * Reads a window dump into a flat list of windows and judges it. ParseDump turns each indented
 * window line into a DumpedWindow and attaches every other line to the window read before it.
 * CheckDump then finds the main frame by its four page children and counts the shown pages. It
 * also checks each visible window against the screen and each visible MenuBar's soft keys. Depth
 * comes from indentation, two spaces a level, so a window's children are the deeper lines after it
 * up to the next line of equal or lower depth. Problems are gathered as text rather than stopping
 * at the first.
 */
#include "WalkCheck.h"

#include <cstdio>
#include <sstream>

namespace {

// The main frame's four pages, in page order, carry the framework's first pane ids.
constexpr int kFirstPageId = 59648;
// Indexed by page slot, which is the id minus kFirstPageId: id 59650 is slot 2, "Recommend".
const char* const kPageNames[4] = {"Varlo", "English", "Recommend", "Restaurants"};

// A window line is its class name at an even indentation, then " id=N rect=l,t,r,b", any marker
// words, and a text="..." field. %n records how far sscanf read, so the markers are the span
// between the rect and the text field. With the space appended, a marker counts only as a whole
// word between spaces. For example, four leading spaces give depth 2.
bool ParseWindowLine(const std::string& line, DumpedWindow* w) {
    size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || start % 2 != 0) return false;
    size_t space = line.find(' ', start);
    if (space == std::string::npos || line.compare(space, 4, " id=") != 0) return false;
    int consumed = 0;
    if (sscanf(line.c_str() + space, " id=%d rect=%d,%d,%d,%d%n", &w->id, &w->left, &w->top, &w->right,
               &w->bottom, &consumed) != 5)
        return false;
    size_t text = line.find(" text=\"", space + (size_t)consumed);
    if (text == std::string::npos) return false;
    std::string markers = line.substr(space + (size_t)consumed, text - space - (size_t)consumed) + " ";
    w->depth = (int)start / 2;
    w->className = line.substr(start, space - start);
    w->visible = markers.find(" visible ") != std::string::npos;
    return true;
}

std::string Rect(const DumpedWindow& w) {
    std::ostringstream s;
    s << w.left << "," << w.top << "," << w.right << "," << w.bottom;
    return s.str();
}

}  // namespace

// Empty lines are skipped but still counted, so the error names the 1-based line. Any other line
// that is not a window is stored, trimmed of leading spaces, as a description of the last window
// read. Such a line before any window makes the whole dump unreadable.
bool ParseDump(const std::string& dump, std::vector<DumpedWindow>* windows, std::string* error) {
    windows->clear();
    std::istringstream in(dump);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty()) continue;
        DumpedWindow w;
        if (ParseWindowLine(line, &w)) {
            windows->push_back(w);
            continue;
        }
        if (windows->empty()) {
            *error = "line " + std::to_string(number) + " belongs to no window: " + line;
            return false;
        }
        windows->back().described.push_back(line.substr(line.find_first_not_of(' ')));
    }
    return true;
}

DumpVerdict CheckDump(const std::string& dump, int width, int height) {
    DumpVerdict v;
    std::vector<DumpedWindow> windows;
    std::string error;
    if (!ParseDump(dump, &windows, &error)) {
        v.problems.push_back("unreadable dump: " + error);
        return v;
    }

    // The main frame: the top-level window whose direct children are the four pages.
    int frame = -1;
    int pages[4] = {-1, -1, -1, -1};
    // The first depth-0 window wins if its depth-1 descendants, up to the next depth-0 line, carry
    // all of the ids kFirstPageId to kFirstPageId+3. If a page id repeats, its first window is
    // used. Later top-level windows are not examined once a frame is found.
    for (size_t i = 0; i < windows.size() && frame < 0; ++i) {
        if (windows[i].depth != 0) continue;
        int found[4] = {-1, -1, -1, -1};
        for (size_t k = i + 1; k < windows.size() && windows[k].depth > 0; ++k) {
            int slot = windows[k].id - kFirstPageId;
            if (windows[k].depth == 1 && slot >= 0 && slot < 4 && found[slot] < 0) found[slot] = (int)k;
        }
        if (found[0] >= 0 && found[1] >= 0 && found[2] >= 0 && found[3] >= 0) {
            frame = (int)i;
            for (int p = 0; p < 4; ++p) pages[p] = found[p];
        }
    }
    if (frame < 0) {
        v.problems.push_back("no main frame with its four pages");
    } else {
        // v.page ends as the name of the last shown page in page order. It is cleared below when a
        // shown frame has other than exactly one page visible.
        int shown = 0;
        for (int p = 0; p < 4; ++p)
            if (windows[(size_t)pages[p]].visible) {
                ++shown;
                v.page = kPageNames[p];
            }
        // A hidden frame hides its pages with it; a shown one shows exactly one.
        if (windows[(size_t)frame].visible && shown != 1) {
            v.problems.push_back(std::to_string(shown) + " pages shown at once");
            v.page.clear();
        }
    }

    for (const DumpedWindow& w : windows) {
        if (!w.visible) continue;
        // The bounds test covers every visible window, the frame and pages included. Right and
        // bottom may equal the screen size: rect 0,0,176,220 fits a 176x220 screen. An inverted
        // rect also counts as outside.
        if (w.left < 0 || w.top < 0 || w.right > width || w.bottom > height || w.right < w.left ||
            w.bottom < w.top)
            v.problems.push_back(w.className + " id=" + std::to_string(w.id) + " at " + Rect(w) +
                                 " lies outside the " + std::to_string(width) + "x" + std::to_string(height) +
                                 " screen");
        // A soft key line starts with "softkey ". An empty label, "" at the first quote, is
        // reported unless the line holds a quote followed by " command " and also the word "
        // hidden" after its last quote.
        if (w.className != "MenuBar") continue;
        int keys = 0;
        for (const std::string& line : w.described) {
            if (line.rfind("softkey ", 0) != 0) continue;
            ++keys;
            size_t quote = line.find('"');
            bool hidden = line.find("\" command ") != std::string::npos &&
                          line.find(" hidden", line.rfind('"')) != std::string::npos;
            if (!hidden && quote != std::string::npos && line.compare(quote, 2, "\"\"") == 0)
                v.problems.push_back("a shown menu bar has a soft key without a label: " + line);
        }
        if (keys == 0) v.problems.push_back("a shown menu bar has no soft keys");
    }
    return v;
}
