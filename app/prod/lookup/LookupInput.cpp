#include "LookupInput.h"

#include "LookupPages.h"

BEGIN_MESSAGE_MAP(LookupInput_C, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void LookupInput_C::OnSetFocus(CWnd* oldWnd) {
    CEdit::OnSetFocus(oldWnd);
    if (m_pPage) m_pPage->SetFocusState(0);
}

void LookupInput_C::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (!m_pPage) return;
    switch (ch) {
    case VK_RETURN: m_pPage->OnEnter(); break;
    case VK_UP:
    case VK_DOWN: m_pPage->ToggleFocus(); break;
    default: CEdit::OnKeyDown(ch, repeat, flags); break;
    }
}

IMPLEMENT_DYNAMIC(VarloishInput_C, CEdit)
IMPLEMENT_DYNAMIC(EnglishInput_C, CEdit)
