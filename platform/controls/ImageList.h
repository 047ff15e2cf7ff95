// Image lists: a row of equally sized images with transparency, drawn by index. The tree view
// draws its item pictures from one. Icons of another size are scaled to the list's size.
#pragma once

#include "../core/User.h"

struct _IMAGELIST;
typedef _IMAGELIST* HIMAGELIST;

// ImageList_Create flags. With ILC_MASK every pixel is either opaque or transparent (a 1-bit
// mask); without it the images are drawn as opaque rectangles, transparent pixels black.
#define ILC_COLOR 0x0000
#define ILC_MASK 0x0001
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020

// ImageList_Draw styles: every image is drawn through its mask.
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001

// A list of width x height images (both 1 to 256), with room for `initial` images, growing by
// `grow` (at least 1). Null for a bad size.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
// Frees the list and its images. FALSE for a null or unknown list.
BOOL ImageList_Destroy(HIMAGELIST list);
// The number of images; 0 for a null or unknown list.
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Replaces image `index` with the icon, or appends it when `index` is -1. The icon's mask (or,
// without one, its alpha) gives the transparency. The icon stays the caller's. Returns the
// image's index, -1 on failure (unknown list or icon, index out of range).
int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
// Appends the icon; the index of the new image, -1 on failure.
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
// Draws image `index` with its top-left corner at (x, y); transparent pixels leave the DC's
// pixels as they were. FALSE for an unknown list, DC or index.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
