/*
 * A tree-view control whose focus handler runs the default handling first and then reports the
 * focus to the shell through ShellNotifyFocus.
 */
#include "TreeViewHdl.h"

#include "ShellHelpers.h"

IMPLEMENT_DYNAMIC(TreeViewHdl_C, CTreeCtrl)

BEGIN_MESSAGE_MAP(TreeViewHdl_C, CTreeCtrl)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

TreeViewHdl_C::TreeViewHdl_C() = default;

TreeViewHdl_C::~TreeViewHdl_C() = default;

void TreeViewHdl_C::OnSetFocus(CWnd* oldWnd) {
    CTreeCtrl::OnSetFocus(oldWnd);
    ShellNotifyFocus(m_hWnd, 2);
}
