// Sanity checks on the host's window dumps during the random walk: one page of the main frame
// visible, every soft key of a shown menu bar labelled, no shown window outside the screen.
#pragma once

#include <string>
#include <vector>

struct DumpedWindow {
    int depth = 0;
    std::string className;
    int id = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool visible = false;
    std::vector<std::string> described;  // the window's own description lines, trimmed
};

// The windows of a dump in its order (parents before their children). FALSE with the line in
// `*error` when a line is neither a window nor the description of one.
bool ParseDump(const std::string& dump, std::vector<DumpedWindow>* windows, std::string* error);

struct DumpVerdict {
    std::string page;                   // the shown page's name, "" when none can be told
    std::vector<std::string> problems;  // empty when the dump is sane
};

// Checks one dump taken on a screen of `width` x `height`.
DumpVerdict CheckDump(const std::string& dump, int width, int height);
