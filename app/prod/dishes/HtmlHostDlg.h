// A dialog that hosts the HTML view control over its whole client area: it feeds the control a
// page, asks it to jump to a named anchor, and hands the control's link activations to OnHotSpot.
#pragma once

#include "Afx.h"
#include "HtmlView.h"

class HtmlHostDlg_C : public CDialog {
public:
    HtmlHostDlg_C(UINT templateId, CWnd* parent);
    ~HtmlHostDlg_C() override;

    // A link of the page was activated; TRUE when it was dealt with. The control's own
    // processing follows in any case.
    virtual BOOL OnHotSpot(const CString& target);
    // Creates the control over the client area, focuses it and empties it.
    virtual void CreateHtmlControl();

    // Empties the control and gives it the whole page at once.
    void SetHtmlText(const CString& html);
    // Focuses the control and scrolls it to the anchor of that (UTF-16) name. A null name does
    // nothing; an unknown one leaves the page where it is.
    void JumpToAnchor(const char16_t* name);

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND m_hHtmlCtrl = nullptr;

protected:
    // Keeps the control over the whole client area whenever the dialog's size changes.
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
