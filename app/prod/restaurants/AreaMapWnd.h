// The area map: one map picture of a district, bordered, zoomable and pannable, with the
// district's area outlined in red, points of interest drawn by a subclass and a pop-up strip for
// the selected point. Three coordinate spaces: client pixels, picture pixels of the bordered
// picture (the map picture sits at (25, 25) inside a 25-pixel border) and map coordinates, which
// m_projection converts to and from picture pixels.
#pragma once

#include <list>
#include <string>

#include "Afx.h"
#include "MapGeometry.h"
#include "MapProjection.h"

class POIPopupListWnd_V;

class AreaMapWnd_V : public CWnd {
    DECLARE_DYNAMIC(AreaMapWnd_V)
public:
    AreaMapWnd_V();
    ~AreaMapWnd_V() override;

    // Loads the picture (once per path) and prepares the view; TRUE when a picture is shown.
    // A picture that cannot be read, and a map whose rectangle cannot place anything on it (not
    // finite, or without width or height), are reported in a message box once per series of
    // failures; the box names the file only when the file is at fault. A file that cannot be
    // read is also told on standard error as record `mapId` of the map table.
    BOOL LoadMap(const CString& path, const MapRect* mapRect, const MapRect* area, UINT mapId = 0);
    // Zooms so that the outlined area fills the window with a margin of a tenth on each side.
    void ZoomToArea();
    // One step of the zoom cycle: fit, then down the ladder, then back to fit.
    void CycleZoom();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    virtual void ResetMap();
    // A tap that did not drag: select the point under it; TRUE shows the pop-up strip.
    virtual BOOL HitTest(const POINT* point) = 0;
    // Before an arrow-key pan, and with a zero step after zooming in and after ZoomToArea; may set
    // the step to zero to keep the map where it is.
    virtual BOOL AdjustPan(POINT* step) = 0;
    virtual void DrawOverlay(CDC* dc, const RECT* shown) = 0;
    virtual void OnBeforeZoomIn();
    // TRUE: the Enter key was handled.
    virtual BOOL OnEnterKey();

    // The linear mappings between the shown part of the picture and the client rectangle.
    static POINT* MapImageToClient(POINT* out, const POINT* in, const RECT* client, const RECT* shown);
    static POINT* MapClientToImage(POINT* out, const POINT* in, const RECT* client, const RECT* shown);
    // The rectangle of the bordered picture that fills the window.
    void GetShownRect(RECT* shown) const;
    float GetFitZoom() const;
    // "Zooming: n%" with n the shown size in per cent of the picture's own.
    CString GetBannerText() const;

    // The smallest zoom (the picture sixteen times enlarged) and the largest, the larger of the
    // fit zoom and the ladder's top.
    static constexpr float kMinZoom = 1.0f / 16.0f;
    static constexpr float kLadderTop = 4.0f;

    BYTE m_bShowLabels = FALSE;
    BYTE m_bZoomWrap = FALSE;
    BYTE m_bZoomBanner = FALSE;
    BYTE m_bZoomRectMode = FALSE;
    POINT m_ptBandAnchor{0, 0};
    float m_zoom = 1.0f;
    POINT m_ptPan{0, 0};
    POINT m_ptLast{0, 0};
    BYTE m_bMoved = FALSE;
    BITMAP m_bmInfo{};
    CBitmap m_bitmap;
    BYTE m_bLoaded = FALSE;
    RECT m_view{0, 0, 0, 0};
    RECT m_client{0, 0, 0, 0};
    MapProjection_C m_projection;
    MapRect m_area;
    BYTE m_bPopupShown = FALSE;
    BYTE m_bPopupAtTop = FALSE;
    int m_nPopupHeight = 60;
    RECT m_rcPopup{0, 0, 0, 0};
    POIPopupListWnd_V* m_pPopup = nullptr;

    // The last path asked for, and whether the last load failed; shared by every map window.
    static CString s_lastPath;
    static BYTE s_bLastLoadFailed;

protected:
    void RecalcLayout();
    void ShowPopup();
    void HidePopup();
    void ApplyPan();
    void ClampPan(POINT* step);
    void ZoomToRect(const RECT* rect);
    void ZoomToClientRect(const RECT* rect);
    void DrawAreaOutline(CDC* dc, const RECT* shown);
    void CreatePopup();

    // The window's own lines for the dump; subclasses add theirs after these.
    virtual void Describe(std::string& out);

    // Copies of the bordered picture at the scale shown, so that a pan copies pixels instead of
    // stretching the picture again. Each holds a band of the picture's blocks: on each axis block
    // k covers the picture pixels a stretch of the shown part would give a shown pixel, laid from
    // the copy's `phase` (the picture pixel where block 0 begins), so that shown pixel i comes
    // from block k + i, within one picture pixel of the block a fresh stretch would use. A band
    // reaches half the client beyond the frame on each side (no more than a quarter of the
    // client beyond the picture); a pan that leaves it grows it, up to three clients each way,
    // keeping the blocks nearest the frame. A few copies, differing only in phase (at a zoom above 2 the
    // blocks of one copy cannot always fall within a pixel of a pan's), the most recently used
    // first, together at most sixteen clients' pixels; all dropped by a new zoom, a new client
    // size, the picture's own size shown and a new picture.
    struct ScaledCopy {
        CBitmap bitmap;
        POINT phase{0, 0};
        RECT blocks{0, 0, 0, 0};  // the block indices held, on each axis
    };
    static constexpr size_t kMaxCopies = 8;
    std::list<ScaledCopy> m_copies;
    // The shown part's size and the client's that the copies are for.
    SIZE m_copyShown{0, 0};
    SIZE m_copyClient{0, 0};
    // Copy pixels stretched from the picture so far, for the tests.
    long long m_nCopyPixelsMade = 0;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSetFocus(CWnd* oldWnd);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomFit();
    void OnZoomRectMode();
    void OnToggleLabels();
    LRESULT OnDescribe(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Reports a map that cannot be shown, once per series of failures, blaming the file named
    // (none when empty).
    BOOL FailLoad(const CString& blamed);
    // A client-sized view centred on the bordered picture.
    void CentreView();
    // The zoom kept within its sane range.
    void SetZoom(float zoom);
    // Banner, repaint with erasing and the focus, after every zoom step.
    void AfterZoom();
    // The shown part of the bordered picture (selected into `picture`) stretched onto the back
    // buffer's client rectangle, on the border's colour where it reaches beyond the picture: a
    // plain copy at the picture's own size, else from a scaled copy where one serves, else a
    // stretch.
    void DrawPicture(CDC* back, CDC* picture, const RECT& shown);
    // Draws the shown part from a scaled copy, making or moving one as needed; FALSE when none
    // can serve.
    BOOL DrawFromCopy(CDC* back, CDC* picture, const RECT& shown);
    // Makes `copy` hold the blocks `wanted`, keeping the ones of `old` (of the same phase, or
    // null); FALSE when the memory cannot be had.
    BOOL FillCopy(ScaledCopy& copy, ScaledCopy* old, const RECT& wanted, CDC* picture);
    // Deletes the scaled copies.
    void DropCopies();

    // The back buffer, kept from paint to paint at the client's size: every paint covers it
    // whole, so only a new size makes it again.
    CBitmap m_back;
};
