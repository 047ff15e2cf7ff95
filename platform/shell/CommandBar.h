// CCommandBar: the framework's class of the menu bar with the soft keys. Its window is the
// shell's menu bar (MenuBar.h); messages such as TB_GETBUTTONINFO and SHCMBM_OVERRIDEKEY are
// sent to it through the object. Making a bar also plugs the shell into the framework: pop-up
// menus get their states from the update handlers, and CWaitCursor shows the shell's sign.
#pragma once

#include "../afx/AfxWin.h"
#include "MenuBar.h"

class CCommandBar : public CWnd {
    DECLARE_DYNAMIC(CCommandBar)
public:
    CCommandBar();
    ~CCommandBar() override;

    // Makes the bar for `parent` (a frame or dialog), which becomes its owner. The style's
    // WS_VISIBLE shows it; the bar styles (CBRS_xxx) are kept as the bar style. FALSE when the
    // parent has no window or the bar exists already.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                UINT id = AFX_IDW_TOOLBAR);
    using CWnd::Create;
    // Fills the bar from the RCDATA and MENU resources `menuId`; `imageId` (0xFFFF: none) names
    // a button bitmap, which the bars do not use. FALSE when the resources are missing or
    // malformed, or the bar has buttons already.
    BOOL InsertMenuBar(UINT menuId, UINT imageId = 0xFFFF);
    // The shell's extra buttons (OK, Help): the bars have none; TRUE when the bar exists.
    BOOL AddAdornments(DWORD flags = 0);

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD style) { m_dwStyle = style; }
    // The bar's menu, null before InsertMenuBar.
    HMENU GetMenu() const;

protected:
    DWORD m_dwStyle = 0;
};

// Installs the framework hooks of the shell (done by every CCommandBar's construction).
void CommandBarInstallShellHooks();
