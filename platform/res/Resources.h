// Resources: the string table, menus, menu-bar descriptions (RCDATA), dialog templates, icons and
// custom resources of the running program. On the phone they are compiled into the program file;
// here the program hands its tables to the registry once at start, and the framework and the
// program find them by id as the platform's resource loading would.
//
// The registry keeps pointers to the tables it is given, so they must live as long as the
// program (static tables). Icons are the one exception: their pixels are built from the text
// pixel art when the tables are registered, and the registry owns those pixels.
#pragma once

#include "PlatformTypes.h"

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------------------------
// The framework's own resource and control ids, which programs use with their own.

#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000  // 57344: the application's name, caption of its message boxes
#endif
#ifndef ID_APP_ABOUT
#define ID_APP_ABOUT 0xE140  // 57664
#endif
#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800  // 59392
#endif
#ifndef AFX_IDW_PANE_FIRST
#define AFX_IDW_PANE_FIRST 0xE900  // 59648
#endif

// Menu item flags, with the platform's values.
#ifndef MF_STRING
#define MF_STRING 0x0000
#endif
#ifndef MF_GRAYED
#define MF_GRAYED 0x0001
#endif
#ifndef MF_DISABLED
#define MF_DISABLED 0x0002
#endif
#ifndef MF_CHECKED
#define MF_CHECKED 0x0008
#endif
#ifndef MF_POPUP
#define MF_POPUP 0x0010
#endif
#ifndef MF_SEPARATOR
#define MF_SEPARATOR 0x0800
#endif

// ---------------------------------------------------------------------------------------------
// The tables a program registers.

struct ResourceString {
    UINT id;
    const char16_t* text;
};

// One item of a menu: a command (text and id), a separator (MF_SEPARATOR, no text, id 0) or a
// pop-up (MF_POPUP, a text and its own items).
struct ResourceMenuItem {
    const char16_t* text;
    UINT id;
    UINT flags;
    const ResourceMenuItem* items;  // a pop-up's items
    int itemCount;
};

struct ResourceMenu {
    UINT id;
    const ResourceMenuItem* items;
    int itemCount;
};

// Raw data as 16-bit words (the menu-bar descriptions).
struct ResourceRcData {
    UINT id;
    const WORD* words;
    int wordCount;
};

// A control of a dialog template; x, y, cx and cy are dialog units.
struct ResourceDialogControl {
    const char16_t* className;
    const char16_t* text;
    UINT id;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
};

struct ResourceDialogTemplate {
    UINT id;
    const char16_t* caption;
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;  // dialog units
    const char16_t* fontFace;
    WORD pointSize;
    const ResourceDialogControl* controls;
    int controlCount;
};

// A character of an icon's pixel art and its colour, 0xAARRGGBB.
struct ResourcePaletteEntry {
    char key;
    uint32_t argb;
};

// The transparent character of every icon's pixel art: alpha 0 where the mask lets the
// background show.
constexpr char kResourceTransparentPixel = '.';

// One image of an icon as text: `height` rows of `width` characters, each a palette key or the
// transparent character. An image without a mask (hasMask FALSE) may not use the transparent
// character: every pixel is opaque.
struct ResourceIconArt {
    int width;
    int height;
    BOOL hasMask;
    const ResourcePaletteEntry* palette;
    int paletteCount;
    const char* const* rows;
};

// An icon: one or more images of different sizes, the first one being the icon's own size.
struct ResourceIcon {
    UINT id;
    const ResourceIconArt* images;
    int imageCount;
};

// A resource of a custom type named by texts, holding 16-bit words.
struct ResourceCustom {
    const char16_t* type;
    const char16_t* name;
    const WORD* words;
    int wordCount;
};

struct ResourceTables {
    const ResourceString* strings;
    int stringCount;
    const ResourceMenu* menus;
    int menuCount;
    const ResourceRcData* rcData;
    int rcDataCount;
    const ResourceDialogTemplate* dialogs;
    int dialogCount;
    const ResourceIcon* icons;
    int iconCount;
    const ResourceCustom* custom;
    int customCount;
};

// ---------------------------------------------------------------------------------------------
// Registration

// Registers the program's tables, replacing any registered before. Checks them first: a table
// given a count must have its pointer, an id may appear once per kind, every string must have a
// text, and every icon image must have a valid size, rows of exactly its width, only characters
// of its palette, and no transparent pixel when it has no mask. On failure returns FALSE and
// nothing is registered.
BOOL RegisterResources(const ResourceTables& tables);

// Forgets the registered tables.
void UnregisterResources();

// ---------------------------------------------------------------------------------------------
// Look-ups. There is one program module, so the instance handle does not choose anything.

// The string's text, or null when there is no string with this id.
const char16_t* FindStringResource(UINT id);

// Copies at most size - 1 units of the string into the buffer and terminates it; returns the
// number of units copied. A missing string, or a string that does not fit at all (size 1),
// gives 0 with the buffer left empty; a null buffer or a size below 1 gives 0 and writes nothing.
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int size);

const ResourceMenu* FindMenuResource(UINT id);
const ResourceRcData* FindRcData(UINT id);
const ResourceDialogTemplate* FindDialogTemplate(UINT id);
const ResourceCustom* FindCustomResource(const char16_t* type, const char16_t* name);

// An icon image in pixels: 0xAARRGGBB, top row first, alpha 0 where the mask is transparent
// (every pixel is opaque when the image has no mask).
struct IconImage {
    int width = 0;
    int height = 0;
    bool hasMask = false;
    std::vector<uint32_t> pixels;
};

// The number of images of an icon, 0 when there is no such icon.
int GetIconImageCount(UINT id);

// The image of an icon that suits the wanted size. Width and height 0 ask for the icon's own
// size, its first image. Otherwise the image of exactly that size, else the nearest one (by
// the larger of the two differences; between two equally near, the larger image). A wanted
// size of 0 (or less) on one side matches any size on that side. Null when there is no such icon.
// The image stays valid until the tables are registered again or unregistered.
const IconImage* FindIconImage(UINT id, int wantedWidth, int wantedHeight);
