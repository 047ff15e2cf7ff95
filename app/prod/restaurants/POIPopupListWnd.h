// The pop-up strip's scrolling base: a self-drawn content window with a vertical scroll bar. The
// subclass paints the content and records its height; the base keeps the scroll bar in step.
#pragma once

#include "Afx.h"

class AreaMapWnd_V;

class POIPopupListWnd_V : public CWnd {
    DECLARE_DYNAMIC(POIPopupListWnd_V)
public:
    POIPopupListWnd_V();
    ~POIPopupListWnd_V() override;

    // Paints the content with the paint device context and records it in m_rcContent.
    virtual void DrawContent(CPaintDC* dc) = 0;
    // Opens the full-screen page of what the strip shows.
    virtual void OpenDetail() = 0;

    // Back to the top, with the range taken from the last recorded content.
    void UpdateScrollBar();
    // Scrolls the content by `delta` pixels, within the range.
    void ScrollBy(int delta);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Left, top and right of the client, and as bottom the content's height.
    RECT m_rcContent{0, 0, 0, 0};
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;
    int m_nLineStep = 0;
    AreaMapWnd_V* m_pOwnerMap = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    DECLARE_MESSAGE_MAP()
};
