// The list box: entries and their values, errors, the selection by message, keys and taps with
// LBN_SELCHANGE, scrolling, colours, the dump, and a parent that refills or destroys the list from
// inside its notification.
#include <string>

#include "ControlsTestSupport.h"

namespace {

constexpr int kId = 4011;

class ListBoxTest : public ControlsTest {
protected:
    HWND main = nullptr;
    HWND list = nullptr;
    std::vector<int> notes;  // the selection as each LBN_SELCHANGE found it
    std::function<void()> onSelChange;

    // A list at (0, 40), 200 wide and 4 entries high (plus the border).
    HWND MakeList(DWORD style = LBS_NOTIFY, int rows = 4) {
        main = MainWindow();
        s_reactions[main] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
            if (m == WM_COMMAND && LOWORD(w) == kId && HIWORD(w) == LBN_SELCHANGE) {
                EXPECT_EQ((HWND)l, list);
                notes.push_back((int)SendMessage(list, LB_GETCURSEL, 0, 0));
                if (onSelChange) onSelChange();
                return true;
            }
            return false;
        };
        list = Control(WC_LISTBOX, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | style, 0, 40, 200, 10, main,
                       kId);
        const int height = (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
        MoveWindow(list, 0, 40, 200, rows * height + 2, TRUE);
        Pump();
        return list;
    }
    void Fill(int count, const char* prefix = "Item ") {
        for (int i = 0; i < count; ++i) {
            std::u16string text;
            for (char c : std::string(prefix) + std::to_string(i)) text += (char16_t)c;
            const LRESULT index = SendMessage(list, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)text.c_str());
            SendMessage(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)(1000 + i));
        }
    }
    std::u16string Text(int index) const {
        const LRESULT length = SendMessage(list, LB_GETTEXTLEN, (WPARAM)index, 0);
        if (length < 0) return u"<err>";
        std::u16string t((size_t)length + 1, u'\0');
        t.resize((size_t)SendMessage(list, LB_GETTEXT, (WPARAM)index, (LPARAM)t.data()));
        return t;
    }
    int Sel() const { return (int)SendMessage(list, LB_GETCURSEL, 0, 0); }
    int Top() const { return (int)SendMessage(list, LB_GETTOPINDEX, 0, 0); }
    int Count() const { return (int)SendMessage(list, LB_GETCOUNT, 0, 0); }
    int ItemHeight() const { return (int)SendMessage(list, LB_GETITEMHEIGHT, 0, 0); }
    void Key(UINT vk, WCHAR ch = 0) {
        DeviceKeyDown(vk, ch);
        DeviceKeyUp(vk);
        Pump();
    }
    // A tap on the entry shown in row `row`.
    void TapRow(int row) {
        TapAt(50, 41 + row * ItemHeight() + ItemHeight() / 2);
        Pump();
    }
    std::string Describe() const {
        std::string out;
        SendMessage(list, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
        return out;
    }
};

TEST_F(ListBoxTest, InsertAndAddKeepTheirOrderRules) {
    struct Case {
        const char* name;
        DWORD style;
        std::vector<std::pair<INT_PTR, const char16_t*>> ops;  // index -2: LB_ADDSTRING
        std::vector<LRESULT> results;
        std::vector<std::u16string> entries;
    };
    const Case cases[] = {
        {"insert at the end never sorts", LBS_SORT, {{-1, u"pear"}, {-1, u"Apple"}, {-1, u"fig"}}, {0, 1, 2},
         {u"pear", u"Apple", u"fig"}},
        {"add sorts ignoring case", LBS_SORT, {{-2, u"pear"}, {-2, u"Apple"}, {-2, u"fig"}, {-2, u"apple"}},
         {0, 0, 1, 1}, {u"Apple", u"apple", u"fig", u"pear"}},
        {"add without the style appends", 0, {{-2, u"pear"}, {-2, u"Apple"}}, {0, 1}, {u"pear", u"Apple"}},
        {"insert at an index", 0, {{-1, u"b"}, {0, u"a"}, {2, u"c"}, {1, u"ab"}}, {0, 0, 2, 1},
         {u"a", u"ab", u"b", u"c"}},
        {"an index past the end is an error", 0, {{-1, u"a"}, {2, u"x"}, {-5, u"y"}}, {0, LB_ERR, LB_ERR}, {u"a"}},
        {"no text is an error", 0, {{-1, nullptr}, {-2, nullptr}}, {LB_ERR, LB_ERR}, {}},
    };
    for (const Case& c : cases) {
        MakeList(LBS_NOTIFY | c.style);
        for (size_t i = 0; i < c.ops.size(); ++i) {
            const auto& [index, text] = c.ops[i];
            const LRESULT r = index == -2 ? SendMessage(list, LB_ADDSTRING, 0, (LPARAM)text)
                                          : SendMessage(list, LB_INSERTSTRING, (WPARAM)index, (LPARAM)text);
            EXPECT_EQ(r, c.results[i]) << c.name << " op " << i;
        }
        ASSERT_EQ(Count(), (int)c.entries.size()) << c.name;
        for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(Text((int)i), c.entries[i]) << c.name;
        DestroyWindow(main);
    }
}

TEST_F(ListBoxTest, ValuesTextsAndErrors) {
    MakeList();
    Fill(3);
    // Item values are pointer-sized.
    const LPARAM big = (LPARAM)0x123456789ABCLL;
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, big), TRUE);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), big);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), 1002);
    EXPECT_EQ(Text(2), u"Item 2");
    for (WPARAM bad : {(WPARAM)3, (WPARAM)-1, (WPARAM)100}) {
        EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, bad, 0), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, bad, 5), LB_ERR);
        EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, bad, 0), LB_ERR);
        char16_t buffer[16];
        EXPECT_EQ(SendMessage(list, LB_GETTEXT, bad, (LPARAM)buffer), LB_ERR);
    }
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, SelectionByMessageScrollsAndDoesNotNotify) {
    MakeList();
    Fill(10);
    EXPECT_EQ(Sel(), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 7, 0), 7);
    EXPECT_EQ(Sel(), 7);
    EXPECT_EQ(Top(), 4);  // scrolled so that entry 7 is the last shown
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 10, 0), LB_ERR);
    EXPECT_EQ(Sel(), 7);
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(Top(), 1);
    // The selection stays with its entry when one is inserted before it.
    SendMessage(list, LB_INSERTSTRING, 0, (LPARAM)u"new");
    EXPECT_EQ(Sel(), 2);
    EXPECT_EQ(Text(Sel()), u"Item 1");
    // -1 removes it, and answers LB_ERR all the same.
    EXPECT_EQ(SendMessage(list, LB_SETCURSEL, (WPARAM)-1, 0), LB_ERR);
    EXPECT_EQ(Sel(), LB_ERR);
    SendMessage(list, LB_SETCURSEL, 3, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Sel(), LB_ERR);
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify) {
    struct Case {
        const char* name;
        int start;  // -1: none
        std::vector<UINT> keys;
        int sel;
        int top;
        std::vector<int> notes;
    };
    // Ten entries, four shown.
    const Case cases[] = {
        {"down", 0, {VK_DOWN, VK_DOWN}, 2, 0, {1, 2}},
        {"down scrolls", 3, {VK_DOWN}, 4, 1, {4}},
        {"up at the first stays quiet", 0, {VK_UP}, 0, 0, {}},
        {"down at the last stays quiet", 9, {VK_DOWN}, 9, 6, {}},
        {"no selection: the first shown", -1, {VK_DOWN}, 0, 0, {0}},
        {"page down by a page less one", 0, {VK_NEXT, VK_NEXT}, 6, 3, {3, 6}},
        {"page up", 9, {VK_PRIOR}, 6, 6, {6}},
        {"end and home", 4, {VK_END, VK_HOME}, 0, 0, {9, 0}},
        {"other keys do nothing", 2, {VK_LEFT, VK_RIGHT, VK_RETURN}, 2, 0, {}},
    };
    for (const Case& c : cases) {
        MakeList();
        Fill(10);
        SendMessage(list, LB_SETCURSEL, (WPARAM)(INT_PTR)c.start, 0);
        SetFocus(list);
        notes.clear();
        for (UINT vk : c.keys) Key(vk, vk == VK_RETURN ? u'\r' : 0);
        EXPECT_EQ(Sel(), c.sel) << c.name;
        EXPECT_EQ(Top(), c.top) << c.name;
        EXPECT_EQ(notes, c.notes) << c.name;
        DestroyWindow(main);
    }
}

TEST_F(ListBoxTest, WithoutNotifyStyleNothingIsSent) {
    MakeList(0);
    Fill(3);
    SetFocus(list);
    Key(VK_DOWN);
    EXPECT_EQ(Sel(), 0);
    EXPECT_TRUE(notes.empty());
}

TEST_F(ListBoxTest, TapSelectsTakesTheFocusAndNotifies) {
    MakeList();
    Fill(3);
    HWND other = Control(WC_EDIT, u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, main, 1);
    SetFocus(other);
    TapRow(1);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Sel(), 1);
    TapRow(1);  // the same entry again: no change
    TapRow(3);  // below the last entry
    EXPECT_EQ(Sel(), 1);
    EXPECT_EQ(notes, std::vector<int>{1});
}

TEST_F(ListBoxTest, WithTheButtonDownTheSelectionFollowsThePointer) {
    MakeList();
    Fill(10);
    const int h = ItemHeight();
    auto rowY = [&](int row) { return 41 + row * h + h / 2; };
    DevicePointer(WM_LBUTTONDOWN, 50, rowY(0));
    DevicePointer(WM_MOUSEMOVE, 60, rowY(0) + 2);  // within the same entry: no change
    DevicePointer(WM_MOUSEMOVE, 60, rowY(2));
    DevicePointer(WM_MOUSEMOVE, 220, rowY(3));  // beside the list, level with an entry
    DevicePointer(WM_MOUSEMOVE, 60, 41 + 4 * h + 20);  // below the list: the selection stays
    Pump();
    EXPECT_EQ(Sel(), 3);
    EXPECT_EQ(Top(), 0);
    DevicePointer(WM_LBUTTONUP, 60, 41 + 4 * h + 20);
    DevicePointer(WM_MOUSEMOVE, 60, rowY(1));  // the button up: moving selects nothing
    Pump();
    EXPECT_EQ(Sel(), 3);
    EXPECT_EQ(notes, (std::vector<int>{0, 2, 3}));
}

// The pointer on a list whose last row shows only in part: whatever the button selects while it
// is down is the entry under the pointer, the entries stay where they are under it, and beyond
// the list only a timer scrolls.
TEST_F(ListBoxTest, WithTheButtonDownThePointerStaysOnTheEntryItSelected) {
    enum Kind { Down, Move, Up, Tick };
    struct Event {
        Kind kind;
        double row = 0;  // the pointer's client row (a fraction: a place in the row); -1 above, 5+ below
    };
    struct Case {
        const char* name;
        int start;  // selected by message first (-1: none)
        std::vector<Event> events;
        int sel, top;
        std::vector<int> notes;
    };
    // Ten entries, four and a half rows shown: row 4 is the half-shown one.
    const Case cases[] = {
        {"tap on a whole row", -1, {{Down, 1.5}, {Up, 1.5}}, 1, 0, {1}},
        {"tap on the half-shown row: in view once the button is up", -1, {{Down, 4.2}, {Up, 4.2}}, 4, 1, {4}},
        {"small moves on the half-shown row keep its entry", -1,
         {{Down, 4.1}, {Move, 4.2}, {Move, 4.3}, {Move, 4.45}, {Up, 4.45}}, 4, 1, {4}},
        {"a drag over the rows follows the pointer", -1, {{Down, 0.5}, {Move, 1.5}, {Move, 2.5}, {Up, 2.5}}, 2, 0,
         {0, 1, 2}},
        {"a drag onto the half-shown row", -1, {{Down, 2.5}, {Move, 3.5}, {Move, 4.2}, {Up, 4.2}}, 4, 1, {2, 3, 4}},
        {"moves below the list scroll nothing by themselves", -1,
         {{Down, 2.5}, {Move, 6}, {Move, 7}, {Move, 8}, {Move, 9}, {Up, 9}}, 2, 0, {2}},
        {"held below the list: an entry a tick, the bottom one selected", -1,
         {{Down, 2.5}, {Move, 6}, {Tick}, {Move, 7}, {Tick}, {Up, 7}}, 5, 2, {2, 4, 5}},
        {"held below the end: the last entry", -1, {{Down, 2.5}, {Move, 6}, {Tick}, {Tick}, {Tick}, {Tick}, {Tick},
                                                    {Tick}, {Tick}, {Tick}, {Up, 6}},
         9, 6, {2, 4, 5, 6, 7, 8, 9}},
        {"held above the list: an entry a tick, the top one selected", 9,
         {{Down, 1.5}, {Move, -1}, {Tick}, {Tick}, {Up, -1}}, 4, 4, {7, 5, 4}},
        {"back over the list: the timer stops", -1,
         {{Down, 2.5}, {Move, 6}, {Tick}, {Move, 1.5}, {Tick}, {Tick}, {Up, 1.5}}, 2, 1, {2, 4, 2}},
        {"the button up: the timer stops", -1, {{Down, 2.5}, {Move, 6}, {Up, 6}, {Tick}, {Tick}}, 2, 0, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList();
        Fill(10);
        const int h = ItemHeight();
        MoveWindow(list, 0, 40, 200, 4 * h + h / 2 + 2, TRUE);
        Pump();
        SendMessage(list, LB_SETCURSEL, (WPARAM)(INT_PTR)c.start, 0);
        notes.clear();
        RECT client;
        GetClientRect(list, &client);
        for (const Event& e : c.events) {
            const int y = 41 + (int)(e.row * h);
            switch (e.kind) {
            case Down: DevicePointer(WM_LBUTTONDOWN, 50, y); break;
            case Move: DevicePointer(WM_MOUSEMOVE, 50, y); break;
            case Up: DevicePointer(WM_LBUTTONUP, 50, y); break;
            case Tick: ClockAdvance(100); break;
            }
            Pump();
            // The entry under the pointer is the one the pointer selected.
            if ((e.kind == Down || e.kind == Move) && y >= 41 && y < 41 + client.bottom) {
                EXPECT_EQ(Sel(), Top() + (y - 41) / h) << "row " << e.row;
            }
        }
        EXPECT_EQ(Sel(), c.sel);
        EXPECT_EQ(Top(), c.top);
        EXPECT_EQ(notes, c.notes);
        DestroyWindow(main);
    }
}

TEST_F(ListBoxTest, ScrollBarFollowsTheEntriesAndTheFont) {
    MakeList();
    Fill(3);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    EXPECT_FALSE(si.nMax > si.nMin && si.nPage <= (UINT)(si.nMax - si.nMin)) << "nothing to scroll";
    Fill(7);
    si = SCROLLINFO{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(list, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 9);
    EXPECT_EQ(si.nPage, 4u);
    SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(Top(), 4);
    SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(Top(), 6);
    EXPECT_EQ(GetScrollPos(list, SB_VERT), 6);

    // The entry height is the font's.
    const int before = ItemHeight();
    LOGFONT lf{};
    lf.lfHeight = -24;
    HFONT font = CreateFontIndirect(&lf);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    SendMessage(list, WM_SETFONT, (WPARAM)font, TRUE);
    EXPECT_EQ(ItemHeight(), (int)tm.tmHeight);
    EXPECT_GT(ItemHeight(), before);
    EXPECT_EQ((HFONT)SendMessage(list, WM_GETFONT, 0, 0), font);
    DestroyWindow(list);
    DeleteObject(font);
}

TEST_F(ListBoxTest, ARefillDrawsTheScrollBarOnceAndLooksAsAFreshList) {
    struct Case {
        const char* name;
        int from, to;    // entries before and after the refill; four rows are shown
        unsigned draws;  // of the bar, at the paint after the refill
    };
    const Case cases[] = {
        {"the bar comes", 3, 30, 1},
        {"the bar stays", 30, 25, 1},
        {"the bar goes", 30, 3, 0},
    };
    const int sbw = GetSystemMetrics(SM_CXVSCROLL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list with the entries after the refill, filled and painted once.
        MakeList();
        Fill(c.to);
        Pump();
        const int bottom = 40 + 4 * ItemHeight() + 2;
        auto pixels = [bottom] {
            std::vector<uint32_t> out;
            for (int y = 40; y < bottom; ++y)
                for (int x = 0; x < 200; ++x) out.push_back(Pixel(x, y));
            return out;
        };
        const std::vector<uint32_t> fresh = pixels();
        DestroyWindow(main);

        MakeList();
        Fill(c.from);
        Pump();
        const unsigned drawn = CoreScrollBarDrawCount(list);
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        for (int n = 1; n <= c.to; ++n) {
            const std::string name = "Item " + std::to_string(n - 1);  // as Fill names it
            const std::u16string text(name.begin(), name.end());
            SendMessage(list, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)text.c_str());
            // The bar and the client area follow every entry at once; only the drawing waits.
            SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
            GetScrollInfo(list, SB_VERT, &si);
            RECT rc;
            GetClientRect(list, &rc);
            if (n > 4) {
                EXPECT_EQ(si.nMax, n - 1) << n << " entries";
                EXPECT_EQ(rc.right, 198 - sbw) << n << " entries";
            } else {
                EXPECT_EQ(rc.right, 198) << n << " entries";
            }
        }
        Pump();
        EXPECT_EQ(CoreScrollBarDrawCount(list) - drawn, c.draws);
        EXPECT_EQ(pixels(), fresh);
        DestroyWindow(main);
    }
}

TEST_F(ListBoxTest, ANewSizeKeepsASelectionThatWasInViewInView) {
    struct Case {
        const char* name;
        int sel;        // selected by message (-1: none), which scrolls it into view
        int scrollTo;   // then scrolled there by the bar (-1: not)
        int rows;       // the new height in entries
        int top;        // the first entry shown afterwards
    };
    // Ten entries, four shown at first.
    const Case cases[] = {
        {"last row shown, two rows left", 3, -1, 2, 2},
        {"scrolled list, two rows left", 7, -1, 2, 6},
        {"already in the rows left: no scroll", 4, 3, 2, 3},
        {"one row left", 2, -1, 1, 2},
        {"out of view before: the top stays", 0, 5, 2, 5},
        {"no selection: the top stays", -1, 5, 2, 5},
        {"taller: nothing hidden", 9, -1, 6, 4},
    };
    for (const Case& c : cases) {
        MakeList();
        Fill(10);
        SendMessage(list, LB_SETCURSEL, (WPARAM)(INT_PTR)c.sel, 0);
        if (c.scrollTo >= 0) SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.scrollTo), 0);
        MoveWindow(list, 0, 40, 200, c.rows * ItemHeight() + 2, TRUE);
        Pump();
        EXPECT_EQ(Top(), c.top) << c.name;
        EXPECT_EQ(Sel(), c.sel < 0 ? LB_ERR : c.sel) << c.name;
        EXPECT_TRUE(notes.empty()) << c.name;
        DestroyWindow(main);
    }
}

// A list at its last page before a new size is at its last page after it, so that a turn and a
// turn back end where they began; a list elsewhere keeps its top.
TEST_F(ListBoxTest, ANewSizeAndBackKeepTheLastPage) {
    struct Case {
        const char* name;
        int sel;        // selected by message (-1: none)
        int scrollTo;   // then scrolled there by the bar
        int rows;       // the new height in entries, before going back to four
        int top;        // the first entry shown at the new height
        int topBack;    // and back at four rows
    };
    // Ten entries, four shown: the last page starts at entry 6.
    const Case cases[] = {
        {"at the end, no selection, taller", -1, 6, 6, 4, 6},
        {"at the end, a selection out of view, taller", 0, 6, 6, 4, 6},
        {"at the end, no selection, shorter", -1, 6, 2, 8, 6},
        {"at the end, taller than the entries", -1, 6, 12, 0, 0},
        {"elsewhere, taller", -1, 2, 6, 2, 2},
    };
    for (const Case& c : cases) {
        MakeList();
        Fill(10);
        SendMessage(list, LB_SETCURSEL, (WPARAM)(INT_PTR)c.sel, 0);
        SendMessage(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, c.scrollTo), 0);
        ASSERT_EQ(Top(), c.scrollTo) << c.name;
        MoveWindow(list, 0, 40, 200, c.rows * ItemHeight() + 2, TRUE);
        Pump();
        EXPECT_EQ(Top(), c.top) << c.name;
        MoveWindow(list, 0, 40, 200, 4 * ItemHeight() + 2, TRUE);
        Pump();
        EXPECT_EQ(Top(), c.topBack) << c.name << ", back";
        EXPECT_EQ(GetScrollPos(list, SB_VERT), c.topBack) << c.name << ", back";
        EXPECT_EQ(Sel(), c.sel < 0 ? LB_ERR : c.sel) << c.name;
        DestroyWindow(main);
    }
}

TEST_F(ListBoxTest, ColoursOfTheParentAndOfTheSelection) {
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    MakeList();
    s_reactions[main] = [yellow, inner = s_reactions[main]](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
        if (m != WM_CTLCOLORLISTBOX) return inner(h, m, w, l, r);
        r = (LRESULT)yellow;
        return true;
    };
    Fill(3);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    CorePaintAll();
    const int h = ItemHeight();
    EXPECT_EQ(Pixel(150, 41 + h / 2), 0xFFFF00u);           // entry 0, right of its text
    EXPECT_EQ(Pixel(150, 41 + h + h / 2), Rgb(GetSysColor(COLOR_HIGHLIGHT)));  // entry 1
    EXPECT_EQ(Pixel(150, 41 + 3 * h + 1), 0xFFFF00u);       // below the entries
    DestroyWindow(list);
    DeleteObject(yellow);
}

TEST_F(ListBoxTest, DumpShowsEntriesSelectionAndLabelledValues) {
    MakeList();
    Fill(2);
    SendMessage(list, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)u"Say \"hi\"");
    SendMessage(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(Describe(),
              "  count=3 sel=1 top=0\n"
              "  entry 0 \"Item 0\" data=0x3e8\n"
              "  entry 1 \"Item 1\" selected data=0x3e9\n"
              "  entry 2 \"Say \\\"hi\\\"\"\n");
    auto label = [](HWND, int index, LPARAM data, std::string* out, void* context) {
        if (index < 2) *out = *(const std::string*)context + std::to_string(data - 1000);
    };
    const std::string prefix = "record#";
    EXPECT_FALSE(ListBoxSetDataLabel(main, label, nullptr));  // no list box
    EXPECT_TRUE(ListBoxSetDataLabel(list, label, (void*)&prefix));
    EXPECT_EQ(Describe(),
              "  count=3 sel=1 top=0\n"
              "  entry 0 \"Item 0\" data=record#0\n"
              "  entry 1 \"Item 1\" selected data=record#1\n"
              "  entry 2 \"Say \\\"hi\\\"\"\n");
}

// The lookup pages empty and refill the list from inside LBN_SELCHANGE: the list must go on with
// the new entries and touch nothing of the old ones (the sanitizers watch).
TEST_F(ListBoxTest, ParentRefillsInsideTheNotification) {
    MakeList();
    Fill(60, "Old entry with a longer text ");
    onSelChange = [this] {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        Fill(3, "New ");
        SendMessage(list, LB_SETCURSEL, 2, 0);
    };
    SendMessage(list, LB_SETCURSEL, 50, 0);
    SetFocus(list);
    Key(VK_DOWN);
    EXPECT_EQ(notes, std::vector<int>{51});
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Sel(), 2);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Text(2), u"New 2");
    CorePaintAll();
    // By tap as well, with a refill that outgrows the old storage (any entry still held from
    // before would be freed memory), and by a key whose refill leaves nothing.
    onSelChange = [this] {
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        Fill(500, "Grown ");
        SendMessage(list, LB_SETCURSEL, 400, 0);
    };
    TapRow(0);
    EXPECT_EQ(Count(), 500);
    EXPECT_EQ(Sel(), 400);
    EXPECT_EQ(Text(400), u"Grown 400");
    CorePaintAll();
    onSelChange = [this] { SendMessage(list, LB_RESETCONTENT, 0, 0); };
    Key(VK_UP);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Sel(), LB_ERR);
    Key(VK_DOWN);  // an empty list ignores the keys
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(ListBoxTest, ParentMayDestroyTheListInsideTheNotification) {
    MakeList();
    Fill(5);
    onSelChange = [this] { DestroyWindow(list); };
    SetFocus(list);
    Key(VK_DOWN);
    EXPECT_FALSE(IsWindow(list));
    MakeList();
    Fill(5);
    onSelChange = [this] { DestroyWindow(list); };
    TapRow(2);
    EXPECT_FALSE(IsWindow(list));
}

TEST_F(ListBoxTest, IgnoresCharactersAndAsksForArrows) {
    MakeList();
    Fill(3);
    SetFocus(list);
    Key(VK_RETURN, u'\r');
    DeviceChar(u'I');
    Pump();
    EXPECT_EQ(Sel(), LB_ERR);
    EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

}  // namespace
