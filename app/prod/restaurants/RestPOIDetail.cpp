#include "RestPOIDetail.h"

#include <algorithm>
#include <new>

#include "GuidePicture.h"
#include "GuideRecords.h"
#include "Trace.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(RestPOIDetailListWnd_C, DetailListWnd_C)
IMPLEMENT_DYNAMIC(RestPOIDetailDlg_C, DetailDlg_C)

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 204);
constexpr COLORREF kNameColour = RGB(128, 0, 0);
constexpr COLORREF kCreditColour = RGB(128, 128, 128);

HICON LoadOwnSizeIcon(UINT id) {
    return (HICON)::LoadImage(AfxGetInstanceHandle(), MAKEINTRESOURCE(id), IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
}

bool HasText(const char16_t* text) { return text && text[0]; }

// A point font of the page, face "Times New Roman"; size in tenths of a point.
void MakeFont(CFont& font, CDC* dc, int tenths, int weight, bool italic) {
    LOGFONT lf{};
    lf.lfHeight = tenths;
    lf.lfWeight = weight;
    lf.lfItalic = italic ? 1 : 0;
    const char16_t face[] = u"Times New Roman";
    for (int i = 0; face[i]; ++i) lf.lfFaceName[i] = face[i];
    font.CreatePointFontIndirect(&lf, dc);
}

// Draws `count` icons `step` apart from x; returns the width they cover.
int DrawIconRow(CDC* dc, HICON icon, int count, int step, int size, int x, int y) {
    for (int i = 0; i < count; ++i) ::DrawIconEx(dc->m_hDC, x + i * step, y, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return count > 0 ? (count - 1) * step + size : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

RestPOIDetailListWnd_C::RestPOIDetailListWnd_C(const RestaurantRecord* restaurant)
    : m_hRatingIcon(LoadOwnSizeIcon(IDI_RATING)), m_hPriceIcon(LoadOwnSizeIcon(IDI_PRICE)), m_pRestaurant(restaurant) {}

RestPOIDetailListWnd_C::~RestPOIDetailListWnd_C() {
    if (m_hRatingIcon) ::DestroyIcon(m_hRatingIcon);
    if (m_hPriceIcon) ::DestroyIcon(m_hPriceIcon);
}

int RestPOIDetailListWnd_C::DrawRatingIcons(CDC* dc, int rating, int x, int y) {
    const int count = rating == 1 ? 1 : rating == 2 ? 2 : (rating >= 3 && rating <= 5) ? 3 : 0;
    return DrawIconRow(dc, m_hRatingIcon, count, m_nRatingIconSize + 3, m_nRatingIconSize, x, y);
}

int RestPOIDetailListWnd_C::DrawPriceIcons(CDC* dc, int price, int x, int y) {
    // The coins overlap by four pixels.
    const int count = price == 1 ? 1 : price == 2 ? 2 : (price >= 3 && price <= 5) ? 3 : 0;
    return DrawIconRow(dc, m_hPriceIcon, count, m_nPriceIconSize - 4, m_nPriceIconSize, x, y);
}

void RestPOIDetailListWnd_C::DrawContent(CDC* dc) {
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBackground);
    if (!m_pRestaurant) return;
    m_drawnLines.clear();
    m_drawnPictures.clear();

    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    m_nLineStep = tm.tmAscent + tm.tmDescent;
    const int A = tm.tmAveCharWidth;
    const int H = tm.tmHeight;

    CFont nameFont, valueFont, labelFont, creditFont;
    MakeFont(nameFont, dc, 130, 700, false);
    MakeFont(valueFont, dc, 90, 400, false);
    MakeFont(labelFont, dc, 90, 700, false);
    MakeFont(creditFont, dc, 70, 400, true);
    CFont* oldFont = dc->SelectObject(&nameFont);
    const COLORREF oldColour = dc->GetTextColor();

    // The text rectangle stays the client height plus one line step tall as it moves down.
    CRect rc(client.left + A, client.top - m_nScrollPos, client.right,
             client.bottom + m_nLineStep - m_nScrollPos);
    int contentHeight = 0;
    auto grow = [&](int by) {
        rc.top += by;
        rc.bottom += by;
        contentHeight += by;
    };

    const RestaurantRecord& r = *m_pRestaurant;
    dc->SetTextColor(kNameColour);
    const char16_t* name = r.name ? r.name : u"";
    const int N = dc->DrawText(name, -1, &rc, DT_WORDBREAK | DT_NOPREFIX);
    dc->SetTextColor(RGB(0, 0, 0));
    grow(N + N / 4);
    rc.left += A;

    if (r.rate != 0) {
        DrawRatingIcons(dc, r.rate, rc.left, rc.top);
        grow(N);
    }

    struct Line {
        UINT label;
        const char16_t* value;
    };
    const Line before[] = {
        {IDS_LABEL_CUISINE, r.GetCuisine()}, {IDS_LABEL_ADDRESS, r.GetAddress()}, {IDS_LABEL_TEL, r.GetTel()},
        {IDS_LABEL_FAX, r.GetFax()},         {IDS_LABEL_OPEN, r.GetOpenTime()},   {IDS_LABEL_CLOSE, r.GetCloseDate()},
    };
    const Line after[] = {
        {IDS_LABEL_WEB, r.GetWebURL()},
        {IDS_LABEL_METRO, r.GetMetro()},
        {IDS_LABEL_TRY, r.GetRecommendDish()},
        {IDS_LABEL_FEATURE, r.GetCharacteristic()},
        {IDS_LABEL_INFO, r.GetInformation()},
    };
    // Draws a line's label and returns its width.
    auto drawLabel = [&](UINT labelId) {
        CString label;
        label.LoadString(labelId);
        dc->SelectObject(&labelFont);
        const int width = dc->GetTextExtent(label).cx;
        CRect labelRect = rc;
        dc->DrawText(label, &labelRect, DT_WORDBREAK);
        m_drawnLines.push_back(labelId);
        return width;
    };
    auto drawLines = [&](const Line* lines, int count) {
        for (int i = 0; i < count; ++i) {
            if (!HasText(lines[i].value)) continue;
            const int L = drawLabel(lines[i].label);
            dc->SelectObject(&valueFont);
            CRect valueRect(rc.left + L + A / 2, rc.top, rc.right, rc.bottom);
            grow(dc->DrawText(lines[i].value, -1, &valueRect, DT_WORDBREAK | DT_NOPREFIX));
        }
    };
    drawLines(before, (int)(sizeof(before) / sizeof(before[0])));
    if (r.price != 0) {
        const int L = drawLabel(IDS_LABEL_PRICE);
        DrawPriceIcons(dc, r.price, rc.left + L, rc.top);
        grow(m_nPriceIconSize);
    }
    drawLines(after, (int)(sizeof(after) / sizeof(after[0])));
    rc.left -= A;

    // Each path is borrowed until the next path look-up: it is fetched right before its load.
    using PathGetter = const char16_t* (RestaurantRecord::*)(const char16_t**) const;
    const struct {
        PathGetter getPath;
        uint32_t id;
    } pictures[] = {{&RestaurantRecord::GetPicturePath, r.pictureId}, {&RestaurantRecord::GetLocatePicPath, r.locatePicId}};
    for (const auto& picture : pictures) {
        const char16_t* credit = nullptr;
        const char16_t* path = (r.*picture.getPath)(&credit);
        if (!HasText(path)) continue;
        grow(H);
        HBITMAP bitmap = LoadGuidePicture(path, TABLE_PICTURE, picture.id);
        if (!bitmap) {
            m_drawnPictures.push_back(SIZE{0, 0});
            continue;
        }
        BITMAP info{};
        ::GetObject(bitmap, sizeof(info), &info);
        const int bw = info.bmWidth, bh = info.bmHeight;
        CDC memory;
        if (memory.CreateCompatibleDC(dc)) {
            HGDIOBJ oldBitmap = memory.SelectObject((HGDIOBJ)bitmap);
            dc->BitBlt((rc.left + rc.right) / 2 - bw / 2, rc.top, bw, bh, &memory, 0, 0, SRCCOPY);
            memory.SelectObject(oldBitmap);
            memory.DeleteDC();
        }
        m_drawnPictures.push_back(SIZE{bw, bh});
        grow(bh);
        if (HasText(credit)) {
            CString from;
            from.LoadString(IDS_LABEL_FROM);
            from += credit;
            dc->SelectObject(&creditFont);
            dc->SetTextColor(kCreditColour);
            // Right-aligned a little inside the picture's right edge. In a window too narrow for
            // that edge to lie right of the text's left edge, the credit uses the whole line.
            int right = (rc.left + rc.right) / 2 + bw / 2 - A;
            if (right <= rc.left) right = std::max(rc.left, rc.right);
            CRect creditRect(rc.left, rc.top, right, rc.bottom);
            const int K = dc->DrawText(from, &creditRect, DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX);
            dc->SetTextColor(RGB(0, 0, 0));
            grow(K / 2);
        }
        ::DeleteObject(bitmap);
    }

    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    m_rcContent = RECT{client.left, client.top, client.right, contentHeight + H};
}

void RestPOIDetailListWnd_C::DescribeContent(std::string* out) {
    *out += "  restaurant " + std::to_string(m_pRestaurant ? m_pRestaurant->id : 0) + " \"" +
            TraceText(m_pRestaurant && m_pRestaurant->name ? m_pRestaurant->name : u"") + "\"\n";
    std::string lines = "  lines";
    for (UINT id : m_drawnLines) {
        CString label;
        label.LoadString(id);
        std::string text = TraceText(label);
        while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
        lines += " " + text;
    }
    *out += lines + "\n";
    for (const SIZE& size : m_drawnPictures)
        *out += size.cx ? "  picture " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + "\n"
                        : std::string("  picture undecodable\n");
}

// ---------------------------------------------------------------------------------------------

RestPOIDetailDlg_C::RestPOIDetailDlg_C(CWnd* parent, const RestaurantRecord* restaurant)
    : DetailDlg_C(IDD_RESTAURANT_DETAIL, parent) {
    m_pList = new (std::nothrow) RestPOIDetailListWnd_C(restaurant);
}

RestPOIDetailDlg_C::~RestPOIDetailDlg_C() { delete m_pList; }
