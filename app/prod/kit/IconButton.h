// An owner-drawn push button showing an icon. Flat buttons show their border only while the
// pointer is over them (tracked with a 50 ms timer). A click opens the button's web address.
#pragma once

#include "Afx.h"

class IconButton_C : public CButton {
public:
    IconButton_C();
    ~IconButton_C() override;

    DWORD SetIcon(HICON icon, int cx, int cy, HICON iconIdle = nullptr, int cxIdle = 0, int cyIdle = 0,
                  HICON iconDisabled = nullptr, int cxDisabled = 0, int cyDisabled = 0);
    DWORD SetIcon(UINT iconId, int cx, int cy, UINT iconIdleId = 0, int cxIdle = 0, int cyIdle = 0,
                  UINT iconDisabledId = 0, int cxDisabled = 0, int cyDisabled = 0);
    DWORD SetFlat(BOOL flat, BOOL repaint = TRUE);
    DWORD ResetColors(BOOL repaint = TRUE);
    // 0 hovered/pressed background, 1 its text, 2 background, 3 text, 4 focused background,
    // 5 focused text. Returns 3 for an index outside 0 to 5.
    DWORD SetColor(int index, COLORREF color, BOOL repaint = TRUE);
    void SetURL(LPCWSTR url);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Read back by the owner and the tests.
    BOOL IsHovered() const { return m_bHover; }
    int GetCheck() const { return m_nCheck; }
    LPCWSTR GetURL() const { return m_szURL; }
    COLORREF GetColor(int index) const { return index >= 0 && index < 6 ? m_colors[index] : 0; }

    enum { ColorCount = 6, UrlSize = 260 };

protected:
    virtual DWORD DrawBorder(CDC* dc, CRect* rect);
    virtual DWORD FillBackground(CDC* dc, CRect* rect);
    void PreSubclassWindow() override;

    struct IconSlot {
        HICON icon;
        int width;
        int height;
    };

    void FreeIcons();
    void Repaint() { if (m_hWnd) InvalidateRect(nullptr, TRUE); }
    void DrawIconImage(CDC* dc, const CRect& item, CRect* caption);
    void PlaceIcon(const CRect& item, const IconSlot& slot, BOOL hasCaption, CRect* iconRect, CRect* caption);
    void EndHover();
    static void OnHoverTimer(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

    void OnMouseMove(UINT flags, CPoint point);
    BOOL OnClicked();
    void OnEnable(BOOL enable);
    UINT OnGetDlgCode();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnDestroy();
    void OnKillFocus(CWnd* newWnd);
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnCancelMode();
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);

    BOOL m_bFlat = TRUE;
    BOOL m_bHover = FALSE;
    BOOL m_bPressed = FALSE;
    BOOL m_bFocused = FALSE;
    BOOL m_bDisabled = FALSE;
    BOOL m_bDefault = FALSE;
    BOOL m_bCheckBox = FALSE;
    COLORREF m_colors[ColorCount] = {};
    IconSlot m_icons[3] = {};
    int m_nCheck = 0;
    UINT_PTR m_nTimer = 0;
    WCHAR m_szURL[UrlSize] = {};

    DECLARE_MESSAGE_MAP()
};
