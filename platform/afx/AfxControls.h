// The framework's edit box and list box: thin wrappers of the edit and list-box window classes
// (platform/controls/Edit.h, ListBox.h). Their notifications (EN_CHANGE, LBN_SELCHANGE) reach the
// parent's map through ON_EN_CHANGE and ON_LBN_SELCHANGE.
#pragma once

#include "../controls/Edit.h"
#include "../controls/ListBox.h"
#include "AfxWin.h"

#ifndef NOMVA_DWORD_PTR_DEFINED
#define NOMVA_DWORD_PTR_DEFINED
typedef ULONG_PTR DWORD_PTR;
#endif

// ---------------------------------------------------------------------------------------------
// CEdit

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit() = default;
    ~CEdit() override;

    // An edit window (the class is registered on first use) with the given styles
    // (WS_xxx | ES_xxx), rectangle, parent and control id.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    // The selection: start in the low word, end in the high word.
    DWORD GetSel() const;
    void GetSel(int& start, int& end) const;
    // Selects from `start` to `end` (-1: the end of the text; start -1: no selection) and, unless
    // `noScroll`, scrolls the caret into view.
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    // The most characters the user may type (0: no limit).
    void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, (WPARAM)chars); }
    void SetLimitText(UINT chars) { SendMessage(EM_SETLIMITTEXT, (WPARAM)chars); }
    UINT GetLimitText() const { return (UINT)SendMessage(EM_GETLIMITTEXT); }
    // Deletes the selection (EN_CHANGE when there was one).
    void Clear() { SendMessage(WM_CLEAR); }
};

// ---------------------------------------------------------------------------------------------
// CListBox

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;
    ~CListBox() override;

    // A list-box window (the class is registered on first use) with the given styles
    // (WS_xxx | LBS_xxx), rectangle, parent and control id.
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;

    int GetCount() const { return (int)SendMessage(LB_GETCOUNT); }
    int GetTopIndex() const { return (int)SendMessage(LB_GETTOPINDEX); }
    int GetItemHeight(int index = 0) const { return (int)SendMessage(LB_GETITEMHEIGHT, (WPARAM)index); }

    // The selected entry, LB_ERR when none; SetCurSel(-1) removes the selection. No notification.
    int GetCurSel() const { return (int)SendMessage(LB_GETCURSEL); }
    int SetCurSel(int index) { return (int)SendMessage(LB_SETCURSEL, (WPARAM)index); }

    // Entries. Adding sorts in a list with LBS_SORT; inserting (index -1: at the end) never does.
    // The new index, LB_ERR or LB_ERRSPACE on failure.
    int AddString(LPCWSTR text) { return (int)SendMessage(LB_ADDSTRING, 0, (LPARAM)text); }
    int InsertString(int index, LPCWSTR text) { return (int)SendMessage(LB_INSERTSTRING, (WPARAM)index, (LPARAM)text); }
    void ResetContent() { SendMessage(LB_RESETCONTENT); }
    // The entry's text (the buffer holds GetTextLen + 1 units); its length, LB_ERR for no entry.
    int GetText(int index, LPWSTR buffer) const { return (int)SendMessage(LB_GETTEXT, (WPARAM)index, (LPARAM)buffer); }
    void GetText(int index, CString& text) const;
    int GetTextLen(int index) const { return (int)SendMessage(LB_GETTEXTLEN, (WPARAM)index); }

    // The entry's value; LB_ERR for no entry.
    DWORD_PTR GetItemData(int index) const { return (DWORD_PTR)SendMessage(LB_GETITEMDATA, (WPARAM)index); }
    int SetItemData(int index, DWORD_PTR data) { return (int)SendMessage(LB_SETITEMDATA, (WPARAM)index, (LPARAM)data); }
    void* GetItemDataPtr(int index) const { return (void*)GetItemData(index); }
    int SetItemDataPtr(int index, void* data) { return SetItemData(index, (DWORD_PTR)data); }

    // How the window dump labels each entry's value (see LBDATALABELPROC).
    BOOL SetDataLabel(LBDATALABELPROC proc, void* context) { return ListBoxSetDataLabel(m_hWnd, proc, context); }
};
