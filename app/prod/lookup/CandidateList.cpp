/*
 * Create registers LabelEntry as the dump labeller once the list box exists. OnKeyDown reads the
 * count and the selection to decide whether an arrow stays in the list or flips the page's focus,
 * and OnSetFocus reports focus state 2 to the page. Both handlers act only once m_pPage is set.
 */
#include "CandidateList.h"

#include <string>

#include "DbRecord.h"
#include "LookupPages.h"

namespace {

// The item data is the entry's record pointer; an entry without data reads as null and is the more
// line.
void LabelEntry(HWND, int, LPARAM data, std::string* label, void*) {
    auto* record = (const DbRecord*)data;
    if (!record) {
        *label = "more";
        return;
    }
    *label = (record->tableId == TABLE_FOOD ? "food " : "phrase ") + std::to_string(record->id);
}

}  // namespace

BEGIN_MESSAGE_MAP(CandidateList_C, CListBox)
    ON_WM_SETFOCUS()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

BOOL CandidateList_C::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CListBox::Create(style, rect, parent, id)) return FALSE;
    // Registered only after the window exists, and only when creation succeeded.
    SetDataLabel(LabelEntry, nullptr);
    return TRUE;
}

void CandidateList_C::OnSetFocus(CWnd* oldWnd) {
    CListBox::OnSetFocus(oldWnd);
    if (m_pPage) m_pPage->SetFocusState(2);
}

void CandidateList_C::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    // Without a page every key is dropped, the default movement included.
    if (!m_pPage) return;
    int count = (int)SendMessage(LB_GETCOUNT);
    int sel = (int)SendMessage(LB_GETCURSEL);
    switch (ch) {
    case VK_RETURN: m_pPage->OnEnter(); return;
    case VK_LEFT: m_pPage->FocusInput(); return;
    case VK_RIGHT: m_pPage->ToggleFocus(); return;
    case VK_UP:
        // Up on an empty list or on the first entry leaves the list; with no selection (-1) the
        // default handling moves it. With 5 entries, Down at index 4 flips the focus, while at
        // index 3 it selects 4.
        if (count == 0 || sel == 0) {
            m_pPage->ToggleFocus();
            return;
        }
        break;
    case VK_DOWN:
        if (count == 0 || sel == count - 1) {
            m_pPage->ToggleFocus();
            return;
        }
        break;
    default: break;
    }
    CListBox::OnKeyDown(ch, repeat, flags);
}

IMPLEMENT_DYNAMIC(VarloCandidateList_C, CListBox)
IMPLEMENT_DYNAMIC(EnglishCandidateList_C, CListBox)
