// The HTML view control's window class, messages and link notification, as the dialogs that host
// it speak to it.
#pragma once

#include "Afx.h"

#ifndef DISPLAYCLASS
#define DISPLAYCLASS u"DISPLAYCLASS"
#endif
#ifndef DTM_ADDTEXTW
#define DTM_ADDTEXTW (WM_USER + 102)    // wParam 0 (HTML), lParam the UTF-16 text
#endif
#ifndef DTM_ENDOFSOURCE
#define DTM_ENDOFSOURCE (WM_USER + 104) // the page's text is complete
#endif
#ifndef DTM_ANCHOR
#define DTM_ANCHOR (WM_USER + 105)      // lParam the anchor's name, 8-bit (UTF-8)
#endif
#ifndef NM_HOTSPOT
#define NM_HOTSPOT (WM_USER + 101)      // WM_NOTIFY code: a link was activated
#endif
#ifndef NM_INLINE_IMAGE
#define NM_INLINE_IMAGE (WM_USER + 102) // WM_NOTIFY code: an inline picture is wanted
#endif

// What the link notification carries: the header, then the link's target.
struct HtmlHotSpotNotify {
    NMHDR hdr;
    LPCWSTR szTarget;
};
