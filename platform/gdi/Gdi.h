// Drawing: device contexts over a 32-bit framebuffer (0xAARRGGBB), pens, brushes, fonts, bitmaps
// and icons. The calls, structures and values are those of the phone platform's drawing
// interface; the section at the end is this platform's own glue for the window system and hosts.
#pragma once

#include "PlatformError.h"
#include "PlatformTypes.h"

// ---------------------------------------------------------------------------------------------
// Structures

#define LF_FACESIZE 32

struct LOGFONT {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: default size
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    WCHAR lfFaceName[LF_FACESIZE];
};
typedef LOGFONT LOGFONTW;

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};
typedef TEXTMETRIC TEXTMETRICW;

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;  // 32-bit bitmaps: the pixels, 0xAARRGGBB, rows top to bottom
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;
};

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    // Drawn as destination AND mask, then XOR colour: where the mask is 1 (white) and the colour
    // black, the destination shows through. Without a mask the colour's alpha byte decides
    // (0 transparent, 255 opaque, blended between).
    HBITMAP hbmMask;   // 1 bit per pixel, or null
    HBITMAP hbmColor;  // 32 bits per pixel
};

// ---------------------------------------------------------------------------------------------
// Values

// Font weights
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define DEFAULT_CHARSET 1
#define ANSI_CHARSET 0
#define VARIABLE_PITCH 2
#define FF_SWISS 0x20
#define FF_ROMAN 0x10

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType)
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Pen and brush styles
#define PS_SOLID 0
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations
#define SRCCOPY 0x00CC0020u
#define PATCOPY 0x00F00021u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Stretching modes (accepted; stretching is always nearest-neighbour)
#define BLACKONWHITE 1
#define COLORONCOLOR 3
#define HALFTONE 4

// GetDeviceCaps
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// ExtTextOut options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawText formats
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_EDITCONTROL 0x00002000

// DrawIconEx flags
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// ---------------------------------------------------------------------------------------------
// Rectangles

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
// Both return FALSE and an empty result when the outcome is empty.
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);

// ---------------------------------------------------------------------------------------------
// Device contexts

// A memory DC holding a 1 x 1 bitmap until a bitmap is selected into it. `dc` may be null (the
// screen).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
DWORD GetObjectType(HGDIOBJ obj);

// ---------------------------------------------------------------------------------------------
// Objects

HGDIOBJ GetStockObject(int index);
// Returns the previous object of the same kind, or null on failure. Selecting a bitmap works on
// memory DCs only.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
// Stock objects are never deleted; an object still selected into a DC is left alone (FALSE).
BOOL DeleteObject(HGDIOBJ obj);
// BITMAP for bitmaps, LOGFONT for fonts, LOGPEN for pens, LOGBRUSH for brushes. With a null
// buffer, returns the size needed.
int GetObject(HGDIOBJ obj, int size, LPVOID buffer);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// The face name picks a face from the fixed face table (unknown or empty names: the system face).
HFONT CreateFontIndirect(const LOGFONT* lf);
// Width x height at 32 bits per pixel, filled black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// planes must be 1; bitsPerPixel 1 (rows padded to 16 bits, the first pixel in the top bit) or 32
// (0x00RRGGBB or 0xAARRGGBB words). `bits` may be null (zeros).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

HICON CreateIconIndirect(const ICONINFO* info);
// Copies of the icon's bitmaps, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DestroyIcon(HICON icon);

// ---------------------------------------------------------------------------------------------
// Attributes

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);

// ---------------------------------------------------------------------------------------------
// Drawing. Coordinates are the DC's own (client coordinates for window DCs). Rectangles exclude
// their right and bottom edges.

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
// Dotted XOR frame: drawing it twice restores the pixels.
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Outline with the current pen, inside with the current brush.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Draws from the current position up to, not including, (x, y), which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                int srcWidth, int srcHeight, DWORD rop);
// width/height 0: the icon's own size. Only DI_NORMAL, DI_IMAGE and DI_MASK are honoured; the
// frame index and flicker-free brush are ignored.
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT frame,
                HBRUSH flickerFreeBrush, UINT flags);

// ---------------------------------------------------------------------------------------------
// Text

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count);
// `count` -1 is not allowed here (as on the platform); `dx` (advances) may be null.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const INT* dx);
// `count` -1: the text is null-terminated. Returns the height of the text (the whole wrapped
// text's, even where the rectangle clips it; with DT_VCENTER or DT_BOTTOM, plus the offset of the
// line from the rectangle's top), 0 on failure or for empty text. DT_WORDBREAK wraps at spaces; a
// word wider than the rectangle stays whole and is clipped, or with DT_EDITCONTROL is broken over
// as many lines as it needs (a surrogate pair stays whole). DT_VCENTER and DT_BOTTOM place text
// that makes a single line, with or without DT_SINGLELINE. With DT_CALCRECT nothing is drawn and
// the rectangle's right and bottom are set to the text's extent. In OPAQUE mode each line's text
// is drawn over a cell of the background colour.
int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

// ---------------------------------------------------------------------------------------------
// Platform glue: the screen, surface DCs for the window system, settings, PNG files.
// Not part of the program-facing interface.

// A framebuffer: width * height pixels, 0xAARRGGBB, rows top to bottom, no padding.
struct GdiSurface {
    int width;
    int height;
    uint32_t* pixels;
};

// Null for sizes <= 0 or above the bitmap limits below. Pixels start opaque black.
GdiSurface* GdiCreateSurface(int width, int height);
void GdiDestroySurface(GdiSurface* surface);

// A DC that draws onto `surface`. `origin` is where the DC's (0, 0) lies on the surface (a window's
// client origin in screen coordinates). Drawing is limited to the union of `clipRects`, given in
// surface coordinates (the visible part of the window less its visible children, intersected with
// the update region for a paint DC). clipCount 0 makes a DC that draws nothing but still measures
// text (a window whose redraw is off). The rectangles are copied. The DC starts in the default
// state: system font, black text, white background colour, OPAQUE, black pen, white brush.
HDC GdiCreateSurfaceDC(GdiSurface* surface, POINT origin, const RECT* clipRects, int clipCount);
// Deletes the DC; objects still selected into it are not deleted.
void GdiReleaseSurfaceDC(HDC dc);

// Bitmap limits: larger bitmaps are not made.
constexpr int GdiMaxBitmapSide = 16384;
constexpr int64_t GdiMaxBitmapPixels = int64_t(1) << 25;
// A 32-bit bitmap holding a copy of `argb` (width * height pixels, rows top to bottom); null when
// the size is out of limits or memory runs out.
HBITMAP GdiCreateBitmapFromPixels(int width, int height, const uint32_t* argb);

// Decodes a picture file (PNG, JPEG, GIF, BMP; `path` UTF-8) into a new 32-bit bitmap; null when
// the file is missing, corrupt, too large or of another kind, with the reason as the last-error
// code (see DecodePictureFile in Picture.h).
HBITMAP GdiLoadPicture(const char* path);

// The dpi that point sizes are converted at, and the screen size GetDeviceCaps reports. Set by the
// host before the first font is made; 96 and 240 x 320 by default.
void GdiSetScreenDpi(int dpi);
int GdiGetScreenDpi();
void GdiSetScreenSize(int width, int height);

// The system font: DejaVu Sans Condensed at this size in tenths of a point.
constexpr int GdiSystemFontPointTenths = 90;

// Folder that the face table's font files are looked up in (default /usr/share/fonts/truetype).
// Fonts made before the change keep their face. A missing file falls back to the system face,
// and without that to a face that measures but draws nothing.
void GdiSetFontFolder(const char* folder);
// The file actually used for a table face name at a weight and slant; null when none loads.
const char* GdiFontFileFor(LPCWSTR faceName, int weight, BOOL italic);

// Writes a surface or a 32-bit bitmap as an 8-bit RGB PNG. `path` is UTF-8. FALSE on failure.
BOOL GdiSaveSurfacePng(const GdiSurface* surface, const char* path);
BOOL GdiSaveBitmapPng(HBITMAP bitmap, const char* path);
