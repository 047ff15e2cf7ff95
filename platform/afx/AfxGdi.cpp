/*
 * Wraps GDI handles in framework objects and supplies the drawing helpers built on them. Objects
 * made through Attach are recorded in a permanent map from handle to object, so FromHandle on such
 * a handle returns the program's own object. Other handles get temporary wrappers that are kept in
 * per-type maps until AfxDeleteTempGdiObjects runs. Device contexts get temporary wrappers only
 * and are never recorded as permanent. The CDC methods pass their arguments to the matching GDI
 * calls, and SelectObject turns the handle that was selected before back into a framework object.
 */
#include "AfxGdi.h"

#include "AfxInternal.h"

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace {

// Objects whose handles a framework object holds, for FromHandle.
std::unordered_map<HGDIOBJ, CGdiObject*>& PermanentObjects() {
    // Function-local statics are built on first call, so the maps exist however early a wrapper is
    // used.
    static std::unordered_map<HGDIOBJ, CGdiObject*> map;
    return map;
}

// The map owns its wrappers. Each wrapper's handle is nulled before the wrapper is destroyed, so
// the GDI object itself survives.
std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>>& TempObjects() {
    static std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> map;
    return map;
}

std::unordered_map<HDC, std::unique_ptr<CDC>>& TempDCs() {
    static std::unordered_map<HDC, std::unique_ptr<CDC>> map;
    return map;
}

template <typename T>
T* GdiFromHandle(HGDIOBJ h) {
    // A null handle never gets a wrapper, so a failed ::SelectObject comes back as null.
    if (!h) return nullptr;
    auto p = PermanentObjects().find(h);
    if (p != PermanentObjects().end()) return static_cast<T*>(p->second);
    auto& temps = TempObjects();
    auto t = temps.find(h);
    // A temporary wrapper is reused only when it is already of type T. A wrapper made earlier as
    // another class for the same handle is replaced below.
    if (t != temps.end() && t->second->IsKindOf(&T::StaticRuntimeClass())) return static_cast<T*>(t->second.get());
    auto obj = std::make_unique<T>();
    // A temporary wrapper does not own the handle: it is not in the permanent map.
    obj->m_hObject = h;
    T* raw = obj.get();
    if (t != temps.end()) {
        // The replaced wrapper's handle is nulled first, so its destructor does not delete a
        // handle that the new wrapper still refers to.
        t->second->m_hObject = nullptr;
        t->second = std::move(obj);
    } else {
        temps.emplace(h, std::move(obj));
    }
    return raw;
}

// Computes a*b/c in 64 bits, rounding half away from zero. For example, 96*100/720 = 13.33 gives
// (9600+360)/720 = 13, and 96*-100/720 gives (-9600-360)/720 = -13. A zero divisor yields -1.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return -1;
    long long p = (long long)a * b;
    // When the product and the divisor have the same sign the quotient is positive, so half of |c|
    // is added; otherwise it is subtracted. Integer division truncates toward zero, so either way
    // the result is rounded to the nearest whole number.
    long long q = (p >= 0) == (c > 0) ? (p + (c > 0 ? c : -c) / 2) / c : (p - (c > 0 ? c : -c) / 2) / c;
    return (int)q;
}

}  // namespace

// Handles are cleared before the maps are emptied. Otherwise the destructors (DeleteObject, ~CDC)
// would delete GDI objects and DCs that the wrappers never owned.
void AfxDeleteTempGdiObjects() {
    for (auto& t : TempObjects()) t.second->m_hObject = nullptr;
    TempObjects().clear();
    for (auto& t : TempDCs()) t.second->m_hDC = nullptr;
    TempDCs().clear();
}

// ---------------------------------------------------------------------------------------------

void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}

// ---------------------------------------------------------------------------------------------
// Drawing objects

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    // A handle for which GetObjectType returns 0 is not a live GDI object and is refused, as is
    // any handle while this object already holds one.
    if (!handle || m_hObject || GetObjectType(handle) == 0) return FALSE;
    // At most one framework object owns a handle. A second Attach of the same handle fails, so no
    // handle is deleted twice.
    if (PermanentObjects().count(handle)) return FALSE;
    m_hObject = handle;
    PermanentObjects()[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        auto it = PermanentObjects().find(h);
        // Only the owner's own entry is erased. A temporary wrapper holding the same handle is
        // never in this map.
        if (it != PermanentObjects().end() && it->second == this) PermanentObjects().erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detach unregisters the handle before it is deleted, so the map never keeps an entry for a
    // deleted handle that a new object could later reuse.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }

BOOL CGdiObject::CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

CPen::CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
BOOL CPen::CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
CPen* CPen::FromHandle(HPEN pen) { return GdiFromHandle<CPen>(pen); }

CBrush::CBrush(COLORREF color) { CreateSolidBrush(color); }
BOOL CBrush::CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
CBrush* CBrush::FromHandle(HBRUSH brush) { return GdiFromHandle<CBrush>(brush); }

BOOL CFont::CreateFontIndirect(const LOGFONT* lf) { return lf && Attach(::CreateFontIndirect(lf)); }

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc) {
    if (!lf) return FALSE;
    LOGFONT copy = *lf;
    int dpi = dc && dc->m_hDC ? dc->GetDeviceCaps(LOGPIXELSY) : GdiGetScreenDpi();
    // lfHeight is in tenths of a point: dpi * tenths / 720 gives pixels. At 96 dpi, 100 (10 pt)
    // becomes 13. The result is negated because a negative lfHeight asks GDI for a character
    // height rather than a cell height.
    copy.lfHeight = -std::abs(MulDivRound(dpi, lf->lfHeight, 720));
    return CreateFontIndirect(&copy);
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCWSTR faceName, CDC* dc) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSizeTenths;
    // The LOGFONT starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
    // name stays terminated. A null faceName leaves it empty.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = faceName[i];
    return CreatePointFontIndirect(&lf, dc);
}

int CFont::GetLogFont(LOGFONT* lf) const { return ::GetObject(m_hObject, (int)sizeof(LOGFONT), lf); }
CFont* CFont::FromHandle(HFONT font) { return GdiFromHandle<CFont>(font); }

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}
int CBitmap::GetBitmap(BITMAP* bm) const { return ::GetObject(m_hObject, (int)sizeof(BITMAP), bm); }
CSize CBitmap::GetBitmapDimension() const {
    BITMAP bm{};
    // If GetObject fails, the returned size is 0 by 0.
    if (!GetBitmap(&bm)) return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}
CBitmap* CBitmap::FromHandle(HBITMAP bitmap) { return GdiFromHandle<CBitmap>(bitmap); }

// ---------------------------------------------------------------------------------------------
// Device contexts

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
    // This destructor deletes any DC still held, including one that was only attached. A DC the
    // caller must keep has to be detached first.
    if (m_hDC) ::DeleteDC(m_hDC);
}

BOOL CDC::Attach(HDC dc) {
    if (!dc || m_hDC) return FALSE;
    m_hDC = dc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = nullptr;
    return h;
}

CDC* CDC::FromHandle(HDC dc) {
    if (!dc) return nullptr;
    auto& temps = TempDCs();
    auto it = temps.find(dc);
    // The DC map is keyed by handle alone, so repeated calls with the same HDC return the same
    // wrapper until the temporary objects are deleted.
    if (it != temps.end()) return it->second.get();
    auto obj = std::make_unique<CDC>();
    obj->m_hDC = dc;
    CDC* raw = obj.get();
    temps.emplace(dc, std::move(obj));
    return raw;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen->m_hObject)) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush->m_hObject)) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle((HFONT)::SelectObject(m_hDC, font->m_hObject)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = ::GetStockObject(index);
    if (!stock) return nullptr;
    HGDIOBJ old = ::SelectObject(m_hDC, stock);
    // The stock handle's type does not tell which kind of object was swapped out, so the type of
    // the old handle picks the wrapper class. Other kinds, and a failed select, give null.
    switch (GetObjectType(old)) {
    case OBJ_PEN: return CPen::FromHandle((HPEN)old);
    case OBJ_BRUSH: return CBrush::FromHandle((HBRUSH)old);
    case OBJ_FONT: return CFont::FromHandle((HFONT)old);
    case OBJ_BITMAP: return CBitmap::FromHandle((HBITMAP)old);
    default: return nullptr;
    }
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const {
    // Starts at 0 by 0, so a failed measurement reports an empty size.
    SIZE s{0, 0};
    ::GetTextExtentPoint32(m_hDC, text, count, &s);
    return CSize(s);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }

int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, count, rect, format);
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawText(m_hDC, text, text.GetLength(), rect, format);
}

BOOL CDC::TextOut(int x, int y, LPCWSTR text, int count) { return ::TextOut(m_hDC, x, y, text, count); }
BOOL CDC::TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCWSTR text, UINT count, const INT* dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rect, text, count, dx);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    if (rect && brush) ::FillRect(m_hDC, rect, (HBRUSH)brush->m_hObject);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    if (!rect) return;
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, u"", 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    if (rect && brush) ::FrameRect(m_hDC, rect, (HBRUSH)brush->m_hObject);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    // The rectangle is converted to origin and extent. An inverted rectangle gives negative
    // extents.
    if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // With a 10 by 10 box at 0,0, the top row spans x 0 to 8 and the left column spans y 0 to 8.
    // The right column (x 9) and the bottom row (y 9) take the full length in bottomRight, so that
    // colour covers the top-right and bottom-left corners.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

static void InvertFrame(HDC dc, const RECT& r, SIZE size) {
    int w = r.right - r.left, h = r.bottom - r.top;
    // The thickness is clamped to the rectangle so the bands never extend past it.
    int sx = std::min<int>(size.cx, w), sy = std::min<int>(size.cy, h);
    if (w <= 0 || h <= 0) return;
    RECT parts[4] = {
        {r.left, r.top, r.right, r.top + sy},
        {r.left, r.bottom - sy, r.right, r.bottom},
        {r.left, r.top + sy, r.left + sx, r.bottom - sy},
        {r.right - sx, r.top + sy, r.right, r.bottom - sy},
    };
    // Thin rectangles would invert their shared rows twice.
    int count = (h <= 2 * sy) ? 1 : 4;
    // When the top and bottom bands meet or overlap (for example h = 5 and sy = 3 share row 2),
    // the whole rectangle is inverted once instead.
    if (count == 1) parts[0] = r;
    for (int i = 0; i < count; ++i)
        if (parts[i].right > parts[i].left && parts[i].bottom > parts[i].top) ::InvertRect(dc, &parts[i]);
}

void CDC::DrawDragRect(LPCRECT rect, SIZE size, LPCRECT lastRect, SIZE lastSize) {
    // Inversion undoes itself, so redrawing the previous frame with the same rectangle and
    // thickness erases it. It must come first, before the new frame is drawn.
    if (lastRect) InvertFrame(m_hDC, *lastRect, lastSize);
    if (rect) InvertFrame(m_hDC, *rect, size);
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    // If MoveToEx fails, the returned previous position is 0,0.
    return CPoint(old);
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    // A null source passes a null HDC, which only raster operations that do not read a source can
    // use.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}
