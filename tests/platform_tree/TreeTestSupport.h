// Test fixture for the tree view: a fresh screen per test, a parent window that records every
// notification of the tree (with the caret at the time it arrived) and can answer them, and
// helpers for keys, taps, pixels and the describe output.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreHost.h"
#include "ImageList.h"
#include "TreeView.h"

// One WM_NOTIFY as the parent saw it.
struct Note {
    UINT code = 0;
    HTREEITEM item = nullptr;  // itemNew, the click's item, or null
    HTREEITEM oldItem = nullptr;
    UINT action = 0;
    UINT state = 0;  // itemNew.state
    WORD vk = 0;
    HTREEITEM caret = nullptr;  // the tree's caret when the notification arrived
};

class TreeTest : public ::testing::Test {
public:
    static constexpr int kScreenW = 240;
    static constexpr int kScreenH = 320;
    static constexpr int kTreeId = 4024;

    void SetUp() override;
    void TearDown() override;

    // A parent covering the screen and a tree in it at (x, y), w x h.
    HWND MakeTree(DWORD style = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, int x = 0, int y = 0,
                  int w = kScreenW, int h = kScreenH);
    HTREEITEM Insert(HTREEITEM parent, const char16_t* text, int image = 0, int selectedImage = 0,
                     HTREEITEM after = TVI_LAST, LPARAM data = 0);
    HTREEITEM Next(HTREEITEM item, UINT code) const {
        return (HTREEITEM)SendMessage(tree, TVM_GETNEXTITEM, code, (LPARAM)item);
    }
    HTREEITEM Caret() const { return Next(nullptr, TVGN_CARET); }
    UINT State(HTREEITEM item) const;
    std::u16string Text(HTREEITEM item) const;
    RECT ItemRect(HTREEITEM item, bool textOnly) const;  // client coordinates
    // The client x of the item's +/- button (found by hit-testing its row); -1 when none.
    int ButtonX(HTREEITEM item) const;

    void Pump();
    void Key(UINT vk);
    // A tap at a client point of the tree.
    void Tap(int x, int y);
    std::string Describe() const;
    // Screen pixel as 0x00RRGGBB; of the tree's client point.
    static uint32_t Pixel(int x, int y);
    uint32_t TreePixel(int x, int y) const;
    static uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

    std::vector<UINT> Codes() const;

    HWND parent = nullptr;
    HWND tree = nullptr;
    static std::vector<Note> s_notes;
    // The parent's answer to a notification; 0 without one.
    static std::function<LRESULT(const NMHDR*)> s_answer;

private:
    static LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// An icon of one colour (alpha 0 where `transparent` says), with a 1-bit mask when `masked`.
HICON SolidIcon(int w, int h, uint32_t argb, bool masked,
                const std::function<bool(int x, int y)>& transparent = nullptr);
// An icon from ARGB pixels, without a mask: the alpha byte gives the transparency.
HICON PixelIcon(int w, int h, const std::vector<uint32_t>& argb);
