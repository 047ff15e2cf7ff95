/*
 * Gives the tree-view tests their shared fixture: SetUp starts a fresh core screen and registers
 * the tree class and a "TreeParent" class, and MakeTree builds a full-screen parent with the tree
 * as its child. ParentProc turns every WM_NOTIFY into a Note in s_notes, taking the caret at the
 * moment it arrives, and answers with s_answer when one is set. The remaining helpers wrap tree
 * messages, feed keys and taps through the device input followed by a Pump, and read pixels back
 * from the core surface. SolidIcon and PixelIcon build test icons from plain pixel arrays.
 */
#include "TreeTestSupport.h"

#include <algorithm>

// Static so that ParentProc, itself static, can append to it; SetUp clears it for every test.
std::vector<Note> TreeTest::s_notes;
// Called for each notification the parent gets; it stays null until a test sets it, and then
// ParentProc answers 0.
std::function<LRESULT(const NMHDR*)> TreeTest::s_answer;

void TreeTest::SetUp() {
    s_notes.clear();
    s_answer = nullptr;
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    // The second call must succeed as well, so registering the tree class again is harmless.
    ASSERT_TRUE(RegisterTreeViewClass());
    ASSERT_TRUE(RegisterTreeViewClass());  // a second call changes nothing
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
    wc.lpszClassName = u"TreeParent";
    ASSERT_NE(RegisterClass(&wc), 0);
}

// s_answer is cleared only after the core shuts down, so a lambda that captures a test's locals is
// not left behind for the next test.
void TreeTest::TearDown() {
    CoreShutdown();
    s_answer = nullptr;
}

// The caret is asked for while the notification is being handled, so a test can see whether a
// notice came before or after the caret moved. TVN_KEYDOWN and NM_CLICK have their own structs;
// every other code is read as NMTREEVIEW. A nonzero answer from s_answer, such as TRUE to
// TVN_SELCHANGING, is what a test uses to refuse a change.
LRESULT TreeTest::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_NOTIFY) return DefWindowProc(hwnd, message, wParam, lParam);
    const NMHDR* hdr = (const NMHDR*)lParam;
    Note note;
    note.code = hdr->code;
    note.caret = (HTREEITEM)SendMessage(hdr->hwndFrom, TVM_GETNEXTITEM, TVGN_CARET, 0);
    EXPECT_EQ(wParam, hdr->idFrom);
    EXPECT_EQ((int)hdr->idFrom, kTreeId);
    switch (hdr->code) {
    case TVN_KEYDOWN: note.vk = ((const NMTVKEYDOWN*)hdr)->wVKey; break;
    case NM_CLICK: note.item = ((const NMTVCLICK*)hdr)->hItem; break;
    default: {
        const NMTREEVIEW* nm = (const NMTREEVIEW*)hdr;
        note.item = nm->itemNew.hItem;
        note.oldItem = nm->itemOld.hItem;
        note.action = nm->action;
        note.state = nm->itemNew.state;
    }
    }
    s_notes.push_back(note);
    return s_answer ? s_answer(hdr) : 0;
}

// The control id goes in as the HMENU argument, which is how ParentProc can check that idFrom
// equals kTreeId.
HWND TreeTest::MakeTree(DWORD style, int x, int y, int w, int h) {
    parent = CreateWindowEx(0, u"TreeParent", u"Main", WS_POPUP | WS_VISIBLE, 0, 0, kScreenW, kScreenH,
                            nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(parent, nullptr);
    tree = CreateWindowEx(0, WC_TREEVIEW, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                          (HMENU)(uintptr_t)kTreeId, nullptr, nullptr);
    EXPECT_NE(tree, nullptr);
    return tree;
}

HTREEITEM TreeTest::Insert(HTREEITEM parentItem, const char16_t* text, int image, int selectedImage,
                           HTREEITEM after, LPARAM data) {
    // The mask always includes text, images and param, so a null text inserts an item with an
    // empty label.
    TVINSERTSTRUCT is{};
    is.hParent = parentItem;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    is.item.pszText = const_cast<char16_t*>(text);
    is.item.iImage = image;
    is.item.iSelectedImage = selectedImage;
    is.item.lParam = data;
    return (HTREEITEM)SendMessage(tree, TVM_INSERTITEM, 0, (LPARAM)&is);
}

UINT TreeTest::State(HTREEITEM item) const {
    TVITEM tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    // Only the expanded and selected bits are requested, so the other state bits come back as
    // zero.
    tv.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
    EXPECT_TRUE(SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv));
    return tv.state;
}

std::u16string TreeTest::Text(HTREEITEM item) const {
    char16_t buffer[64] = {};
    TVITEM tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 64;
    if (!SendMessage(tree, TVM_GETITEM, 0, (LPARAM)&tv)) return u"<none>";
    return buffer;
}

RECT TreeTest::ItemRect(HTREEITEM item, bool textOnly) const {
    RECT rc{};
    *(HTREEITEM*)&rc = item;
    EXPECT_TRUE(SendMessage(tree, TVM_GETITEMRECT, textOnly, (LPARAM)&rc));
    return rc;
}

// It scans the middle of the row from the left until the first button hit, then extends right to
// the button's last pixel and returns the midpoint. For example, a button at x 5..13 gives 9. When
// no x hits the item's button, it returns -1.
int TreeTest::ButtonX(HTREEITEM item) const {
    RECT row = ItemRect(item, false);
    for (int x = 0; x < row.right; ++x) {
        TVHITTESTINFO info{};
        info.pt = POINT{x, (row.top + row.bottom) / 2};
        SendMessage(tree, TVM_HITTEST, 0, (LPARAM)&info);
        if (info.hItem == item && info.flags == TVHT_ONITEMBUTTON) {
            int last = x;
            for (;; ++last) {
                info.pt.x = last + 1;
                SendMessage(tree, TVM_HITTEST, 0, (LPARAM)&info);
                if (info.flags != TVHT_ONITEMBUTTON) break;
            }
            return (x + last) / 2;
        }
    }
    return -1;
}

void TreeTest::Pump() {
    MSG msg;
    // The guard stops the loop after 100000 messages, so a window that keeps posting cannot hang a
    // test. The paint afterwards lets pixel reads see the state left by the messages.
    for (int guard = 0; guard < 100000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    CorePaintAll();
}

void TreeTest::Key(UINT vk) {
    DeviceKeyDown(vk, 0);
    DeviceKeyUp(vk);
    Pump();
}

void TreeTest::Tap(int x, int y) {
    POINT pt{x, y};
    // DevicePointer works in screen coordinates, so the client point is converted first.
    ClientToScreen(tree, &pt);
    DevicePointer(WM_LBUTTONDOWN, pt.x, pt.y);
    DevicePointer(WM_LBUTTONUP, pt.x, pt.y);
    Pump();
}

std::string TreeTest::Describe() const {
    std::string out;
    SendMessage(tree, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

uint32_t TreeTest::Pixel(int x, int y) {
    GdiSurface* s = CoreGetScreen();
    // The surface is row-major with one word per pixel; the top byte is masked off so the result
    // compares with Rgb().
    return s->pixels[(size_t)y * s->width + x] & 0x00FFFFFF;
}

uint32_t TreeTest::TreePixel(int x, int y) const {
    POINT pt{x, y};
    ClientToScreen(tree, &pt);
    return Pixel(pt.x, pt.y);
}

std::vector<UINT> TreeTest::Codes() const {
    std::vector<UINT> codes;
    for (const Note& n : s_notes) codes.push_back(n.code);
    return codes;
}

HICON SolidIcon(int w, int h, uint32_t argb, bool masked, const std::function<bool(int, int)>& transparent) {
    std::vector<uint32_t> color((size_t)w * h, argb);
    // Each mask row is a whole number of 16-bit words. For example, a width of 20 gives 2 words
    // per row, and x = 17 sets bit 0x4000 of the row's second word.
    std::vector<uint16_t> maskBits((size_t)((w + 15) / 16) * h, 0);  // 1: transparent
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (transparent && transparent(x, y)) {
                // A transparent pixel gets alpha 0, or opaque black when a mask carries the
                // transparency instead.
                color[(size_t)y * w + x] = masked ? 0xFF000000u : 0x00000000u;
                // rows of 16-bit words, the first pixel in the top bit, stored big-endian-wise
                uint16_t& word = maskBits[(size_t)y * ((w + 15) / 16) + x / 16];
                word |= (uint16_t)(0x8000u >> (x % 16));
            }
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(w, h, 1, 32, color.data());
    if (masked) {
        // CreateBitmap's 1-bit rows are bytes: swap each word's bytes into memory order.
        std::vector<uint8_t> bytes;
        for (uint16_t word : maskBits) {
            bytes.push_back((uint8_t)(word >> 8));
            bytes.push_back((uint8_t)(word & 0xFF));
        }
        // The high byte is pushed first, so the leftmost pixel ends up in the top bit of the first
        // byte.
        info.hbmMask = CreateBitmap(w, h, 1, 1, bytes.data());
    }
    HICON icon = CreateIconIndirect(&info);
    // The icon has been built by this point, so its bitmaps are deleted here; the mask is deleted
    // only when one was made.
    DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return icon;
}

HICON PixelIcon(int w, int h, const std::vector<uint32_t>& argb) {
    ICONINFO info{};
    info.fIcon = TRUE;
    // With no mask bitmap, the alpha byte of each pixel alone decides what shows.
    info.hbmColor = GdiCreateBitmapFromPixels(w, h, argb.data());
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    return icon;
}
