/*
 * A lookup page: a label and an input box on a coloured header strip, the candidate list, and an
 * explanation view below it as a preview. Typing runs the page's search and fills the list, the
 * selection shows its record in the view, and Enter from the list opens that record's dialog. The
 * focus lies with the input (state 0) or the list (state 2); the children report it through
 * SetFocusState, and OnPaint frames that child. The twins own their input, list and view and
 * otherwise take their settings from a traits table.
 */
#include "LookupPages.h"

#include "PageSupport.h"
#include "PtrList.h"
#include "ShellHelpers.h"
#include "resource.h"

namespace {

// The Varlan page searches with SearchFoods and the English page with SearchPhrases.
const LookupPageTraits kVarloTraits = {
    0x00CCFFFF,      IDS_VARLAN_LABEL, IDC_VARLO_LABEL, IDC_VARLO_INPUT, IDC_VARLO_LIST, &DataAccessRef_C::SearchFoods,
    TRUE,            0};
const LookupPageTraits kEnglishTraits = {
    0x00EFDFCE,      IDS_ENGLISH_LABEL, IDC_ENGLISH_LABEL, IDC_ENGLISH_INPUT, IDC_ENGLISH_LIST,
    &DataAccessRef_C::SearchPhrases, FALSE, 2};

constexpr COLORREF kFocusFrame = 0x00FF0000;

}  // namespace

BEGIN_MESSAGE_MAP(LookupPage_C, CWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_EN_CHANGE(IDC_VARLO_INPUT, OnTextChange)
    ON_EN_CHANGE(IDC_ENGLISH_INPUT, OnTextChange)
    ON_LBN_SELCHANGE(IDC_VARLO_LIST, OnSelChange)
    ON_LBN_SELCHANGE(IDC_ENGLISH_LIST, OnSelChange)
    ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColor)
END_MESSAGE_MAP()

LookupPage_C::LookupPage_C(DataAccess_C* dataAccess, const LookupPageTraits& traits, LookupInput_C& input,
                           CandidateList_C& list, ExplainListWnd_C& view)
    : m_crBack(traits.back), m_dataRef(dataAccess), m_traits(traits), m_input(input), m_list(list), m_view(view) {
    // The label's background brush, in the header colour, lives as long as the page so that
    // OnCtlColor can return it.
    m_brBack.CreateSolidBrush(m_crBack);
}

LookupPage_C::~LookupPage_C() = default;

BOOL LookupPage_C::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

int LookupPage_C::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    // Controls are made in OnCreate, and OnSize returns early until the label exists.
    CreateControls();
    return 0;
}

void LookupPage_C::CreateControls() {
    {
        CClientDC dc(this);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        m_nAveCharWidth = tm.tmAveCharWidth;
        // Each control row is one text height plus three internal and two external leadings of the
        // page's font.
        m_nCtrlHeight = tm.tmHeight + 3 * tm.tmInternalLeading + 2 * tm.tmExternalLeading;
    }
    CString label;
    label.LoadString(m_traits.labelText);
    // The label is two average characters wider than its text: 8 characters at width 6 end at x
    // 60.
    const RECT labelRect{1, 3, (label.GetLength() + 2) * m_nAveCharWidth, m_nCtrlHeight + 1};
    const RECT empty{0, 0, 0, 0};
    m_label.Create(label, WS_CHILD | WS_VISIBLE, labelRect, this, m_traits.labelId);
    m_input.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, empty, this, m_traits.inputId);
    m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY, empty, this,
                  m_traits.listId);
    // The children learn of the page only after all of them exist; until then their handlers drop
    // keys and focus reports.
    m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, empty, this, AFX_IDW_PANE_FIRST);
    m_input.m_pPage = this;
    m_list.m_pPage = this;
}

void LookupPage_C::OnSize(UINT type, int cx, int cy) {
    // A square screen counts as landscape.
    BOOL portrait = ::GetSystemMetrics(SM_CYSCREEN) > ::GetSystemMetrics(SM_CXSCREEN);
    CWnd::OnSize(type, cx, cy);
    if (!m_label.m_hWnd) return;
    CRect labelRect, rc;
    m_label.GetClientRect(&labelRect);
    GetClientRect(&rc);
    m_rcHeader = rc;

    // A page too short or narrow for its controls gives them no room rather than negative sizes.
    auto room = [](int size) { return size < 0 ? 0 : size; };
    int x = labelRect.right + 3;
    m_input.MoveWindow(x, 2, room(rc.right - 2 - x), m_nCtrlHeight, TRUE);
    int listTop = m_nCtrlHeight + 4;
    m_rcHeader.bottom = listTop;
    // With m_nCtrlHeight 20 (listTop 24), portrait at height 300 gives q 150 and minH 80; 126 is
    // at least 80, so the split is 150. Landscape at height 200 gives q 66 and minH 60; 42 is
    // under 60, so the split is 84.
    int q = portrait ? rc.bottom / 2 : rc.bottom / 3;
    int minH = (portrait ? 4 : 3) * m_nCtrlHeight;
    // In landscape the test takes a third of the height, the split then lies at half of it.
    int split = q - listTop < minH ? listTop + minH : rc.bottom / 2;
    m_list.MoveWindow(0, listTop, rc.right, room(split - listTop), TRUE);
    int gap = m_traits.previewGap;
    m_view.MoveWindow(0, split + gap, rc.right, room(rc.bottom - split - gap), TRUE);
}

void LookupPage_C::OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(&m_rcHeader, m_crBack);
    // The frame goes around the list in state 2, otherwise around the input.
    CWnd& focused = m_nFocus == 2 ? (CWnd&)m_list : (CWnd&)m_input;
    if (!focused.m_hWnd) return;
    CRect frame;
    focused.GetWindowRect(&frame);
    ScreenToClient(&frame);
    frame.InflateRect(1, 1);
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, kFocusFrame);
    CBrush brush;
    brush.CreateSolidBrush(kFocusFrame);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    // Children are clipped out of the page: a one-pixel frame around the control remains.
    dc.Rectangle(&frame);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

LRESULT LookupPage_C::OnCtlColor(WPARAM wParam, LPARAM lParam) {
    ::SetBkMode((HDC)wParam, TRANSPARENT);
    // Every static child draws with a transparent background; only the label gets the header
    // brush, and the others get 0.
    if (::GetDlgCtrlID((HWND)lParam) == (int)m_traits.labelId) return (LRESULT)(HBRUSH)m_brBack;
    return 0;
}

void LookupPage_C::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    // The page hands its focus on to the child of the recorded state.
    if (m_nFocus == 2)
        m_list.SetFocus();
    else
        m_input.SetFocus();
}

void LookupPage_C::SetFocusState(int state) {
    m_nFocus = state;
    Invalidate(TRUE);
}

void LookupPage_C::ToggleFocus() {
    if (m_nFocus == 0) {
        // The state is set before SetFocus, whose handler in the child reports it again and
        // repaints.
        m_nFocus = 2;
        m_list.SetFocus();
    } else {
        m_nFocus = 0;
        m_input.SetFocus();
        // Selecting the whole text lets the next typing replace it.
        m_input.SendMessage(EM_SETSEL, 0, -1);
        m_input.SendMessage(EM_SCROLLCARET);
    }
    Invalidate(TRUE);
}

void LookupPage_C::FocusInput() {
    // From the list the focus moves to the input; in the input only the frame is repainted.
    if (m_nFocus == 2)
        ToggleFocus();
    else
        Invalidate(TRUE);
}

void LookupPage_C::ClearInput() {
    m_nFocus = 0;
    m_input.SendMessage(EM_SETSEL, 0, -1);
    m_input.SendMessage(EM_SCROLLCARET);
    m_input.SetFocus();
    m_input.SendMessage(WM_CLEAR);
}

void LookupPage_C::OnSoftKey1() { ClearInput(); }

void LookupPage_C::UpdateSoftKey1(CCommandBar* bar) { SetSoftKeyLabel(bar, ID_SOFTKEY1, IDS_CLEAR); }

BOOL LookupPage_C::OnBackKey(MSG* msg) {
    // In the input box the key deletes a character; in the list it is the shell's Back.
    if (m_nFocus == 0)
        ShellSendBackToFocusWindow(msg->message, msg->wParam, msg->lParam);
    else
        ShellNavigateBack();
    return TRUE;
}

void LookupPage_C::ShowRecord(DbRecord* record) {
    // Showing the same record again is skipped, so its scroll position stays.
    if (m_view.m_pRecord == record) return;
    m_view.m_pRecord = record;
    m_view.ShowFromTop();
}

DbRecord* LookupPage_C::EntryRecord(int index) const {
    LRESULT data = m_list.SendMessage(LB_GETITEMDATA, (WPARAM)index);
    // An index out of range gives LB_ERR, and the more line's zero data gives a null record.
    if (data == LB_ERR) return nullptr;
    return (DbRecord*)data;
}

void LookupPage_C::OnTextChange() {
    // New text re-arms the more line; the uncapped page lists every result at once.
    m_bMore = 1;
    FillCandidates(!m_traits.capped);
}

void LookupPage_C::FillCandidates(BOOL bShowAll) {
    GetDlgItemText(m_traits.inputId, m_strText);
    m_list.SendMessage(LB_RESETCONTENT);
    // The view is emptied first, so it shows nothing unless an entry is selected below.
    ShowRecord(nullptr);
    // Empty text lists nothing and runs no search; a null result list also leaves the list empty.
    if (m_strText.IsEmpty()) return;
    bwPtrList* results = (m_dataRef.*m_traits.search)(m_strText);
    if (!results) return;
    int last = 0;
    int sel = -1;
    for (bwPtrListNode* node = results->head; node; node = node->next) {
        auto* record = (DbRecord*)node->item;
        const char16_t* name = GetName(record);
        if (!name) continue;
        // Once kCappedCount entries are listed (indices 0 to kCappedCount - 1), the next result
        // adds the more line at index kCappedCount instead and ends the filling.
        if (m_traits.capped && !bShowAll && last == kCappedCount - 1) {
            CString format, more;
            format.LoadString(IDS_MORE_ITEMS);
            more.Format(format, kCappedCount);
            m_list.SendMessage(LB_INSERTSTRING, (WPARAM)-1, (LPARAM)(LPCWSTR)more);
            m_bMore = 1;
            break;
        }
        LRESULT idx = m_list.SendMessage(LB_INSERTSTRING, (WPARAM)-1, (LPARAM)name);
        // An entry the list cannot take ends the filling; its error is no index.
        if (idx < 0) break;
        m_list.SendMessage(LB_SETITEMDATA, (WPARAM)idx, (LPARAM)record);
        last = (int)idx;
        // The first entry whose name matches the text exactly, or the only result, is selected and
        // previewed; later matches are not.
        if (sel == -1 && (m_strText == name || results->count == 1)) {
            m_list.SendMessage(LB_SETCURSEL, (WPARAM)idx);
            sel = (int)idx;
            ShowRecord(record);
        }
    }
}

void LookupPage_C::OnSelChange() {
    int sel = (int)m_list.SendMessage(LB_GETCURSEL);
    if (sel == LB_ERR) return;
    // Only the capped page's more line refills the list, and only while it is armed.
    if (m_traits.capped && sel == kCappedCount && m_bMore == 1) {
        // The more line: every record found, with the one that took its place selected. The list
        // box touches nothing of its own after telling of the choice, so it may be refilled here.
        FillCandidates(TRUE);
        m_bMore = 0;
        m_list.SendMessage(LB_SETCURSEL, (WPARAM)kCappedCount);
    }
    // Shows the entry now at sel; after a refill, that is the record that took the more line's
    // place.
    ShowRecord(EntryRecord(sel));
}

void LookupPage_C::OnEnter() {
    if (m_nFocus == 0) {
        // From the input, Enter moves to the list and selects its first entry; an empty list keeps
        // the focus in the input.
        if (m_list.SendMessage(LB_GETCOUNT) > 0) {
            m_nFocus = 2;
            m_list.SetFocus();
            m_list.SendMessage(LB_SETCURSEL, 0);
            ShowRecord(EntryRecord(0));
        }
        return;
    }
    // From the list, Enter opens the dialog only when an entry is selected; the view opens nothing
    // without a record.
    if (m_list.SendMessage(LB_GETCURSEL) != LB_ERR) m_view.OpenExplainDlg();
}

// The base only stores references to these members, which are built after it, so it must not use
// them in its constructor.
VarloPage_C::VarloPage_C(DataAccess_C* dataAccess)
    : LookupPage_C(dataAccess, kVarloTraits, m_input, m_list, m_view), m_view(dataAccess, FALSE) {}

VarloPage_C::~VarloPage_C() = default;

EnglishPage_C::EnglishPage_C(DataAccess_C* dataAccess)
    : LookupPage_C(dataAccess, kEnglishTraits, m_input, m_list, m_view), m_view(dataAccess, FALSE) {}

EnglishPage_C::~EnglishPage_C() = default;
