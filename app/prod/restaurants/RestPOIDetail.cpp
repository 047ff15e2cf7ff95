/*
 * Builds the restaurant detail page. RestPOIDetailDlg_C makes a RestPOIDetailListWnd_C for the
 * restaurant and hands it to the base dialog as m_pList, deleting it in its own destructor.
 * DrawContent lays out, in one top-to-bottom pass, the name, rating, labelled text lines, price
 * and two pictures with their credits. Its draw flag only gates painting, so a measuring pass
 * walks the same steps. Each pass records the labels and picture sizes it placed, and
 * DescribeContent turns them into the dump.
 */
#include "RestPOIDetail.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <type_traits>

#include "GuideRecords.h"
#include "PageSupport.h"
#include "Trace.h"
#include "resource.h"

IMPLEMENT_DYNAMIC(RestPOIDetailListWnd_C, DetailListWnd_C)
IMPLEMENT_DYNAMIC(RestPOIDetailDlg_C, DetailDlg_C)

namespace {

constexpr COLORREF kBackground = RGB(255, 255, 204);
constexpr COLORREF kNameColour = RGB(128, 0, 0);
constexpr COLORREF kCreditColour = RGB(128, 128, 128);
constexpr const char16_t* kFace = u"Times New Roman";

// Null and empty strings both count as no value, so lines with either are left out.
bool HasText(const char16_t* text) { return text && text[0]; }

}  // namespace

// ---------------------------------------------------------------------------------------------

RestPOIDetailListWnd_C::RestPOIDetailListWnd_C(const RestaurantRecord* restaurant)
    : m_hRatingIcon(LoadOwnSizeIcon(IDI_RATING)), m_hPriceIcon(LoadOwnSizeIcon(IDI_PRICE)), m_pRestaurant(restaurant) {}

RestPOIDetailListWnd_C::~RestPOIDetailListWnd_C() {
    if (m_hRatingIcon) ::DestroyIcon(m_hRatingIcon);
    if (m_hPriceIcon) ::DestroyIcon(m_hPriceIcon);
}

int RestPOIDetailListWnd_C::DrawRatingIcons(CDC* dc, int rating, int x, int y) {
    return DrawIconRow(dc, m_hRatingIcon, IconCount(rating), m_nRatingIconSize + 3, m_nRatingIconSize, x, y);
}

int RestPOIDetailListWnd_C::DrawPriceIcons(CDC* dc, int price, int x, int y) {
    // The coins overlap by four pixels.
    return DrawIconRow(dc, m_hPriceIcon, IconCount(price), m_nPriceIconSize - 4, m_nPriceIconSize, x, y);
}

void RestPOIDetailListWnd_C::DrawContent(CDC* dc, const TEXTMETRIC& tm, BOOL draw) {
    CRect client;
    GetClientRect(&client);
    if (draw) dc->FillSolidRect(&client, kBackground);
    // Without a restaurant the layout ends empty before any font is made.
    if (!m_pRestaurant) {
        EndEmptyLayout();
        return;
    }
    // These are cleared on every pass so the dump reflects only the last layout.
    m_drawnLines.clear();
    m_drawnPictures.clear();

    const int A = tm.tmAveCharWidth;
    const int H = tm.tmHeight;

    CFont nameFont, valueFont, labelFont, creditFont;
    MakePointFont(nameFont, dc, 130, 700, FALSE, kFace);
    MakePointFont(valueFont, dc, 90, 400, FALSE, kFace);
    MakePointFont(labelFont, dc, 90, 700, FALSE, kFace);
    MakePointFont(creditFont, dc, 70, 400, TRUE, kFace);
    CFont* oldFont = dc->SelectObject(&nameFont);
    const COLORREF oldColour = dc->GetTextColor();

    // The text rectangle stays the client height plus one line step tall as it moves down.
    ContentLayout at = BeginLayout(A, LineStep());
    CRect& rc = at.r;

    const RestaurantRecord& r = *m_pRestaurant;
    dc->SetTextColor(kNameColour);
    const int N = PlaceText(dc, r.name, rc, DT_WORDBREAK | DT_NOPREFIX, draw);
    dc->SetTextColor(RGB(0, 0, 0));
    // N, the name's height, also sets the gap below it: a quarter of N extra, so a height of 20
    // advances 25.
    at.Advance(N + N / 4);
    // Everything after the name is indented by one average character; the indent is taken back
    // after the last text line.
    rc.left += A;

    // A rating of 0 leaves out the rating row and its advance.
    if (r.rate != 0) {
        if (draw) DrawRatingIcons(dc, r.rate, rc.left, rc.top);
        at.Advance(N);
    }

    struct Line {
        UINT label;
        const char16_t* value;
    };
    // The price row is placed between the before and after groups.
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
    // Places a line's label and returns its width.
    auto placeLabel = [&](UINT labelId) {
        CString label;
        label.LoadString(labelId);
        dc->SelectObject(&labelFont);
        const int width = dc->GetTextExtent(label).cx;
        PlaceText(dc, label, rc, DT_WORDBREAK, draw);
        // The label is recorded even in a measuring pass, for DescribeContent.
        m_drawnLines.push_back(labelId);
        return width;
    };
    auto placeLines = [&](const Line* lines, int count) {
        for (int i = 0; i < count; ++i) {
            if (!HasText(lines[i].value)) continue;
            const int L = placeLabel(lines[i].label);
            dc->SelectObject(&valueFont);
            // The value starts half a character right of its label and wraps in the rest of the
            // line; only the value's height advances the layout.
            const CRect valueRect(rc.left + L + A / 2, rc.top, rc.right, rc.bottom);
            at.Advance(PlaceText(dc, lines[i].value, valueRect, DT_WORDBREAK | DT_NOPREFIX, draw));
        }
    };
    placeLines(before, (int)(sizeof(before) / sizeof(before[0])));
    if (r.price != 0) {
        const int L = placeLabel(IDS_LABEL_PRICE);
        if (draw) DrawPriceIcons(dc, r.price, rc.left + L, rc.top);
        // The price row advances by one coin's size, not by the label's height.
        at.Advance(m_nPriceIconSize);
    }
    placeLines(after, (int)(sizeof(after) / sizeof(after[0])));
    rc.left -= A;

    // Each path is borrowed until the next path look-up: it is fetched right before its load.
    using PathGetter = const char16_t* (RestaurantRecord::*)(const char16_t**) const;
    const struct {
        PathGetter getPath;
        uint32_t id;
    } pictures[] = {{&RestaurantRecord::GetPicturePath, r.pictureId}, {&RestaurantRecord::GetLocatePicPath, r.locatePicId}};
    static_assert(std::extent_v<decltype(pictures)> == std::extent_v<decltype(m_pictures)>,
                  "one kept picture for each");
    for (size_t i = 0; i < std::size(pictures); ++i) {
        KeptGuidePicture_C& picture = m_pictures[i];
        const PathGetter getPath = pictures[i].getPath;
        // The getter calls the path method through a member pointer captured by value, so both
        // pictures share one loop.
        picture.Keep(&r, pictures[i].id, [&r, getPath](const char16_t** credit) { return (r.*getPath)(credit); });
        // A picture without a file takes no space. One with a file but no bitmap still gets a
        // line's gap and is listed with its Size.
        if (!picture.HasFile()) continue;
        at.Advance(H);
        m_drawnPictures.push_back(picture.Size());
        if (!picture.Bitmap()) continue;
        const int bw = picture.Size().cx, bh = picture.Size().cy;
        // The picture is centred horizontally between the text edges, with its top at the current
        // line.
        if (draw) picture.DrawCentred(*dc, (rc.left + rc.right) / 2, rc.top);
        at.Advance(bh);
        if (!picture.Credit().IsEmpty()) {
            CString from;
            from.LoadString(IDS_LABEL_FROM);
            from += picture.Credit();
            dc->SelectObject(&creditFont);
            dc->SetTextColor(kCreditColour);
            // Right-aligned a little inside the picture's right edge. In a window too narrow for
            // that edge to lie right of the text's left edge, the credit uses the whole line.
            int right = (rc.left + rc.right) / 2 + bw / 2 - A;
            if (right <= rc.left) right = std::max(rc.left, rc.right);
            const CRect creditRect(rc.left, rc.top, right, rc.bottom);
            const int K = PlaceText(dc, from, creditRect, DT_WORDBREAK | DT_RIGHT | DT_NOPREFIX, draw);
            dc->SetTextColor(RGB(0, 0, 0));
            // Only half of the credit's height is added to the layout.
            at.Advance(K / 2);
        }
    }

    dc->SelectObject(oldFont);
    dc->SetTextColor(oldColour);
    EndLayout(at, H);
}

// Each recorded label is written as loaded, minus trailing spaces and colons, so "Tel: " becomes
// "Tel"; a picture of width 0 is written as undecodable.
void RestPOIDetailListWnd_C::DescribeContent(std::string& out) {
    out += "  restaurant " + std::to_string(m_pRestaurant ? m_pRestaurant->id : 0) + " \"" +
            TraceText(m_pRestaurant && m_pRestaurant->name ? m_pRestaurant->name : u"") + "\"\n";
    std::string lines = "  lines";
    for (UINT id : m_drawnLines) {
        CString label;
        label.LoadString(id);
        std::string text = TraceText(label);
        while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
        lines += " " + text;
    }
    out += lines + "\n";
    for (const SIZE& size : m_drawnPictures)
        out += size.cx ? "  picture " + std::to_string(size.cx) + "x" + std::to_string(size.cy) + "\n"
                        : std::string("  picture undecodable\n");
}

// ---------------------------------------------------------------------------------------------

RestPOIDetailDlg_C::RestPOIDetailDlg_C(CWnd* parent, const RestaurantRecord* restaurant)
    : DetailDlg_C(IDD_RESTAURANT_DETAIL, parent) {
    // With nothrow new, m_pList stays null on failure, and DetailDlg_C::OnInitDialog then ends the
    // page with IDCANCEL.
    m_pList = new (std::nothrow) RestPOIDetailListWnd_C(restaurant);
}

// The content window made in the constructor is deleted here, because the base destructor is
// default and does not delete it.
RestPOIDetailDlg_C::~RestPOIDetailDlg_C() { delete m_pList; }
