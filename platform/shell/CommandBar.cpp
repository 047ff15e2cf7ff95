#include "CommandBar.h"

#include "ShellHelpers.h"

namespace {

// An update handler's answer applied to one item of a pop-up menu.
class CMenuCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) override {
        CCmdUI::Enable(on);
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
    void SetCheck(int check) override {
        CCmdUI::SetCheck(check);
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    }
};

// Before a pop-up opens, each command item asks the owner's routing for its state. Items without
// an update handler keep theirs: a command handled only further along (the application's About)
// stays available.
void UpdatePopup(CWnd* owner, HMENU popup) {
    int count = GetMenuItemCount(popup);
    CMenuCmdUI state;
    state.m_hMenu = popup;
    state.m_nIndexMax = (UINT)(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i) {
        UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == 0xFFFFFFFFu) continue;  // separators and sub-menus
        state.m_nIndex = (UINT)i;
        state.m_nID = id;
        state.DoUpdate(owner, FALSE);
    }
}

void BeginWait() { ShellBeginWaitCursor(); }
void EndWait() { ShellEndWaitCursor(); }

}  // namespace

void CommandBarInstallShellHooks() {
    static const AfxShellHooks hooks = {&UpdatePopup, &BeginWait, &EndWait};
    AfxSetShellHooks(&hooks);
}

IMPLEMENT_DYNAMIC(CCommandBar, CWnd)

CCommandBar::CCommandBar() { CommandBarInstallShellHooks(); }

CCommandBar::~CCommandBar() = default;

BOOL CCommandBar::Create(CWnd* parent, DWORD style, UINT id) {
    if (!parent || !parent->m_hWnd || m_hWnd) return FALSE;
    HWND bar = MenuBarCreate(parent->m_hWnd, style, id);
    if (!bar) return FALSE;
    // Through the framework, so that the object lets go when the bar goes with its owner.
    if (!SubclassWindow(bar)) {
        ::DestroyWindow(bar);
        return FALSE;
    }
    m_dwStyle = style & 0x0040FFFFu;
    return TRUE;
}

BOOL CCommandBar::InsertMenuBar(UINT menuId, UINT) {
    if (!m_hWnd) return FALSE;
    return MenuBarInsertMenuBar(m_hWnd, menuId);
}

BOOL CCommandBar::AddAdornments(DWORD) { return m_hWnd != nullptr; }

HMENU CCommandBar::GetMenu() const { return m_hWnd ? MenuBarGetMenu(m_hWnd) : nullptr; }
