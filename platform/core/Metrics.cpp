// System metrics and colours.
#include "CoreState.h"

static int Scaled(int px96) { return (px96 * GdiGetScreenDpi() + 48) / 96; }

int GetSystemMetrics(int index) {
    GdiSurface* s = Core().screen;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return s ? s->width : 0;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return s ? s->height : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return Scaled(13);
    case SM_CYCAPTION: return 0;  // windows carry no caption here
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return Scaled(32);
    case SM_CXSMICON:
    case SM_CYSMICON: return Scaled(16);
    case SM_CYMENU: return Scaled(26);
    case SM_MOUSEPRESENT: return 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return Scaled(4);
    // How far a pressed pointer may move on either side of where it went down before the
    // press becomes a drag.
    case SM_CXDRAG:
    case SM_CYDRAG: return Scaled(4);
    default: return 0;
    }
}

static const COLORREF kSysColors[] = {
    RGB(200, 200, 200),  // scroll bar track
    RGB(0, 0, 0),        // desktop
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(255, 255, 255),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3D dark shadow
    RGB(223, 223, 223),  // 3D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(255, 255, 255),  // static background
    RGB(0, 0, 0),        // static text
};
constexpr int kSysColorCount = sizeof(kSysColors) / sizeof(kSysColors[0]);

static int ColorSlot(int index) {
    int i = index & ~SYS_COLOR_INDEX_FLAG;
    return (i >= 0 && i < kSysColorCount) ? i : -1;
}

COLORREF GetSysColor(int index) {
    int i = ColorSlot(index);
    return i < 0 ? 0 : kSysColors[i];
}

HBRUSH GetSysColorBrush(int index) {
    int i = ColorSlot(index);
    if (i < 0) return nullptr;
    HBRUSH& b = Core().sysBrushes[i];
    if (!b) b = CreateSolidBrush(kSysColors[i]);
    return b;
}
