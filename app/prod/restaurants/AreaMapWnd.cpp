#include "AreaMapWnd.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "DbRecord.h"
#include "GuidePicture.h"
#include "POIPopupListWnd.h"
#include "PageSupport.h"
#include "bwSys.h"
#include "resource.h"

namespace {

// The border around the map picture, in picture pixels, and its colour.
constexpr int kBorder = 25;
constexpr COLORREF kBorderColour = 0xFDD6C6;
constexpr COLORREF kOutlineColour = 0x0000FF;
constexpr int kOutlineWidth = 3;
constexpr int kPanStep = 20;
constexpr DWORD kBannerMs = 300;

void AppendUtf8(std::string& out, const char16_t* text) {
    char* utf8 = bwUtf16ToUtf8(text);
    if (utf8) out += utf8;
    free(utf8);
}

// The larger corner of a rectangle with these coordinates, kept inside the int range.
RECT OrderedRect(POINT a, POINT b) {
    RECT r{a.x, a.y, b.x, b.y};
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r;
}

}  // namespace

CString AreaMapWnd_V::s_lastPath;
BYTE AreaMapWnd_V::s_bLastLoadFailed = FALSE;

IMPLEMENT_DYNAMIC(AreaMapWnd_V, CWnd)

BEGIN_MESSAGE_MAP(AreaMapWnd_V, CWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK_AS_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_COMMAND(ID_MAP_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_MAP_ZOOM_OUT, OnZoomOut)
    ON_COMMAND(ID_MAP_ZOOM_FIT, OnZoomFit)
    ON_COMMAND(ID_MAP_ZOOM_RECT, OnZoomRectMode)
    ON_COMMAND(ID_MAP_LABELS, OnToggleLabels)
    ON_MESSAGE(WM_STANDIN_DESCRIBE, OnDescribe)
END_MESSAGE_MAP()

AreaMapWnd_V::AreaMapWnd_V() = default;

AreaMapWnd_V::~AreaMapWnd_V() {
    DropCopies();
    m_bitmap.DeleteObject();
}

BOOL AreaMapWnd_V::PreCreateWindow(CREATESTRUCT& cs) { return PreparePageWindow(this, cs); }

void AreaMapWnd_V::ResetMap() {
    DropCopies();
    m_bitmap.DeleteObject();
    m_ptPan = POINT{0, 0};
    m_bLoaded = FALSE;
    m_bZoomBanner = FALSE;
    m_bZoomRectMode = FALSE;
    m_bPopupShown = FALSE;
    m_bPopupAtTop = FALSE;
    m_bMoved = FALSE;
    m_zoom = 1.0f;
}

void AreaMapWnd_V::OnBeforeZoomIn() {}

BOOL AreaMapWnd_V::OnEnterKey() { return FALSE; }

// ---------------------------------------------------------------------------------------------
// Loading

BOOL AreaMapWnd_V::LoadMap(const CString& path, const MapRect* mapRect, const MapRect* area, UINT mapId) {
    HidePopup();
    // Whatever happens, the window shows the new state, not the previous picture.
    if (m_hWnd) Invalidate(FALSE);
    CWaitCursor wait;
    const MapRect geo = mapRect ? *mapRect : MapRect();
    MapProjection_C projection = m_projection;

    if (!path.IsEmpty() && path == s_lastPath && m_bLoaded) {
        // The same picture for another rectangle: the projection follows the new rectangle.
        projection.SetGeoRect(&geo);
        // A rectangle that cannot place anything is no fault of the picture: the message names
        // no file.
        if (!projection.IsValid()) {
            ResetMap();
            return FailLoad(CString());
        }
        s_bLastLoadFailed = FALSE;
    } else {
        ResetMap();
        HBITMAP loaded = LoadGuidePicture(path, TABLE_MAP, mapId);
        s_lastPath = path;
        if (!loaded) return FailLoad(path);
        CBitmap picture;
        if (!picture.Attach(loaded)) {
            ::DeleteObject(loaded);
            return FALSE;
        }
        BITMAP info{};
        picture.GetBitmap(&info);
        const int w = info.bmWidth, h = info.bmHeight;
        const RECT pixels{kBorder, kBorder, w + kBorder, h + kBorder};
        projection.SetGeoRect(&geo);
        projection.SetPixelRect(&pixels);
        if (w <= 0 || h <= 0) return FailLoad(path);
        if (!projection.IsValid()) return FailLoad(CString());

        CDC source, bordered;
        if (!source.CreateCompatibleDC(nullptr) || !bordered.CreateCompatibleDC(nullptr) ||
            !m_bitmap.CreateCompatibleBitmap(&bordered, w + 2 * kBorder, h + 2 * kBorder))
            return FailLoad(path);
        CBitmap* oldSource = source.SelectObject(&picture);
        CBitmap* oldBordered = bordered.SelectObject(&m_bitmap);
        bordered.FillSolidRect(0, 0, w + 2 * kBorder, h + 2 * kBorder, kBorderColour);
        bordered.BitBlt(kBorder, kBorder, w, h, &source, 0, 0, SRCCOPY);
        source.SelectObject(oldSource);
        bordered.SelectObject(oldBordered);
        s_bLastLoadFailed = FALSE;
    }
    m_projection = projection;
    m_area = area ? *area : MapRect();
    m_bitmap.GetBitmap(&m_bmInfo);
    if (::IsRectEmpty(&m_client))
        m_view = RECT{0, 0, m_bmInfo.bmWidth, m_bmInfo.bmHeight};
    else
        CentreView();
    m_zoom = 1.0f;
    m_ptPan = POINT{0, 0};
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL AreaMapWnd_V::FailLoad(const CString& blamed) {
    m_bLoaded = FALSE;
    if (s_bLastLoadFailed) return FALSE;
    s_bLastLoadFailed = TRUE;
    CString format, text, caption;
    format.LoadString(IDS_OPEN_IMAGE_FAILED);
    text.Format(format, blamed);
    caption.LoadString(IDS_OPEN_IMAGE_CAPTION);
    ::MessageBox(nullptr, text, caption, MB_ICONEXCLAMATION);
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// Geometry

void AreaMapWnd_V::GetShownRect(RECT* shown) const {
    const long long cx = ((long long)m_view.left + m_view.right) / 2;
    const long long cy = ((long long)m_view.top + m_view.bottom) / 2;
    const long long w = MapClampToInt((float)((long long)m_view.right - m_view.left) * m_zoom);
    const long long h = MapClampToInt((float)((long long)m_view.bottom - m_view.top) * m_zoom);
    shown->left = MapClampToInt((double)(cx - w / 2));
    shown->top = MapClampToInt((double)(cy - h / 2));
    shown->right = MapClampToInt((double)(cx - w / 2 + w));
    shown->bottom = MapClampToInt((double)(cy - h / 2 + h));
}

namespace {

// The linear mapping of `from` onto `to`, in float, multiplying before dividing; an empty `from`
// maps everything onto the corner of `to`.
POINT* MapLinear(POINT* out, const POINT* in, const RECT* from, const RECT* to) {
    const float fw = (float)((long long)from->right - from->left), fh = (float)((long long)from->bottom - from->top);
    const float tw = (float)((long long)to->right - to->left), th = (float)((long long)to->bottom - to->top);
    out->x = fw != 0.0f ? MapClampToInt((float)((long long)in->x - from->left) * tw / fw + (float)to->left) : to->left;
    out->y = fh != 0.0f ? MapClampToInt((float)((long long)in->y - from->top) * th / fh + (float)to->top) : to->top;
    return out;
}

}  // namespace

POINT* AreaMapWnd_V::MapImageToClient(POINT* out, const POINT* in, const RECT* client, const RECT* shown) {
    return MapLinear(out, in, shown, client);
}

POINT* AreaMapWnd_V::MapClientToImage(POINT* out, const POINT* in, const RECT* client, const RECT* shown) {
    return MapLinear(out, in, client, shown);
}

float AreaMapWnd_V::GetFitZoom() const {
    const float bw = (float)m_bmInfo.bmWidth, bh = (float)m_bmInfo.bmHeight;
    const float cw = (float)(m_client.right - m_client.left), ch = (float)(m_client.bottom - m_client.top);
    if (bw <= 0.0f || bh <= 0.0f || cw <= 0.0f || ch <= 0.0f) return 1.0f;
    return bw / bh > cw / ch ? bw / cw : bh / ch;
}

CString AreaMapWnd_V::GetBannerText() const {
    CString format, text;
    format.LoadString(IDS_ZOOMING);
    text.Format(format, MapClampToInt(1.0 / (double)m_zoom * 100.0));
    text += u"%";
    return text;
}

void AreaMapWnd_V::SetZoom(float zoom) {
    const float top = std::fmax(GetFitZoom(), kLadderTop);
    if (!(zoom == zoom)) zoom = 1.0f;
    m_zoom = std::fmin(std::fmax(zoom, kMinZoom), top);
}

void AreaMapWnd_V::CentreView() {
    const int bw = m_bmInfo.bmWidth, bh = m_bmInfo.bmHeight;
    const int cw = m_client.right - m_client.left, ch = m_client.bottom - m_client.top;
    m_view = RECT{bw / 2 - cw / 2, bh / 2 - ch / 2, bw / 2 + cw / 2, bh / 2 + ch / 2};
}

// ---------------------------------------------------------------------------------------------
// Zooming

void AreaMapWnd_V::AfterZoom() {
    m_bZoomBanner = TRUE;
    Invalidate(TRUE);
    SetFocus();
}

void AreaMapWnd_V::CycleZoom() {
    m_bZoomWrap = TRUE;
    OnZoomIn();
}

void AreaMapWnd_V::OnZoomIn() {
    if (!m_bLoaded) return;
    OnBeforeZoomIn();
    const float fit = GetFitZoom();
    float zoom = m_zoom;
    if (zoom > fit) zoom = fit;
    else if (zoom > 4.0f) zoom = 4.0f;
    else if (zoom > 2.0f) zoom = 2.0f;
    else if (zoom > 1.0f) zoom = 1.0f;
    else if (zoom > 0.5f) zoom = 0.5f;
    else if (m_bZoomWrap) zoom = fit;
    SetZoom(zoom);
    POINT step{0, 0};
    AdjustPan(&step);
    AfterZoom();
}

void AreaMapWnd_V::OnZoomOut() {
    if (!m_bLoaded) return;
    const float fit = GetFitZoom();
    if (m_zoom < 0.5f) SetZoom(0.5f);
    else if (m_zoom < 1.0f) SetZoom(1.0f);
    else if (m_zoom < 2.0f) SetZoom(2.0f);
    else if (m_zoom < 4.0f) SetZoom(4.0f);
    else if (m_zoom < fit) {
        SetZoom(fit);
        CentreView();
    } else
        return;
    AfterZoom();
}

void AreaMapWnd_V::OnZoomFit() {
    if (!m_bLoaded) return;
    SetZoom(GetFitZoom());
    CentreView();
    AfterZoom();
}

void AreaMapWnd_V::OnZoomRectMode() {
    HidePopup();
    m_bZoomRectMode = !m_bZoomRectMode;
    SetFocus();
}

void AreaMapWnd_V::OnToggleLabels() {
    m_bShowLabels = !m_bShowLabels;
    Invalidate(TRUE);
    SetFocus();
}

void AreaMapWnd_V::ZoomToRect(const RECT* rect) {
    const long long cw = (long long)m_client.right - m_client.left;
    const long long ch = (long long)m_client.bottom - m_client.top;
    const long long rw = (long long)rect->right - rect->left;
    const long long rh = (long long)rect->bottom - rect->top;
    if (cw <= 0 || ch <= 0) return;
    if (rw <= 0 || rh <= 0) {
        // Nothing to zoom to: show the whole map.
        SetZoom(GetFitZoom());
        CentreView();
        AfterZoom();
        return;
    }
    const float ca = (float)cw / (float)ch;
    const float ra = (float)rw / (float)rh;
    long long w, h;
    float zoom;
    if (ra > ca) {
        w = rw;
        h = MapClampToInt((float)w / ca);
        zoom = (float)w / (float)cw;
    } else {
        h = rh;
        w = MapClampToInt((float)h * ca);
        zoom = (float)h / (float)ch;
    }
    const long long cx = ((long long)rect->left + rect->right) / 2;
    const long long cy = ((long long)rect->top + rect->bottom) / 2;
    // The view keeps the client's size around the rectangle's centre; only the zoom is bounded.
    const float k = 1.0f / zoom;
    const float halfW = (float)(w / 2) * k, halfH = (float)(h / 2) * k;
    m_view = RECT{MapClampToInt((float)cx - halfW), MapClampToInt((float)cy - halfH),
                  MapClampToInt(halfW + (float)cx), MapClampToInt(halfH + (float)cy)};
    SetZoom(zoom);
    AfterZoom();
}

void AreaMapWnd_V::ZoomToClientRect(const RECT* rect) {
    RECT shown;
    GetShownRect(&shown);
    POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
    POINT a, b;
    MapClientToImage(&a, &topLeft, &m_client, &shown);
    MapClientToImage(&b, &bottomRight, &m_client, &shown);
    const RECT picture{a.x, a.y, b.x, b.y};
    ZoomToRect(&picture);
}

void AreaMapWnd_V::ZoomToArea() {
    if (!m_bLoaded) return;
    const MapPoint c0(m_area.x0, m_area.y0), c1(m_area.x1, m_area.y1);
    POINT a, b;
    m_projection.GeoToPixel(&a, &c0);
    m_projection.GeoToPixel(&b, &c1);
    RECT r = OrderedRect(a, b);
    const int mx = (int)(((long long)r.right - r.left) / 10);
    const int my = (int)(((long long)r.bottom - r.top) / 10);
    r = RECT{MapClampToInt((double)r.left - mx), MapClampToInt((double)r.top - my),
             MapClampToInt((double)r.right + mx), MapClampToInt((double)r.bottom + my)};
    ZoomToRect(&r);
    POINT step{0, 0};
    AdjustPan(&step);
    Invalidate(TRUE);
}

// ---------------------------------------------------------------------------------------------
// Panning

void AreaMapWnd_V::ApplyPan() {
    POINT step{MapClampToInt((float)m_ptPan.x * m_zoom), MapClampToInt((float)m_ptPan.y * m_zoom)};
    ClampPan(&step);
    ::OffsetRect(&m_view, step.x, step.y);
}

void AreaMapWnd_V::ClampPan(POINT* step) {
    const RECT view = m_view;
    ::OffsetRect(&m_view, step->x, step->y);
    RECT shown;
    GetShownRect(&shown);
    m_view = view;
    const long long w = (long long)shown.right - shown.left, h = (long long)shown.bottom - shown.top;
    const long long bw = m_bmInfo.bmWidth, bh = m_bmInfo.bmHeight;
    if (step->x < 0 && shown.left < -(w / 2)) step->x = 0;
    if (step->x > 0 && shown.right > bw + w / 2) step->x = 0;
    if (step->y < 0 && shown.top < -(h / 2)) step->y = 0;
    if (step->y > 0 && shown.bottom > bh + h / 2) step->y = 0;
}

// ---------------------------------------------------------------------------------------------
// The pop-up strip

void AreaMapWnd_V::CreatePopup() {
    if (!m_pPopup) return;
    if (m_pPopup->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, CRect(0, 0, 0, 0), this,
                         AFX_IDW_PANE_FIRST))
        m_pPopup->m_pOwnerMap = this;
}

void AreaMapWnd_V::RecalcLayout() {
    GetClientRect(&m_client);
    const int cx = (m_view.left + m_view.right) / 2, cy = (m_view.top + m_view.bottom) / 2;
    const int cw = m_client.right - m_client.left, ch = m_client.bottom - m_client.top;
    m_view = RECT{cx - cw / 2, cy - ch / 2, cx + cw / 2, cy + ch / 2};
    if (m_pPopup && m_pPopup->m_hWnd && m_bPopupShown) {
        m_rcPopup = RECT{m_client.left + 1, m_client.top + 2, m_client.right - 1, m_client.bottom - 1};
        if (m_bPopupAtTop)
            m_rcPopup.bottom = m_client.top + 2 + m_nPopupHeight;
        else
            m_rcPopup.top = m_client.bottom - 1 - m_nPopupHeight;
        m_pPopup->MoveWindow(&m_rcPopup, TRUE);
    }
}

void AreaMapWnd_V::ShowPopup() {
    if (!m_pPopup || !m_pPopup->m_hWnd) return;
    m_pPopup->ShowWindow(SW_SHOWNORMAL);
    RecalcLayout();
    m_pPopup->Invalidate(TRUE);
    Invalidate(FALSE);
}

void AreaMapWnd_V::HidePopup() {
    if (!m_pPopup || !m_bPopupShown) return;
    m_bPopupShown = FALSE;
    if (m_pPopup->m_hWnd) m_pPopup->ShowWindow(SW_HIDE);
    RecalcLayout();
    Invalidate(FALSE);
}

// ---------------------------------------------------------------------------------------------
// Messages

int AreaMapWnd_V::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CreatePopup();
    return 0;
}

void AreaMapWnd_V::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (m_pPopup && m_pPopup->m_hWnd) m_pPopup->ShowWindow(m_bPopupShown ? SW_SHOWNORMAL : SW_HIDE);
}

void AreaMapWnd_V::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void AreaMapWnd_V::OnPaint() {
    CPaintDC dc(this);
    if (m_bZoomBanner) {
        const CString text = GetBannerText();
        RECT client = m_client;
        dc.DrawText(text, &client, DT_CENTER | DT_VCENTER);
        ::Sleep(kBannerMs);
        m_bZoomBanner = FALSE;
    }
    const int cw = m_client.right - m_client.left, ch = m_client.bottom - m_client.top;
    if (cw <= 0 || ch <= 0) return;

    BITMAP kept{};
    if (m_back.GetSafeHandle() && (!m_back.GetBitmap(&kept) || kept.bmWidth != cw || kept.bmHeight != ch))
        m_back.DeleteObject();
    if (!m_back.GetSafeHandle() && !m_back.CreateCompatibleBitmap(&dc, cw, ch)) return;
    CDC back;
    if (!back.CreateCompatibleDC(&dc)) return;
    CBitmap* oldBack = back.SelectObject(&m_back);
    if (m_bLoaded && m_bitmap.GetSafeHandle()) {
        RECT shown;
        GetShownRect(&shown);
        CDC picture;
        if (picture.CreateCompatibleDC(&dc)) {
            CBitmap* oldPicture = picture.SelectObject(&m_bitmap);
            DrawPicture(&back, &picture, shown);
            picture.SelectObject(oldPicture);
        }
        DrawAreaOutline(&back, &shown);
        DrawOverlay(&back, &shown);
    } else {
        // No picture: the border's colour where the map would be.
        back.FillSolidRect(0, 0, cw, ch, kBorderColour);
    }
    dc.BitBlt(0, 0, cw, ch, &back, 0, 0, SRCCOPY);
    back.SelectObject(oldBack);
}

namespace {

long long FloorDiv(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// One axis of the stretch of the shown part onto the client, in lowest terms: every `p` picture
// pixels make `q` client pixels, with the same blocks in every period. A shrinking axis gives
// client pixel i the picture pixels from Start(i) up to Start(i + 1), to be averaged; an enlarging
// one (or one kept at its size) the single pixel under its centre. Both are the stretch's own
// rule, so a stretch of whole periods from a block edge gives every pixel the block it would
// have in any other stretch at this scale from the same edge.
struct Axis {
    long long p = 1, q = 1;

    static Axis Of(long long picture, long long client) {
        const long long g = std::gcd(picture, client);
        return Axis{picture / g, client / g};
    }
    long long Start(long long i) const { return p > q ? FloorDiv(i * p, q) : FloorDiv((2 * i + 1) * p, 2 * q); }
    long long End(long long i) const { return p > q ? Start(i + 1) : Start(i) + 1; }

    // The block index from which client pixel 0 takes its block when the shown part begins at
    // picture pixel `edge` and block 0 at `phase`: the one whose blocks lie nearest to those of a
    // stretch from `edge`. `*apart` gets the farthest any block then lies from its own, in picture
    // pixels (the difference of the two repeats with the period, so one period tells it).
    long long Place(long long phase, long long edge, long long* apart) const {
        const long long guess = FloorDiv((edge - phase) * q, p);
        long long best = guess, bestApart = LLONG_MAX;
        for (long long k = guess - 1; k <= guess + 2; ++k) {
            long long worst = 0;
            for (long long i = 0; i < q && worst < bestApart; ++i)
                worst = std::max(worst, std::llabs(phase + Start(k + i) - edge - Start(i)));
            if (worst < bestApart) {
                best = k;
                bestApart = worst;
            }
        }
        *apart = bestApart;
        return best;
    }

    // The blocks from `phase` that reach into a picture of `size` pixels: [first, last).
    void Covering(long long phase, long long size, long long* first, long long* last) const {
        long long k = FloorDiv(-phase * q, p) - 1;
        while (phase + End(k) <= 0) ++k;
        while (phase + End(k - 1) > 0) --k;
        *first = k;
        k = FloorDiv((size - phase) * q, p) - 1;
        while (phase + Start(k) < size) ++k;
        while (phase + Start(k - 1) >= size) --k;
        *last = k;
    }
};

// Sizes and places beyond which the map is drawn by a plain stretch: far larger than any map or
// screen, and small enough for the block arithmetic to stay exact.
constexpr long long kCopyLimit = 1LL << 24;
// All the copies together hold at most this many client areas of pixels.
constexpr long long kCopyClients = 16;

bool InRect(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void AreaMapWnd_V::DrawPicture(CDC* back, CDC* picture, const RECT& shown) {
    const int cw = m_client.right - m_client.left, ch = m_client.bottom - m_client.top;
    const long long sw = (long long)shown.right - shown.left, sh = (long long)shown.bottom - shown.top;
    // Where the shown part reaches beyond the bordered picture (after a pan, at the fit zoom) the
    // window shows the border's colour, as if the border went on.
    const bool beyond =
        shown.left < 0 || shown.top < 0 || shown.right > m_bmInfo.bmWidth || shown.bottom > m_bmInfo.bmHeight;
    // At the picture's own size stretching is a plain copy.
    if (sw == cw && sh == ch) {
        DropCopies();
        if (beyond) back->FillSolidRect(m_client.left, m_client.top, cw, ch, kBorderColour);
        back->BitBlt(m_client.left, m_client.top, cw, ch, picture, shown.left, shown.top, SRCCOPY);
        return;
    }
    if (DrawFromCopy(back, picture, shown)) return;
    DropCopies();
    if (beyond) back->FillSolidRect(m_client.left, m_client.top, cw, ch, kBorderColour);
    back->StretchBlt(m_client.left, m_client.top, cw, ch, picture, shown.left, shown.top, (int)sw, (int)sh, SRCCOPY);
}

BOOL AreaMapWnd_V::DrawFromCopy(CDC* back, CDC* picture, const RECT& shown) {
    const long long cw = (long long)m_client.right - m_client.left, ch = (long long)m_client.bottom - m_client.top;
    const long long sw = (long long)shown.right - shown.left, sh = (long long)shown.bottom - shown.top;
    const long long bw = m_bmInfo.bmWidth, bh = m_bmInfo.bmHeight;
    if (sw <= 0 || sh <= 0 || sw > kCopyLimit || sh > kCopyLimit || bw > kCopyLimit || bh > kCopyLimit ||
        std::llabs(shown.left) > kCopyLimit || std::llabs(shown.top) > kCopyLimit)
        return FALSE;
    // Copies of another scale are of no use any more.
    if (m_copyShown.cx != sw || m_copyShown.cy != sh || m_copyClient.cx != cw || m_copyClient.cy != ch) {
        DropCopies();
        m_copyShown = SIZE{(LONG)sw, (LONG)sh};
        m_copyClient = SIZE{(LONG)cw, (LONG)ch};
    }
    const Axis ax = Axis::Of(sw, cw), ay = Axis::Of(sh, ch);

    // The first copy whose blocks lie within a picture pixel of the frame's, else a new one with
    // a block edge on the shown part's.
    auto copy = m_copies.end();
    RECT frame{0, 0, 0, 0};
    for (auto c = m_copies.begin(); c != m_copies.end(); ++c) {
        long long apartX, apartY;
        const long long kx = ax.Place(c->phase.x, shown.left, &apartX);
        const long long ky = ay.Place(c->phase.y, shown.top, &apartY);
        if (apartX <= 1 && apartY <= 1) {
            copy = c;
            frame = RECT{(LONG)kx, (LONG)ky, (LONG)(kx + cw), (LONG)(ky + ch)};
            break;
        }
    }
    const bool found = copy != m_copies.end();
    const POINT phase = found ? copy->phase : POINT{shown.left, shown.top};
    if (!found) frame = RECT{0, 0, (LONG)cw, (LONG)ch};

    // The blocks that show some of the picture.
    long long x0, x1, y0, y1;
    ax.Covering(phase.x, bw, &x0, &x1);
    ay.Covering(phase.y, bh, &y0, &y1);
    const RECT picturePart{(LONG)x0, (LONG)y0, (LONG)x1, (LONG)y1};
    RECT needed;
    if (!::IntersectRect(&needed, &frame, &picturePart)) {
        // Nothing of the picture shows: the border's colour, and the copies kept for the way back.
        back->FillSolidRect(m_client.left, m_client.top, (int)cw, (int)ch, kBorderColour);
        return TRUE;
    }
    // The band: the frame's blocks and half the client's beyond them on each side, no further than
    // a quarter of the client beyond the picture; a band that a pan leaves grows to take the new
    // frame's, up to three clients each way, keeping the blocks nearest to the frame.
    const auto reach = [](long long f0, long long f1, long long p0, long long p1, long long c, long long old0,
                          long long old1, LONG* b0, LONG* b1) {
        long long lo = std::max(f0 - c / 2, p0 - c / 4), hi = std::min(f1 + c / 2, p1 + c / 4);
        if (old1 > old0) {
            lo = std::max(std::min(lo, old0), hi - 3 * c);
            hi = std::min(std::max(hi, old1), lo + 3 * c);
        }
        *b0 = (LONG)lo;
        *b1 = (LONG)hi;
    };
    const RECT oldBand = found ? copy->blocks : RECT{0, 0, 0, 0};
    const bool grow = found && !InRect(needed, oldBand);
    RECT band;
    reach(frame.left, frame.right, x0, x1, cw, grow ? oldBand.left : 0, grow ? oldBand.right : 0, &band.left,
          &band.right);
    reach(frame.top, frame.bottom, y0, y1, ch, grow ? oldBand.top : 0, grow ? oldBand.bottom : 0, &band.top,
          &band.bottom);

    if (grow) {
        // The pan left the band: a new one, keeping the blocks it shares with the old one.
        ScaledCopy& moved = m_copies.emplace_front();
        moved.phase = phase;
        if (!FillCopy(moved, &*copy, band, picture)) {
            m_copies.pop_front();
            return FALSE;
        }
        m_copies.erase(copy);
    } else if (found) {
        m_copies.splice(m_copies.begin(), m_copies, copy);
    } else {
        ScaledCopy& made = m_copies.emplace_front();
        made.phase = phase;
        if (!FillCopy(made, nullptr, band, picture)) {
            m_copies.pop_front();
            return FALSE;
        }
    }
    // The oldest copies give way to keep them few and within their memory.
    long long held = 0;
    size_t n = 0;
    for (auto c = m_copies.begin(); c != m_copies.end(); ++c, ++n) {
        const long long size = ((long long)c->blocks.right - c->blocks.left) * (c->blocks.bottom - c->blocks.top);
        if (n > 0 && (n >= kMaxCopies || held + size > kCopyClients * cw * ch)) {
            m_copies.erase(c, m_copies.end());
            break;
        }
        held += size;
    }
    ScaledCopy& used = m_copies.front();

    // Blocks of the frame beyond the band lie beyond the picture: the border's colour under them.
    if (!InRect(frame, used.blocks))
        back->FillSolidRect(m_client.left, m_client.top, (int)cw, (int)ch, kBorderColour);
    CDC dc;
    if (!dc.CreateCompatibleDC(nullptr)) return FALSE;
    CBitmap* old = dc.SelectObject(&used.bitmap);
    back->BitBlt(m_client.left, m_client.top, (int)cw, (int)ch, &dc, frame.left - used.blocks.left,
                 frame.top - used.blocks.top, SRCCOPY);
    dc.SelectObject(old);
    return TRUE;
}

BOOL AreaMapWnd_V::FillCopy(ScaledCopy& copy, ScaledCopy* old, const RECT& wanted, CDC* picture) {
    const int w = wanted.right - wanted.left, h = wanted.bottom - wanted.top;
    CDC dc, strip;
    if (w <= 0 || h <= 0 || !dc.CreateCompatibleDC(nullptr) || !strip.CreateCompatibleDC(nullptr) ||
        !copy.bitmap.CreateCompatibleBitmap(&dc, w, h))
        return FALSE;
    copy.blocks = wanted;
    CBitmap* oldBitmap = dc.SelectObject(&copy.bitmap);
    // The blocks the old band holds are copied; the rest, in up to four strips around them, are
    // stretched from the picture.
    RECT kept{0, 0, 0, 0};
    if (old && ::IntersectRect(&kept, &wanted, &old->blocks)) {
        CBitmap* oldStrip = strip.SelectObject(&old->bitmap);
        dc.BitBlt(kept.left - wanted.left, kept.top - wanted.top, kept.right - kept.left, kept.bottom - kept.top,
                  &strip, kept.left - old->blocks.left, kept.top - old->blocks.top, SRCCOPY);
        strip.SelectObject(oldStrip);
    } else {
        kept = RECT{wanted.left, wanted.top, wanted.left, wanted.top};
    }
    const RECT strips[4] = {
        {wanted.left, wanted.top, wanted.right, kept.top},
        {wanted.left, kept.bottom, wanted.right, wanted.bottom},
        {wanted.left, kept.top, kept.left, kept.bottom},
        {kept.right, kept.top, wanted.right, kept.bottom},
    };
    const Axis ax = Axis::Of(m_copyShown.cx, m_copyClient.cx), ay = Axis::Of(m_copyShown.cy, m_copyClient.cy);
    BOOL made = TRUE;
    for (const RECT& s : strips) {
        const int sw = s.right - s.left, sh = s.bottom - s.top;
        if (sw <= 0 || sh <= 0) continue;
        // A stretch of whole periods from a block edge, of which the strip keeps its own part.
        const long long px0 = FloorDiv(s.left, ax.q), px1 = CeilDiv(s.right, ax.q);
        const long long py0 = FloorDiv(s.top, ay.q), py1 = CeilDiv(s.bottom, ay.q);
        CBitmap part;
        if (!part.CreateCompatibleBitmap(&dc, sw, sh)) {
            made = FALSE;
            break;
        }
        CBitmap* oldPart = strip.SelectObject(&part);
        // Blocks wholly beyond the picture get nothing from the stretch: the border's colour.
        strip.FillSolidRect(0, 0, sw, sh, kBorderColour);
        const BOOL stretched = strip.StretchBlt(
            (int)(px0 * ax.q - s.left), (int)(py0 * ay.q - s.top), (int)((px1 - px0) * ax.q),
            (int)((py1 - py0) * ay.q), picture, (int)(copy.phase.x + px0 * ax.p), (int)(copy.phase.y + py0 * ay.p),
            (int)((px1 - px0) * ax.p), (int)((py1 - py0) * ay.p), SRCCOPY);
        if (stretched) dc.BitBlt(s.left - wanted.left, s.top - wanted.top, sw, sh, &strip, 0, 0, SRCCOPY);
        strip.SelectObject(oldPart);
        if (!stretched) {
            made = FALSE;
            break;
        }
        m_nCopyPixelsMade += (long long)sw * sh;
    }
    dc.SelectObject(oldBitmap);
    if (!made) copy.bitmap.DeleteObject();
    return made;
}

void AreaMapWnd_V::DropCopies() {
    m_copies.clear();
    m_copyShown = SIZE{0, 0};
    m_copyClient = SIZE{0, 0};
}

void AreaMapWnd_V::DrawAreaOutline(CDC* dc, const RECT* shown) {
    // A district without a rectangle of its own has nothing to outline.
    if (m_area.x0 == 0.0 && m_area.y0 == 0.0 && m_area.x1 == 0.0 && m_area.y1 == 0.0) return;
    const MapPoint c0(m_area.x0, m_area.y0), c1(m_area.x1, m_area.y1);
    POINT a, b;
    m_projection.GeoToPixel(&a, &c0);
    m_projection.GeoToPixel(&b, &c1);
    const RECT r = OrderedRect(a, b);
    const POINT pictureTopLeft{r.left, r.top}, pictureBottomRight{r.right, r.bottom};
    POINT tl, br;
    MapImageToClient(&tl, &pictureTopLeft, &m_client, shown);
    MapImageToClient(&br, &pictureBottomRight, &m_client, shown);
    const POINT outline[5] = {{tl.x, tl.y}, {tl.x, br.y}, {br.x, br.y}, {br.x, tl.y}, {tl.x, tl.y}};
    CPen pen(PS_SOLID, kOutlineWidth, kOutlineColour);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->Polyline(outline, 5);
    dc->SelectObject(oldPen);
}

void AreaMapWnd_V::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
    case VK_RETURN:
        if (OnEnterKey()) return;
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (!m_bLoaded) break;
        m_ptPan = ch == VK_LEFT    ? POINT{-kPanStep, 0}
                  : ch == VK_UP    ? POINT{0, -kPanStep}
                  : ch == VK_RIGHT ? POINT{kPanStep, 0}
                                   : POINT{0, kPanStep};
        AdjustPan(&m_ptPan);
        if (m_ptPan.x != 0 || m_ptPan.y != 0) ApplyPan();
        Invalidate(FALSE);
        break;
    default: break;
    }
    CWnd::OnKeyDown(ch, repeat, flags);
}

void AreaMapWnd_V::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    if (!m_bLoaded) return;
    m_ptLast = point;
    if (m_bZoomRectMode)
        m_ptBandAnchor = point;
    else
        m_ptPan = POINT{0, 0};
    SetCapture();
    m_bMoved = FALSE;
}

void AreaMapWnd_V::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    if (!m_hWnd || ::GetCapture() != m_hWnd) return;
    if (m_bZoomRectMode) {
        CClientDC dc(this);
        const RECT last = OrderedRect(m_ptBandAnchor, m_ptLast);
        const RECT band = OrderedRect(m_ptBandAnchor, point);
        dc.DrawDragRect(&band, CSize(1, 1), &last, CSize(1, 1));
        m_ptLast = point;
    } else {
        HidePopup();
        m_ptPan = POINT{m_ptLast.x - point.x, m_ptLast.y - point.y};
        ApplyPan();
        Invalidate(FALSE);
        m_ptLast = point;
    }
    m_bMoved = TRUE;
}

void AreaMapWnd_V::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    if (!m_hWnd || ::GetCapture() != m_hWnd) return;
    ::ReleaseCapture();
    if (m_bZoomRectMode) {
        const RECT band = OrderedRect(m_ptBandAnchor, point);
        // A tap, or a band without width or height, only leaves the mode.
        if (band.right > band.left && band.bottom > band.top)
            ZoomToClientRect(&band);
        else
            Invalidate(FALSE);
        m_bZoomRectMode = FALSE;
    } else if (m_bMoved) {
        m_ptPan = POINT{m_ptLast.x - point.x, m_ptLast.y - point.y};
        ApplyPan();
        Invalidate(FALSE);
        m_ptLast = point;
    } else if (HitTest(&point)) {
        m_bPopupAtTop = point.y > m_client.bottom - m_nPopupHeight - 20;
        m_bPopupShown = TRUE;
        ShowPopup();
        // The new selection shows even without a strip.
        Invalidate(FALSE);
    } else {
        HidePopup();
    }
}

// ---------------------------------------------------------------------------------------------
// The dump

void AreaMapWnd_V::Describe(std::string& out) {
    char line[256];
    out += "  map: path=";
    AppendUtf8(out, s_lastPath);
    std::snprintf(line, sizeof line, " loaded=%d\n  zoom=%g view=%ld,%ld,%ld,%ld labels=%s rectmode=%s\n",
                  m_bLoaded ? 1 : 0, (double)m_zoom, (long)m_view.left, (long)m_view.top, (long)m_view.right,
                  (long)m_view.bottom, m_bShowLabels ? "on" : "off", m_bZoomRectMode ? "on" : "off");
    out += line;
    if (!m_bPopupShown) {
        out += "  strip: hidden\n";
        return;
    }
    std::snprintf(line, sizeof line, "  strip: %s rect=%ld,%ld,%ld,%ld", m_bPopupAtTop ? "top" : "bottom",
                  (long)m_rcPopup.left, (long)m_rcPopup.top, (long)m_rcPopup.right, (long)m_rcPopup.bottom);
    out += line;
    if (m_pPopup && m_pPopup->m_hWnd) m_pPopup->Describe(out);
    out += "\n";
}

LRESULT AreaMapWnd_V::OnDescribe(WPARAM, LPARAM lParam) {
    if (lParam) Describe(*reinterpret_cast<std::string*>(lParam));
    return 0;
}
