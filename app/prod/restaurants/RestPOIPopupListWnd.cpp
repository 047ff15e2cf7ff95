/*
 * Shows one restaurant in the pop-up strip and opens its detail page. SetRestaurant stores the
 * record, resets the scroll bar and repaints. DrawContent runs the same layout whether it paints
 * or not, so heights agree between the two. With draw FALSE the ground is not filled, m_pPainted
 * is left alone and the rating icons are skipped. The strip loads both icons in its constructor
 * and destroys them in its destructor.
 */
#include "RestPOIPopupListWnd.h"

#include "PageSupport.h"
#include "RestPOIDetail.h"
#include "resource.h"

namespace {

constexpr COLORREF kBackground = 0x00CCFFFF;
constexpr COLORREF kNameColour = 0x00000080;
constexpr COLORREF kTextColour = 0x00000000;
constexpr int kIconGap = 3;
constexpr const char16_t* kFace = u"Times New Roman";

}  // namespace

IMPLEMENT_DYNAMIC(RestPOIPopupListWnd_C, POIPopupListWnd_V)

RestPOIPopupListWnd_C::RestPOIPopupListWnd_C()
    : m_hRatingIcon(LoadOwnSizeIcon(IDI_RATING)), m_hPriceIcon(LoadOwnSizeIcon(IDI_PRICE)) {}

// The strip owns both icons; either may be null when its load failed.
RestPOIPopupListWnd_C::~RestPOIPopupListWnd_C() {
    if (m_hRatingIcon) ::DestroyIcon(m_hRatingIcon);
    if (m_hPriceIcon) ::DestroyIcon(m_hPriceIcon);
}

void RestPOIPopupListWnd_C::OpenDetail() {
    if (!m_pRestaurant) return;
    // The dialog lives on the stack, so the record must outlive DoModal.
    RestPOIDetailDlg_C dialog(GetParent(), m_pRestaurant);
    dialog.DoModal();
}

void RestPOIPopupListWnd_C::SetRestaurant(RestaurantRecord* restaurant) {
    m_pRestaurant = restaurant;
    // The bar is set for the new content before the repaint is queued.
    UpdateScrollBar();
    // A new restaurant whose range equals the last one's changes nothing on the bar: the strip
    // itself must be painted again.
    if (m_hWnd) Invalidate(TRUE);
}

void RestPOIPopupListWnd_C::DescribeShown(std::string& out) {
    // Uses the record of the last real paint, which can lag behind a SetRestaurant until the next
    // paint.
    out += m_pPainted ? " restaurant=" + std::to_string(m_pPainted->id) : std::string(" restaurant=none");
}

int RestPOIPopupListWnd_C::DrawRatingIcons(CDC* dc, int rating, int x, int y) {
    // Icons are placed one size plus gap apart: with the default 16, each next icon starts 19
    // pixels on.
    return DrawIconRow(dc, m_hRatingIcon, IconCount(rating), m_nRatingIconSize + kIconGap, m_nRatingIconSize, x, y);
}

void RestPOIPopupListWnd_C::DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) {
    if (draw) {
        RECT client;
        GetClientRect(&client);
        dc->FillSolidRect(&client, kBackground);
        // Kept only on a real paint, so a measuring pass never changes what the dump reports.
        m_pPainted = m_pRestaurant;
    }
    // Without a record the ground is still filled on a paint, but no line is laid out.
    if (!m_pRestaurant) {
        EndEmptyLayout();
        return;
    }
    const int avg = tm.tmAveCharWidth;

    CFont nameFont, labelFont, valueFont;
    MakePointFont(nameFont, dc, 100, FW_BOLD, FALSE, kFace);
    MakePointFont(labelFont, dc, 70, FW_BOLD, FALSE, kFace);
    MakePointFont(valueFont, dc, 70, FW_NORMAL, FALSE, kFace);

    // The text rectangle stays the client height plus one line step tall as it moves down.
    ContentLayout at = BeginLayout(avg, LineStep());
    // A reference into the layout, so each at.Advance moves the rectangle that later PlaceText
    // calls use.
    CRect& r = at.r;

    const char16_t* name = GetName(m_pRestaurant);
    CFont* oldFont = dc->SelectObject(&nameFont);
    const COLORREF oldColour = dc->SetTextColor(kNameColour);
    const int nameHeight = PlaceText(dc, name, r, DT_WORDBREAK | DT_NOPREFIX, draw);
    dc->SetTextColor(kTextColour);
    // A zero rating draws nothing; the icons add no height, so measuring can skip them.
    if (m_pRestaurant->rate != 0 && draw) {
        // Beside the name's whole single-line width, however it wrapped.
        const int nameWidth = dc->GetTextExtent(CString(name)).cx;
        DrawRatingIcons(dc, m_pRestaurant->rate, r.left + nameWidth + avg, r.top + 1);
    }
    // The name takes its height plus a quarter: a 20-pixel name advances 25.
    at.Advance(nameHeight + nameHeight / 4);
    // The labelled lines are indented one average character width under the name.
    r.left += avg;

    const struct {
        UINT label;
        const char16_t* value;
    } lines[] = {{IDS_LABEL_CUISINE, m_pRestaurant->GetCuisine()}, {IDS_LABEL_ADDRESS, m_pRestaurant->GetAddress()}};
    for (const auto& line : lines) {
        // A null or empty value drops its label too.
        if (!line.value || !line.value[0]) continue;
        CString label;
        label.LoadString(line.label);
        dc->SelectObject(&labelFont);
        const int labelWidth = dc->GetTextExtent(label).cx;
        PlaceText(dc, label, r, DT_WORDBREAK, draw);
        dc->SelectObject(&valueFont);
        // The value starts half an average character after the label: label 50 wide, avg 6, gives
        // left + 53. Only the value's height advances the layout.
        const RECT valueRect{r.left + labelWidth + avg / 2, r.top, r.right, r.bottom};
        at.Advance(PlaceText(dc, line.value, valueRect, DT_WORDBREAK | DT_NOPREFIX, draw));
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    // Leaves a quarter of the text height below the last line.
    EndLayout(at, tm.tmHeight / 4);
}
