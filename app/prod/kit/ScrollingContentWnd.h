// The base of the program's self-drawn views that scroll vertically: the explanation views, the
// restaurant's pop-up strip and the detail page's list. A view only lays its content out, drawing
// it or only measuring it; the base measures it, sets the scroll bar from it, keeps the scroll
// position and answers the bar, the scroll keys and a new size.
#pragma once

#include <string>

#include "Afx.h"

class ScrollingContentWnd_C : public CWnd {
    DECLARE_DYNAMIC(ScrollingContentWnd_C)
public:
    // The keys a view takes.
    enum KeyUse {
        kNoKeys,              // all go to the default processing
        kScrollKeys,          // Up and Down scroll by a line, then go to the default processing
        kScrollAndCloseKeys,  // besides, Enter, Left and Right end the dialog around the view
    };
    // What the views differ in.
    struct Behaviour {
        // The position goes back to the top whenever the bar is set; otherwise it stays, brought
        // back to the last page when it lies beyond and to the top when the content fits, and a
        // view at its last page before a new size is at its last page after it.
        BOOL topOnNewBar;
        KeyUse keys;
    };

    explicit ScrollingContentWnd_C(const Behaviour& behaviour);
    ~ScrollingContentWnd_C() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Measures the content and sets the scroll bar while the window draws nothing; the owner
    // invalidates the view afterwards.
    void Refresh();
    // The content is new: it shows from its top. With the window made, measures it, sets the bar
    // and has the view drawn again.
    void ShowFromTop();
    // Sets the scroll bar for the content at the window's present size. The content is laid out
    // across the whole width first, and the bar is added only when it does not fit, the content
    // then laid out again beside it: the same content at the same size is laid out the same way
    // whatever the view showed before. The position is kept within the new range: 0 when the
    // content fits.
    void UpdateScrollBar();
    // Scrolls by a signed number of pixels, kept within the content's last page; the bar and the
    // window's pixels follow. Nothing happens while the bar has no range.
    void ScrollBy(int delta);

    // The content's height as last laid out; 0 when there is nothing to show.
    int ContentHeight() const { return m_rcContent.bottom - m_rcContent.top; }
    // The content's y shown at the top of the client area.
    int ScrollPos() const { return m_nScrollPos; }
    // The bar's page: the client height while the content is taller, else 0.
    int PageHeight() const { return m_nPageHeight; }
    // The step of Up, Down and the bar's arrows, set by every layout.
    int LineStep() const { return m_nLineStep; }

protected:
    // Where a layout has got to: `r` is the rectangle of the next part, which keeps its depth as
    // it moves down (text is clipped to it), and `height` the content's height so far.
    struct ContentLayout {
        CRect client;
        CRect r;
        int height = 0;
        void Advance(int by) {
            r.top += by;
            r.bottom += by;
            height += by;
        }
    };

    // Lays the content out from the scroll position in the client area with the fonts of `dc`,
    // whose metrics on entry are `tm`: draws it when `draw`, otherwise only measures it and draws
    // nothing. Records the content with EndLayout, or EndEmptyLayout when there is nothing to show.
    virtual void DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) = 0;
    // The line step for the metrics of the DC's font on entry.
    virtual int LineStepFor(const TEXTMETRIC& tm) const { return tm.tmAscent + tm.tmDescent; }
    // What the window dump shows of the content above the scroll state: lines that start with two
    // spaces and end with a line break.
    virtual void DescribeContent(std::string& out);

    // The first part's rectangle: from the client's left plus `indent` to its right, as deep as
    // the client area plus `extraDepth`, at the scroll position.
    ContentLayout BeginLayout(int indent, int extraDepth) const;
    // Records the content laid out by `at`, with `margin` below it.
    void EndLayout(const ContentLayout& at, int margin);
    // Records that there is nothing to show, and so nothing to scroll.
    void EndEmptyLayout();

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The position of the content's last page: 0 while the bar has no page.
    int LastPos() const;
    // `pos` held within [0, LastPos()].
    int ClampPos(int pos) const;
    // Scrolls to `pos`, kept within the content's last page, as ScrollBy does.
    void ScrollTo(int pos);
    // Lays the content out on `dc`, drawing it when `draw`, with the line step of its font.
    void LayOut(CDC& dc, BOOL draw);
    // Lays the content out without drawing it.
    void Measure();
    // Sets the bar's range and page for the content's height as last measured; the position is
    // held to the last page, and is 0 when the content fits.
    void SetBarFromContent();
    // Whether the content is taller than the window and its last page shows.
    BOOL AtLastPage() const;
    // Sets the bar as UpdateScrollBar does; with `toLastPage`, at the content's last page.
    void SetBar(BOOL toLastPage);

    // Left, top and right of the client area the content was laid out in and, as bottom, the
    // content's height; recorded by every layout.
    RECT m_rcContent{0, 0, 0, 0};
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;
    int m_nLineStep = 0;
    Behaviour m_behaviour;
    // Set while the bar is being set: its coming and going resizes the client area, and that
    // size is the one being measured for.
    BOOL m_bSettingBar = FALSE;
};
