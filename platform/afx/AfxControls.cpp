// The edit box and list box of the framework.
#include "AfxControls.h"

#include <vector>

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)

// ---------------------------------------------------------------------------------------------
// CEdit

CEdit::~CEdit() = default;

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // The window class is registered before the window is made, so the first Create works.
    InitControlClasses();
    return CWnd::Create(WC_EDIT, nullptr, style, rect, parent, id);
}

DWORD CEdit::GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }

void CEdit::GetSel(int& start, int& end) const {
    DWORD s = 0, e = 0;
    // EM_GETSEL writes the start and end through the two pointers; its return value is ignored
    // here.
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    start = (int)s;
    end = (int)e;
}

void CEdit::SetSel(DWORD selection, BOOL noScroll) {
    // Each word goes through short, so 0xFFFF becomes -1: MAKELONG(0, 0xFFFF) selects from 0 to
    // the end of the text.
    SetSel((int)(short)LOWORD(selection), (int)(short)HIWORD(selection), noScroll);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    SendMessage(EM_SETSEL, (WPARAM)(INT_PTR)start, (LPARAM)end);
    if (!noScroll) SendMessage(EM_SCROLLCARET);
}

// ---------------------------------------------------------------------------------------------
// CListBox

CListBox::~CListBox() = default;

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    InitControlClasses();
    return CWnd::Create(WC_LISTBOX, nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
    const int length = GetTextLen(index);
    // GetTextLen gives LB_ERR (negative) for an index with no entry; the text is then emptied.
    if (length < 0) {
        text.Empty();
        return;
    }
    // One unit more than the length holds the terminator that LB_GETTEXT writes.
    std::vector<char16_t> buffer((size_t)length + 1, u'\0');
    GetText(index, buffer.data());
    text = buffer.data();
}
