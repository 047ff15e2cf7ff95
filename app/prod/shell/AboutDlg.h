// The About box: the link button and four centred lines on white, above its own menu bar.
#pragma once

#include "Afx.h"
#include "CommandBar.h"
#include "IconButton.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    ~CAboutDlg() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;

    CCommandBar m_wndCommandBar;
    CFont m_fontBold;
    CFont m_fontNormal;
    CBrush m_brushBack;
    COLORREF m_crBack;
    int m_cxIcon = 0;
    int m_cyIcon = 0;
    IconButton_C m_btnLink;
    CStatic m_stTitle;
    CStatic m_stVersion;
    CStatic m_stBuild;
    CStatic m_stCompany;

protected:
    void CreateControls();
    void UpdateSoftKeys();
    void OnDone();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The build line's date, "Mmm dd yyyy", from the compiler's date of this build.
const char16_t* AboutBuildDate();
