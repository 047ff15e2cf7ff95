// The HTML view control: shows one HTML page, sent to it in pieces and laid out once the source
// is complete, with its own vertical scroll bar, links that take the focus by key or tap, and
// jumps to named anchors. A link is never followed by the control: its target goes to the parent
// as NM_HOTSPOT. Nothing is fetched: no scripts, style sheets or pictures.
#pragma once

#include "../core/User.h"

#define WC_HTMLVIEW u"DISPLAYCLASS"

// Messages to the control.
#define DTM_ADDTEXTW (WM_USER + 102)     // wParam 0, lParam the UTF-16 text to append
#define DTM_ENDOFSOURCE (WM_USER + 104)  // the source is complete: parse, lay out, show
#define DTM_ANCHOR (WM_USER + 105)       // lParam an 8-bit (UTF-8) anchor name
#define DTM_ANCHORW (WM_USER + 106)      // lParam a UTF-16 anchor name
// WM_SETTEXT empties the control whatever its text.

// Notification codes (WM_NOTIFY) from the control.
#define NM_HOTSPOT (WM_USER + 101)       // a link was activated; the structure is NM_HTMLVIEWW
#define NM_INLINE_IMAGE (WM_USER + 102)  // never sent: the control shows no pictures

struct NM_HTMLVIEWW {
    NMHDR hdr;
    LPCWSTR szTarget;  // the link's href; valid during the notification only
};

// Registers the class; repeated calls do nothing. FALSE when the window system is not running.
// The form with an instance handle is the one the shell's registration hook calls.
BOOL RegisterHtmlViewClass();
BOOL RegisterHtmlViewClass(HINSTANCE instance);
