// The content window of a full-screen detail page: self-drawn by a subclass, scrolled vertically
// by its scroll bar and by Up and Down; Enter, Left and Right close the dialog around it.
#pragma once

#include <string>

#include "Afx.h"

class DetailListWnd_C : public CWnd {
    DECLARE_DYNAMIC(DetailListWnd_C)
public:
    DetailListWnd_C();
    ~DetailListWnd_C() override;

    // Sets the scroll bar from the content's height at the width it is shown at: the content is
    // measured again when the window's width, or the bar's showing or hiding, changed it.
    void UpdateScrollBar();
    // Measures the content (laid out as a paint lays it out, without drawing) and sets the
    // scroll bar.
    void Refresh();
    // Scrolls by a signed number of pixels, kept within the scroll range.
    void ScrollBy(int delta);

    // Paints the content and records its extent in m_rcContent and the line step. The DC is the
    // paint's, or a memory DC when the content is only measured.
    virtual void DrawContent(CDC* dc);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    RECT m_rcContent{0, 0, 0, 0};
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;
    int m_nLineStep = 0;

protected:
    // What the window dump shows of the content beyond the scroll state; lines start with two
    // spaces and end with a line break.
    virtual void DescribeContent(std::string* out);
    // Lays the content out at the client's width without showing it.
    void Measure();

    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
