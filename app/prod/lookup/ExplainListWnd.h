// The two explanation views: a food explained in English (EngExplainListWnd_C) and a phrase
// with its Varlan expression (VarloExplainListWnd_C). Each shows one record, drawn by itself top
// to bottom and scrolled vertically; inline as a lookup page's preview, or as the whole content
// of an explanation dialog, where Up and Down scroll and Enter, Left and Right close it.
#pragma once

#include "Afx.h"
#include "DataAccess.h"
#include "GuideRecords.h"

// What both views share: the record, the measured content, the scroll bar and the keys.
class ExplainListWnd_C : public CWnd {
public:
    ExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~ExplainListWnd_C() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Measures the content of m_pRecord (set by the owner together with m_nScrollPos) without
    // drawing it and sets the scroll bar; the owner invalidates the view afterwards.
    void Refresh();
    // Sets the scroll bar from the content's height at the width it is shown at: the content
    // is measured again when the window's width, or the bar's showing or hiding, changed it.
    void UpdateScrollBar();
    void ScrollBy(int delta);
    // Opens the full-screen explanation of m_pRecord over the view's parent; nothing without one.
    virtual void OpenExplainDlg() = 0;

    DataAccess_C* m_pData;
    DbRecord* m_pRecord = nullptr;
    // Left, top and right of the client area and, as bottom, the content's height.
    CRect m_rcContent{0, 0, 0, 0};
    int m_nScrollPos = 0;
    int m_nPageHeight = 0;
    int m_nLineStep = 0;
    BYTE m_bInDialog;

protected:
    // Where one paint has got to: the rectangle of the next part (left, top and right; its
    // depth bound per part) and the height of the content so far.
    struct Layout {
        CRect client;
        CRect r;
        int height = 0;
        void Advance(int h) {
            r.top += h;
            height += h;
        }
    };

    // Lays the record out with the fonts of `dc` as it comes, and draws it when `draw` is set.
    // Records m_nLineStep and m_rcContent (empty without a record).
    void Render(CDC& dc, BOOL draw);
    // Lays the content out at the client's width without drawing it.
    void Measure();
    // The step of Up, Down and the scroll arrows for the DC's font.
    virtual int LineStep(const TEXTMETRIC& tm) const = 0;
    // Lays out (and draws) the parts of m_pRecord from `at`; returns the margin below them.
    virtual int RenderParts(CDC& dc, const TEXTMETRIC& tm, Layout& at, BOOL draw) = 0;
    // "food" or "phrase", for the window dump.
    virtual const char* RecordKind() const = 0;

    // One wrapped part of the content in `r` (its depth bounded by the caller); returns the
    // height of the whole wrapped text, drawn or only measured.
    static int DrawPart(CDC& dc, LPCWSTR text, const RECT& r, UINT format, BOOL draw);
    // The bottom bound of a part drawn from `top`.
    int PartBottom(int top, int extra) const;

    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonUp(UINT flags, CPoint point);
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class EngExplainListWnd_C : public ExplainListWnd_C {
public:
    EngExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~EngExplainListWnd_C() override;

    void OpenExplainDlg() override;
    // Draws the rate's thumbs (none, one, two or three) from (x, y); returns the room they take.
    int DrawRateIcons(CDC* dc, int rate, int x, int y);

    FoodRecord* Food() const { return static_cast<FoodRecord*>(m_pRecord); }

    int m_nIconSize = 16;
    HICON m_hRateIcon = nullptr;

protected:
    int LineStep(const TEXTMETRIC& tm) const override { return tm.tmAscent + tm.tmDescent; }
    int RenderParts(CDC& dc, const TEXTMETRIC& tm, Layout& at, BOOL draw) override;
    const char* RecordKind() const override { return "food"; }

private:
    // The picture of the record shown, decoded once per record: a repaint or a scroll draws the
    // same bitmap again. Null when the record has none or its file cannot be read.
    void LoadPicture();
    void ReleasePicture();

    const FoodRecord* m_pPictureOf = nullptr;
    BOOL m_bPictureLoaded = FALSE;
    HBITMAP m_hPicture = nullptr;
    CString m_strCredit;
};

class VarloExplainListWnd_C : public ExplainListWnd_C {
    DECLARE_DYNAMIC(VarloExplainListWnd_C)
public:
    VarloExplainListWnd_C(DataAccess_C* data, BOOL inDialog);
    ~VarloExplainListWnd_C() override;

    void OpenExplainDlg() override;

    PhraseRecord* Phrase() const { return static_cast<PhraseRecord*>(m_pRecord); }

protected:
    int LineStep(const TEXTMETRIC& tm) const override {
        return tm.tmHeight + tm.tmInternalLeading + tm.tmExternalLeading;
    }
    int RenderParts(CDC& dc, const TEXTMETRIC& tm, Layout& at, BOOL draw) override;
    const char* RecordKind() const override { return "phrase"; }
};
