// The pop-up strip's scrolling base: a self-drawn content window with a vertical scroll bar. The
// subclass paints the content and records its height, and measures it without painting; the base
// keeps the scroll bar in step with the content at the strip's present size.
#pragma once

#include <string>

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
    // Records in m_rcContent the content as the next paint will draw it at the client's present
    // size, without painting.
    virtual void MeasureContent() = 0;
    // What the last paint showed, for the dump: " restaurant=3".
    virtual void DescribeContent(std::string& out) = 0;

    // Back to the top, with the range taken from the last recorded content, measured again when
    // it was measured at another width (the bar's coming or going changes the width it wraps in).
    void UpdateScrollBar();
    // Measures the content at the client's present size and sets the bar from it, back at the top.
    void MeasureAndUpdateScrollBar();
    // Scrolls the content by `delta` pixels, within the range.
    void ScrollBy(int delta);
    // The strip's part of the map's dump: what it shows and its bar, " restaurant=3 bar=none"
    // or " restaurant=3 bar=0..MAX".
    void Describe(std::string& out);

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
