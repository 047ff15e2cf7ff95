// What the dialog manager keeps per dialog, shared with the message box. Not part of the
// interface.
#pragma once

#include <string>

#include "Dialog.h"

struct DialogState {
    UINT templateId = 0;
    std::u16string caption;
    HFONT font = nullptr;     // the dialog's font (WM_SETFONT, WM_GETFONT)
    HFONT ownFont = nullptr;  // made from the template; deleted with the dialog
    int cxChar = 0;           // dialog base units of the font
    int cyChar = 0;
    int defId = 0;            // the default push button (DM_SETDEFID), 0 for none
    HWND savedFocus = nullptr;
    bool traced = false;      // written to the trace as a dialog
    bool ended = false;
    INT_PTR result = 0;
};

DialogState* FindDialogState(HWND hwnd);
// A fresh state for a new dialog window (replaces any left over).
DialogState& AddDialogState(HWND hwnd);
void RemoveDialogState(HWND hwnd);

// A text for a trace line, in double quotes; quotes, backslashes and line breaks escaped.
std::string TraceQuoted(const std::u16string& text);

BOOL RegisterDialogClass();
BOOL RegisterMessageBoxClass();
