/*
 * Gives the strip a bordered window class with an arrow cursor and the window colour. It builds
 * its dump line from the subclass's DescribeShown plus the vertical scroll range.
 */
#include "POIPopupListWnd.h"

IMPLEMENT_DYNAMIC(POIPopupListWnd_V, ScrollingContentWnd_C)

POIPopupListWnd_V::POIPopupListWnd_V() : ScrollingContentWnd_C(Behaviour{TRUE, kNoKeys}) {}

POIPopupListWnd_V::~POIPopupListWnd_V() = default;

BOOL POIPopupListWnd_V::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CWnd::PreCreateWindow(cs)) return FALSE;
    // Unlike the other self-drawn windows the strip keeps its border.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                       (HBRUSH)(UINT_PTR)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

void POIPopupListWnd_V::Describe(std::string& out) {
    DescribeShown(out);
    int minimum = 0, maximum = 0;
    GetScrollRange(SB_VERT, &minimum, &maximum);
    // An equal minimum and maximum, as with no range set, is written as no bar.
    out += minimum == maximum ? " bar=none" : " bar=" + std::to_string(minimum) + ".." + std::to_string(maximum);
}
