// The edit control: typing and editing keys as the device and the shell deliver them, the
// selection messages, EN_CHANGE, scrolling to the caret, the caret and selection on screen, taps.
#include <string>

#include "ControlsTestSupport.h"

namespace {

constexpr int kId = 4010;

class EditTest : public ControlsTest {
protected:
    HWND main = nullptr;
    HWND edit = nullptr;
    int changes = 0;
    // What the parent should do on EN_CHANGE (besides counting).
    std::function<void()> onChange;

    HWND MakeEdit(const char16_t* text = u"", int width = 200, DWORD style = 0) {
        main = MainWindow();
        s_reactions[main] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
            if (m == WM_COMMAND && LOWORD(w) == kId && HIWORD(w) == EN_CHANGE) {
                EXPECT_EQ((HWND)l, edit);
                ++changes;
                if (onChange) onChange();
                return true;
            }
            return false;
        };
        edit = Control(WC_EDIT, text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, 10, 20, width,
                       22, main, kId);
        SetFocus(edit);
        Pump();
        return edit;
    }
    std::u16string Text() const {
        std::u16string t((size_t)GetWindowTextLength(edit) + 1, u'\0');
        t.resize((size_t)GetWindowText(edit, t.data(), (int)t.size()));
        return t;
    }
    std::pair<int, int> Sel() const {
        DWORD start = 99, end = 99;
        const LRESULT packed = SendMessage(edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(LOWORD(packed), start);
        EXPECT_EQ(HIWORD(packed), end);
        return {(int)start, (int)end};
    }
    std::string Describe() const {
        std::string out;
        SendMessage(edit, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
        return out;
    }
    int Scroll() const { return std::stoi(Describe().substr(Describe().find("scroll=") + 7)); }
};

// Input steps as a small script: "k:X" a key-down with its character and a key-up (as the
// headless `key X`), "t:TEXT" characters alone (as SDL text input), "v:N" a virtual key without a
// character, "S+" / "S-" Shift down / up, "back" the shell handing on the Back key.
void Feed(HWND edit, const std::vector<std::string>& steps) {
    for (const std::string& s : steps) {
        if (s.rfind("k:", 0) == 0) {
            const char c = s[2];
            const UINT vk = (c >= 'a' && c <= 'z') ? (UINT)(c - 32) : (UINT)c;
            DeviceKeyDown(vk, (WCHAR)c);
            DeviceKeyUp(vk);
        } else if (s.rfind("t:", 0) == 0) {
            for (char c : s.substr(2)) DeviceChar((WCHAR)c);
        } else if (s.rfind("v:", 0) == 0) {
            const UINT vk = (UINT)std::stoi(s.substr(2));
            DeviceKeyDown(vk, 0);
            DeviceKeyUp(vk);
        } else if (s == "S+") {
            DeviceKeyDown(VK_SHIFT, 0);
        } else if (s == "S-") {
            DeviceKeyUp(VK_SHIFT);
        } else if (s == "back") {
            SendMessage(edit, WM_KEYDOWN, VK_BACK, 1);
            SendMessage(edit, WM_CHAR, VK_BACK, 1);
            SendMessage(edit, WM_KEYUP, VK_BACK, 1 | (3L << 30));
        }
    }
}

struct KeyCase {
    const char* name;
    const char16_t* start;
    int selStart, selEnd;  // set before the keys (-2: leave the caret at 0)
    std::vector<std::string> steps;
    const char16_t* text;
    int wantStart, wantEnd;
    int wantChanges;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

const std::string kLeft = "v:" + std::to_string(VK_LEFT);
const std::string kRight = "v:" + std::to_string(VK_RIGHT);
const std::string kHome = "v:" + std::to_string(VK_HOME);
const std::string kEnd = "v:" + std::to_string(VK_END);
const std::string kDelete = "v:" + std::to_string(VK_DELETE);

const KeyCase kKeyCases[] = {
    {"KeyDownPlusCharTypesOnce", u"", -2, 0, {"k:a", "k:b", "k:c"}, u"abc", 3, 3, 3},
    {"CharsAloneType", u"", -2, 0, {"t:xyz"}, u"xyz", 3, 3, 3},
    {"ShellBackDeletesOneCharacter", u"abc", 3, 3, {"back"}, u"ab", 2, 2, 1},
    {"BackTwiceDeletesTwo", u"abc", 3, 3, {"back", "back"}, u"a", 1, 1, 2},
    {"BackAtStartChangesNothing", u"abc", 0, 0, {"back"}, u"abc", 0, 0, 0},
    {"BackRemovesTheSelection", u"hello", 1, 3, {"back"}, u"hlo", 1, 1, 1},
    {"EnterAndItsReturnCharAreIgnored", u"ab", 2, 2, {"k:\r", "t:\r\n\t\x1b"}, u"ab", 2, 2, 0},
    {"LeftThenTypeInserts", u"ac", 2, 2, {kLeft, "t:b"}, u"abc", 2, 2, 1},
    {"HomeAndEnd", u"bc", 2, 2, {kHome, "t:a", kEnd, "t:d"}, u"abcd", 4, 4, 2},
    {"TypingReplacesTheSelection", u"hello", 0, -1, {"t:x"}, u"x", 1, 1, 1},
    {"LeftCollapsesToTheSelectionStart", u"hello", 1, 4, {kLeft}, u"hello", 1, 1, 0},
    {"RightCollapsesToTheSelectionEnd", u"hello", 1, 4, {kRight}, u"hello", 4, 4, 0},
    {"ShiftRightExtends", u"abc", 0, 0, {"S+", kRight, kRight, "S-"}, u"abc", 0, 2, 0},
    {"ShiftHomeSelectsToTheStart", u"abc", 2, 2, {"S+", kHome, "S-"}, u"abc", 0, 2, 0},
    {"DeleteRemovesAfterTheCaret", u"abc", 0, 0, {kDelete}, u"bc", 0, 0, 1},
    {"DeleteAtTheEndChangesNothing", u"abc", 3, 3, {kDelete}, u"abc", 3, 3, 0},
    {"CtrlASelectsAll", u"abc", 1, 1, {"t:\x01"}, u"abc", 0, 3, 0},
    {"LeftAndRightStopAtTheEnds", u"ab", 0, 0, {kLeft, kRight, kRight, kRight}, u"ab", 2, 2, 0},
};

class EditKeyTest : public EditTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditKeyTest, KeysGiveTextSelectionAndChanges) {
    const KeyCase& c = GetParam();
    MakeEdit(c.start);
    if (c.selStart != -2) SendMessage(edit, EM_SETSEL, (WPARAM)(INT_PTR)c.selStart, (LPARAM)c.selEnd);
    Feed(edit, c.steps);
    Pump();
    EXPECT_EQ(Text(), std::u16string(c.text));
    EXPECT_EQ(Sel(), std::make_pair(c.wantStart, c.wantEnd));
    EXPECT_EQ(changes, c.wantChanges);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditTest, SurrogatePairsMoveAndDeleteWhole) {
    MakeEdit(u"a\U0001F600b");  // a, a pair, b: four units
    SendMessage(edit, EM_SETSEL, 3, 3);
    Feed(edit, {kLeft});  // over the pair
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
    SendMessage(edit, EM_SETSEL, 2, 2);  // inside the pair: moved to its start
    EXPECT_EQ(Sel(), std::make_pair(1, 1));
    SendMessage(edit, EM_SETSEL, 3, 3);
    Feed(edit, {"back"});
    Pump();
    EXPECT_EQ(Text(), u"ab");
}

TEST_F(EditTest, SelectionMessages) {
    MakeEdit(u"hello");
    struct Case {
        INT_PTR start;
        LPARAM end;
        int wantStart, wantEnd, wantCaret;
    };
    const Case cases[] = {
        {0, -1, 0, 5, 5},   // all
        {4, 1, 1, 4, 1},    // backwards: the caret at the end given
        {2, 2, 2, 2, 2},    // a caret only
        {10, 20, 5, 5, 5},  // past the text: the end
        {-1, 0, 5, 5, 5},   // -1 removes the selection and keeps the caret
    };
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, (WPARAM)c.start, c.end);
        EXPECT_EQ(Sel(), std::make_pair(c.wantStart, c.wantEnd)) << c.start << "," << c.end;
        EXPECT_NE(Describe().find("caret=" + std::to_string(c.wantCaret)), std::string::npos) << Describe();
    }
    // Null result pointers are allowed.
    SendMessage(edit, EM_SETSEL, 1, 3);
    EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELRESULT(1, 3));
    EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, ClearAndSetTextReportChanges) {
    MakeEdit(u"hello");
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Text(), u"");
    EXPECT_EQ(changes, 1);
    // Nothing selected: nothing to clear, nothing reported.
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(changes, 1);
    SetWindowText(edit, u"new text");
    EXPECT_EQ(Text(), u"new text");
    EXPECT_EQ(Sel(), std::make_pair(0, 0));
    EXPECT_EQ(changes, 2);
    // WM_GETTEXT cuts to the buffer and terminates.
    char16_t small[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 4, (LPARAM)small), 3);
    EXPECT_EQ(std::u16string(small), u"new");
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, (LPARAM)small), 0);
}

TEST_F(EditTest, LimitRefusesTypingButNotSetText) {
    MakeEdit();
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 3);
    Feed(edit, {"t:abcd"});
    Pump();
    EXPECT_EQ(Text(), u"abc");
    EXPECT_EQ(changes, 3);
    // A full box still takes a character that replaces a selection.
    SendMessage(edit, EM_SETSEL, 1, 2);
    Feed(edit, {"t:X"});
    Pump();
    EXPECT_EQ(Text(), u"aXc");
    SetWindowText(edit, u"longer than three");
    EXPECT_EQ(Text(), u"longer than three");
    SendMessage(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_GT(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 1000000);
}

TEST_F(EditTest, AnswersTheDialogCodeAndKeepsItsFont) {
    MakeEdit();
    EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    LOGFONT lf{};
    lf.lfHeight = -20;
    HFONT font = CreateFontIndirect(&lf);
    SendMessage(edit, WM_SETFONT, (WPARAM)font, TRUE);
    EXPECT_EQ((HFONT)SendMessage(edit, WM_GETFONT, 0, 0), font);
    DestroyWindow(edit);
    DeleteObject(font);
}

TEST_F(EditTest, ScrollsSidewaysToKeepTheCaretInView) {
    MakeEdit(u"", 40);
    RECT client;
    GetClientRect(edit, &client);
    Feed(edit, {"t:the quick brown fox jumps over"});
    Pump();
    const int scrolled = Scroll();
    EXPECT_GT(scrolled, 0);
    // The caret's pixel column lies inside the client area: some ink in the last columns.
    const RECT right{10 + 1 + client.right - 6, 21, 10 + 1 + client.right, 21 + client.bottom};
    EXPECT_GT(InkBox(right, 0xFFFFFF).right, 0);
    Feed(edit, {kHome});
    Pump();
    EXPECT_EQ(Scroll(), 0);
    // EM_SETSEL alone does not scroll; EM_SCROLLCARET does.
    SendMessage(edit, EM_SETSEL, 31, 31);
    EXPECT_EQ(Scroll(), 0);
    SendMessage(edit, EM_SCROLLCARET, 0, 0);
    EXPECT_EQ(Scroll(), scrolled);
    // Deleting the text brings the scroll back within it.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(Scroll(), 0);
}

TEST_F(EditTest, CaretBlinksAndSelectionShowsOnlyWithTheFocus) {
    MakeEdit(u"");
    const RECT area{11, 21, 40, 41};  // the client area's left part
    auto ink = [&] {
        CorePaintAll();
        return InkBox(area, 0xFFFFFF);
    };
    // An empty focused box shows just the caret at its left.
    RECT caret = ink();
    EXPECT_EQ(caret.right - caret.left, 1);
    EXPECT_GT(caret.bottom - caret.top, 8);
    ClockAdvance(500);
    Pump();
    EXPECT_EQ(ink().right, 0) << "blinked off";
    ClockAdvance(500);
    Pump();
    EXPECT_EQ(ink().right, caret.right) << "blinked on";
    // A keystroke shows it at once, after the text.
    ClockAdvance(500);
    Pump();
    Feed(edit, {"t:ab"});
    Pump();
    EXPECT_GT(ink().right, caret.right);

    SendMessage(edit, EM_SETSEL, 0, -1);
    CorePaintAll();
    const uint32_t highlight = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    auto hasHighlight = [&] {
        CorePaintAll();
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (Pixel(x, y) == highlight) return true;
        return false;
    };
    EXPECT_TRUE(hasHighlight());
    SetFocus(main);
    EXPECT_FALSE(hasHighlight()) << "hidden without the focus";
    SetWindowLong(edit, GWL_STYLE, GetWindowLong(edit, GWL_STYLE) | ES_NOHIDESEL);
    InvalidateRect(edit, nullptr, TRUE);
    EXPECT_TRUE(hasHighlight()) << "kept with ES_NOHIDESEL";
}

TEST_F(EditTest, ParentColoursTheBox) {
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    MakeEdit(u"ab");
    s_reactions[main] = [red](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m != WM_CTLCOLOREDIT) return false;
        SetTextColor((HDC)w, RGB(0, 0, 255));
        r = (LRESULT)red;
        return true;
    };
    InvalidateRect(edit, nullptr, TRUE);
    CorePaintAll();
    EXPECT_EQ(Pixel(200, 30), 0xFF0000u);
    // The border is the window system's frame, not the brush.
    EXPECT_EQ(Pixel(10, 20), Rgb(GetSysColor(COLOR_WINDOWFRAME)));
    DestroyWindow(edit);
    DeleteObject(red);
}

TEST_F(EditTest, TapFocusesAndPlacesTheCaret) {
    MakeEdit(u"abcdef");
    SetFocus(main);
    Pump();
    TapAt(12, 31);  // before the first character
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Sel(), std::make_pair(0, 0));
    TapAt(200, 31);  // right of the text
    Pump();
    EXPECT_EQ(Sel(), std::make_pair(6, 6));
    EXPECT_EQ(changes, 0);
}

TEST_F(EditTest, ParentMayDestroyTheBoxInItsChangeHandler) {
    MakeEdit(u"abc");
    onChange = [this] { DestroyWindow(edit); };
    SendMessage(edit, EM_SETSEL, 3, 3);
    Feed(edit, {"back", "t:x"});
    Pump();
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(changes, 1);
}

}  // namespace
