#include "RestPOIPopupListWnd.h"

#include "RestPOIDetail.h"
#include "resource.h"

namespace {

constexpr COLORREF kBackground = 0x00CCFFFF;
constexpr COLORREF kNameColour = 0x00000080;
constexpr COLORREF kTextColour = 0x00000000;
constexpr int kIconGap = 3;

BOOL MakeFont(CFont& font, CDC* dc, int tenths, int weight) {
    LOGFONT lf{};
    lf.lfHeight = tenths;
    lf.lfWeight = weight;
    const char16_t face[] = u"Times New Roman";
    for (size_t i = 0; i < sizeof face / sizeof face[0] && i < LF_FACESIZE; ++i) lf.lfFaceName[i] = face[i];
    return font.CreatePointFontIndirect(&lf, dc);
}

// Draws the text, or only measures it; returns its height.
int PlaceText(CDC* dc, const char16_t* text, const RECT& rect, UINT format, bool draw) {
    RECT r = rect;
    return dc->DrawText(text ? text : u"", -1, &r, format | (draw ? 0u : (UINT)DT_CALCRECT));
}

HICON LoadOwnIcon(UINT id) {
    return (HICON)::LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, 0);
}

}  // namespace

IMPLEMENT_DYNAMIC(RestPOIPopupListWnd_C, POIPopupListWnd_V)

RestPOIPopupListWnd_C::RestPOIPopupListWnd_C()
    : m_hRatingIcon(LoadOwnIcon(IDI_RATING)), m_hPriceIcon(LoadOwnIcon(IDI_PRICE)) {}

RestPOIPopupListWnd_C::~RestPOIPopupListWnd_C() {
    if (m_hRatingIcon) ::DestroyIcon(m_hRatingIcon);
    if (m_hPriceIcon) ::DestroyIcon(m_hPriceIcon);
}

void RestPOIPopupListWnd_C::OpenDetail() {
    if (!m_pRestaurant) return;
    RestPOIDetailDlg_C dialog(GetParent(), m_pRestaurant);
    dialog.DoModal();
}

void RestPOIPopupListWnd_C::SetRestaurant(RestaurantRecord* restaurant) {
    m_pRestaurant = restaurant;
    MeasureAndUpdateScrollBar();
    // A new restaurant whose range equals the last one's changes nothing on the bar: the strip
    // itself must be painted again.
    if (m_hWnd) Invalidate(TRUE);
}

void RestPOIPopupListWnd_C::DescribeContent(std::string& out) {
    out += m_pPainted ? " restaurant=" + std::to_string(m_pPainted->id) : std::string(" restaurant=none");
}

int RestPOIPopupListWnd_C::DrawRatingIcons(CDC* dc, int rating, int x, int y) {
    const int w = m_nRatingIconSize;
    const int count = rating == 1 ? 1 : rating == 2 ? 2 : (rating >= 3 && rating <= 5) ? 3 : 0;
    for (int i = 0; i < count; ++i)
        ::DrawIconEx(dc->m_hDC, x + i * (w + kIconGap), y, m_hRatingIcon, 0, 0, 0, nullptr, DI_NORMAL);
    return count ? count * w + (count - 1) * kIconGap : 0;
}

RECT RestPOIPopupListWnd_C::Layout(CDC* dc, const RECT& client, bool draw) {
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    m_nLineStep = tm.tmAscent + tm.tmDescent;
    const int avg = tm.tmAveCharWidth;
    const int height = tm.tmHeight;

    CFont nameFont, labelFont, valueFont;
    MakeFont(nameFont, dc, 100, FW_BOLD);
    MakeFont(labelFont, dc, 70, FW_BOLD);
    MakeFont(valueFont, dc, 70, FW_NORMAL);

    RECT r{client.left + avg, client.top - m_nScrollPos, client.right, client.bottom + m_nLineStep - m_nScrollPos};
    int content = 0;
    auto grow = [&](int by) {
        r.top += by;
        r.bottom += by;
        content += by;
    };

    const char16_t* name = GetName(m_pRestaurant);
    CFont* oldFont = dc->SelectObject(&nameFont);
    const COLORREF oldColour = dc->SetTextColor(kNameColour);
    const int nameHeight = PlaceText(dc, name, r, DT_WORDBREAK | DT_NOPREFIX, draw);
    dc->SetTextColor(kTextColour);
    if (m_pRestaurant->rate != 0 && draw) {
        const int nameWidth = dc->GetTextExtent(CString(name)).cx;
        DrawRatingIcons(dc, m_pRestaurant->rate, r.left + nameWidth + avg, r.top + 1);
    }
    grow(nameHeight + nameHeight / 4);
    r.left += avg;

    const struct {
        UINT label;
        const char16_t* value;
    } lines[] = {{IDS_LABEL_CUISINE, m_pRestaurant->GetCuisine()}, {IDS_LABEL_ADDRESS, m_pRestaurant->GetAddress()}};
    for (const auto& line : lines) {
        if (!line.value || !line.value[0]) continue;
        CString label;
        label.LoadString(line.label);
        dc->SelectObject(&labelFont);
        const int labelWidth = dc->GetTextExtent(label).cx;
        PlaceText(dc, label, r, DT_WORDBREAK, draw);
        dc->SelectObject(&valueFont);
        const RECT valueRect{r.left + labelWidth + avg / 2, r.top, r.right, r.bottom};
        grow(PlaceText(dc, line.value, valueRect, DT_WORDBREAK | DT_NOPREFIX, draw));
    }
    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    return RECT{client.left, client.top, client.right, content + height / 4};
}

void RestPOIPopupListWnd_C::DrawContent(CPaintDC* dc) {
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    m_pPainted = m_pRestaurant;
    if (!m_pRestaurant) return;
    m_rcContent = Layout(dc, client, true);
}

void RestPOIPopupListWnd_C::MeasureContent() {
    if (!m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    if (!m_pRestaurant) {
        m_rcContent = RECT{0, 0, 0, 0};
        return;
    }
    CClientDC dc(this);
    m_rcContent = Layout(&dc, client, false);
}
