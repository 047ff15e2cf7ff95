// The tree view: a list of items in a hierarchy, each with a text, two images (normal and
// selected) from an image list and a pointer-sized item value. It draws lines and +/- buttons,
// scrolls with its own vertical bar, and sideways with its horizontal bar when an item is wider
// than it (unless made with TVS_NOHSCROLL), moves its caret with the arrow keys and folds with
// Left/Right or a tap on a button, and tells its parent through WM_NOTIFY. The structures, values
// and messages are the phone platform's.
#pragma once

#include "../core/User.h"
#include "ImageList.h"

#define WC_TREEVIEW u"TreeView"

// Registers the class once per run of the window system; repeated calls do nothing. The
// framework's CTreeCtrl::Create calls it; code creating the class by name calls it first.
// FALSE when the window system is not running.
BOOL RegisterTreeViewClass();

struct _TREEITEM;
typedef _TREEITEM* HTREEITEM;

// Styles
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_NOHSCROLL 0x8000  // no horizontal bar: wide items are cut at the right edge

// Places of insertion, and the invisible root above the top-level items.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)

// Item fields (TVITEM::mask)
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

// Item states. Only these two are kept: the caret item is the selected one.
#define TVIS_SELECTED 0x0002
#define TVIS_EXPANDED 0x0020

struct TVITEM {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    LPWSTR pszText;   // TVM_GETITEM copies at most cchTextMax - 1 units and a terminator into it
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;    // read only: 1 when the item has children
    LPARAM lParam;
};
typedef TVITEM TVITEMW;
typedef TVITEM* LPTVITEM;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;       // TVI_ROOT or null: a top-level item
    HTREEITEM hInsertAfter;  // TVI_FIRST, TVI_LAST or a sibling
    TVITEM item;
};
typedef TVINSERTSTRUCT TVINSERTSTRUCTW;
typedef TVINSERTSTRUCT* LPTVINSERTSTRUCT;

// Messages
#define TV_FIRST 0x1100
#define TVM_DELETEITEM (TV_FIRST + 1)      // lParam the item; TVI_ROOT or null deletes all
#define TVM_EXPAND (TV_FIRST + 2)          // wParam TVE_xxx, lParam the item; sends no notification
#define TVM_GETITEMRECT (TV_FIRST + 4)     // wParam TRUE: the text only; lParam RECT* holding the item
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)    // wParam TVSIL_NORMAL, lParam the list; returns the old
#define TVM_GETNEXTITEM (TV_FIRST + 10)    // wParam TVGN_xxx, lParam the item
#define TVM_SELECTITEM (TV_FIRST + 11)     // wParam TVGN_CARET, lParam the item (null: none)
#define TVM_GETVISIBLECOUNT (TV_FIRST + 16)
#define TVM_HITTEST (TV_FIRST + 17)        // lParam TVHITTESTINFO*
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_GETITEMHEIGHT (TV_FIRST + 28)
#define TVM_INSERTITEM (TV_FIRST + 50)     // lParam TVINSERTSTRUCT*; returns the item, null on failure
#define TVM_GETITEM (TV_FIRST + 62)        // lParam TVITEM* with hItem and mask
#define TVM_SETITEM (TV_FIRST + 63)        // lParam TVITEM* with hItem and mask
#define TVM_INSERTITEMW TVM_INSERTITEM
#define TVM_GETITEMW TVM_GETITEM
#define TVM_SETITEMW TVM_SETITEM

// TVM_EXPAND actions
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003

// TVM_SETIMAGELIST kinds (only the normal list is drawn)
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// TVM_GETNEXTITEM relations
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A

// Hit-test results
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200

struct TVHITTESTINFO {
    POINT pt;  // client coordinates
    UINT flags;
    HTREEITEM hItem;
};

// Notifications (WM_NOTIFY to the parent, wParam the control id)
#define NM_FIRST 0u
#define NM_CLICK (NM_FIRST - 2)
#define TVN_FIRST (0u - 400u)
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define TVN_SELCHANGING (TVN_FIRST - 50)
#define TVN_SELCHANGED (TVN_FIRST - 51)
#define TVN_ITEMEXPANDING (TVN_FIRST - 54)
#define TVN_ITEMEXPANDED (TVN_FIRST - 55)
#define TVN_SELCHANGINGW TVN_SELCHANGING
#define TVN_SELCHANGEDW TVN_SELCHANGED
#define TVN_ITEMEXPANDINGW TVN_ITEMEXPANDING
#define TVN_ITEMEXPANDEDW TVN_ITEMEXPANDED

// How a selection changed (NMTREEVIEW::action of the selection notifications)
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

// TVN_SELCHANGING/TVN_SELCHANGED (itemOld and itemNew: handle, state, item value) and
// TVN_ITEMEXPANDING/TVN_ITEMEXPANDED (action TVE_EXPAND or TVE_COLLAPSE; itemNew the item with
// its state after the change for ITEMEXPANDED, before it for ITEMEXPANDING). A TRUE answer to a
// ...CHANGING or ...EXPANDING notification stops the change.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
typedef NMTREEVIEW NMTREEVIEWW;
typedef NMTREEVIEW* LPNMTREEVIEW;

// TVN_KEYDOWN: sent for every key before the tree acts on it.
struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};
typedef NMTVKEYDOWN* LPNMTVKEYDOWN;

// NM_CLICK from a tree: sent when a tap ends, unless the pointer moved further than the drag
// distance (SM_CXDRAG, SM_CYDRAG) from where it went down; the tapped item (null when the tap
// missed every item) is the field right after the header, then the tap position in client
// coordinates.
struct NMTVCLICK {
    NMHDR hdr;
    HTREEITEM hItem;
    POINT pt;
};
