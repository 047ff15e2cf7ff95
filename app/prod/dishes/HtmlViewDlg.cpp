/*
 * Shows one converted page in a full-screen modal dialog. OnInitDialog builds the menu bar, sizes
 * the dialog above it and loads the page's HTML from the parameter. OnHotSpot passes each
 * activated link through ParseHtmlLinkTarget, then opens the food's explanation or jumps to an
 * anchor. The Back key's release and the Tree command end the dialog with IDOK, and Top jumps to
 * the anchor named "top".
 */
#include "HtmlViewDlg.h"

#include "DataAccess.h"
#include "ExplainDlg.h"
#include "GuideData.h"
#include "GuideRecords.h"
#include "PageSupport.h"
#include "XmlHtmlPage.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(HtmlViewDlg_C, CDialog)

BEGIN_MESSAGE_MAP(HtmlViewDlg_C, HtmlHostDlg_C)
    ON_COMMAND(ID_TOP, OnTop)
    ON_COMMAND(ID_TREE, OnTree)
END_MESSAGE_MAP()

namespace {

const char16_t kFoodMarker[] = u"foodid://";
// The length of kFoodMarker without its terminator; the food number starts right after it.
constexpr int kFoodMarkerLength = 9;

}  // namespace

HtmlLinkTarget ParseHtmlLinkTarget(const CString& target) {
    HtmlLinkTarget link;
    int marker = target.Find(kFoodMarker);
    if (marker >= 0) {
        link.kind = HtmlLinkTarget::FOOD;
        link.foodId = ParseFoodNumber((LPCWSTR)target + marker + kFoodMarkerLength);
        return link;
    }
    // A target with a document before its '#' leads out of the page.
    if (target.GetAt(0) == u'#') {
        // Example: "#spring" gives the anchor "spring", while "page.htm#spring" stays NONE.
        link.kind = HtmlLinkTarget::ANCHOR;
        link.anchor = target.Mid(1);
    }
    return link;
}

HtmlViewDlg_C::HtmlViewDlg_C(CWnd* parent, HtmlViewDlgParam* param)
    : HtmlHostDlg_C(IDD_HTML_VIEW, parent), m_pParam(param) {}

HtmlViewDlg_C::~HtmlViewDlg_C() = default;

BOOL HtmlViewDlg_C::OnInitDialog() {
    CWaitCursor wait;
    HtmlHostDlg_C::OnInitDialog();
    if (!CreateMenuBar(this, m_menuBar, IDR_MENUBAR_HTML)) {
        // Without soft keys and the Back key the dialog could not be left: it ends at once.
        EndDialog(IDCANCEL);
        return -1;
    }
    FillScreenAboveMenuBar(this, m_menuBar);
    // Without a parameter the control stays as empty as CreateHtmlControl left it.
    if (m_pParam) SetHtmlText(m_pParam->html);
    return TRUE;
}

BOOL HtmlViewDlg_C::PreTranslateMessage(MSG* msg) {
    if (IsBackKeyRelease(this, msg)) {
        EndDialog(IDOK);
        // Returning FALSE after EndDialog still lets the key message be dispatched normally.
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void HtmlViewDlg_C::OnTop() { JumpToAnchor(u"top"); }

void HtmlViewDlg_C::OnTree() {
    CWaitCursor wait;
    EndDialog(IDOK);
}

BOOL HtmlViewDlg_C::OnHotSpot(const CString& target) {
    HtmlLinkTarget link = ParseHtmlLinkTarget(target);
    switch (link.kind) {
    case HtmlLinkTarget::FOOD: {
        DataAccess_C* data = m_pParam ? m_pParam->data : nullptr;
        // Without the data access no food can be looked up, so the link is reported as not
        // handled.
        if (!data) return FALSE;
        auto* food = data->impl ? static_cast<FoodRecord*>(data->impl->GetFood(link.foodId)) : nullptr;
        // A record left blank by a damaged table, or whose name is damaged, is no food to show.
        if (!food || !food->name) {
            CString caption;
            caption.LoadString(IDS_FOOD_LINK_NOT_FOUND);
            // The raw target is shown, so the reader sees which link led nowhere.
            MessageBox(target, caption, MB_OK);
            return TRUE;
        }
        OpenFoodExplanation(this, data, food);
        // After the modal explanation closes, focus and the foreground come back to this dialog so
        // its keys act on the page again.
        if (m_hHtmlCtrl) ::SetFocus(m_hHtmlCtrl);
        SetForegroundWindow();
        return TRUE;
    }
    case HtmlLinkTarget::ANCHOR: JumpToAnchor(link.anchor); return TRUE;
    case HtmlLinkTarget::NONE: break;
    }
    return FALSE;
}

void OpenFoodExplanation(CWnd* parent, DataAccess_C* data, FoodRecord* food) {
    EngExplainDlg_C dialog(parent, data, food);
    dialog.DoModal();
}
