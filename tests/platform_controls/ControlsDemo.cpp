// A small program on raw windows that shows the edit box and the list box in a modal dialog, as
// a lookup page uses them: every change of the text refills the list with the dishes that start
// with it (the dish of exactly that name, or the only one, selected), Up and Down move between
// the box and the list, a choice in the list shows beside "Chosen:", and the Back key deletes a
// character in the box (handed on by the shell) or closes the dialog from the list. Enter ends
// the dialog with OK. The program's exit code is 40 + the dialog's result. The dump labels each
// entry's value with the dish's number.
#include <string>
#include <vector>

#include "Controls.h"
#include "CoreHost.h"
#include "Host.h"
#include "ShellHelpers.h"
#include "Trace.h"
#include "User.h"

namespace {

constexpr int kLabelId = 200;
constexpr int kEditId = 201;
constexpr int kListId = 202;
constexpr int kChosenId = 203;
constexpr int kBackHotKey = 1;

struct Dish {
    int number;
    const char16_t* name;
};

const Dish kDishes[] = {
    {1, u"Barley soup"},      {2, u"Bean stew"},        {3, u"Beetroot salad"},   {4, u"Bread & butter"},
    {5, u"Buckwheat"},        {6, u"Cabbage rolls"},    {7, u"Carp in aspic"},    {8, u"Cheese dumplings"},
    {9, u"Cherry pie"},       {10, u"Chicken broth"},   {11, u"Cucumber salad"},  {12, u"Dumplings"},
    {13, u"Fish soup"},       {14, u"Goulash"},         {15, u"Honey cake"},      {16, u"Lentil soup"},
    {17, u"Mushroom pie"},    {18, u"Noodles"},         {19, u"Pancakes"},        {20, u"Plum dumplings"},
    {21, u"Poppy seed roll"}, {22, u"Pork roast"},      {23, u"Potato pancakes"}, {24, u"Rye bread"},
    {25, u"Sauerkraut"},      {26, u"Sausages"},        {27, u"Sour soup"},       {28, u"Stuffed peppers"},
    {29, u"Trout"},           {30, u"Walnut cake"},
};

const ResourceDialogControl kControls[] = {
    {WC_STATIC, u"Dish:", kLabelId, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, 0, 4, 6, 24, 9},
    {WC_EDIT, u"", kEditId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 30, 4, 122, 12},
    {WC_LISTBOX, u"", kListId,
     WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY, 0, 4, 20, 148, 120},
    {WC_STATIC, u"Chosen: none", kChosenId, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, 4, 146, 148,
     9},
    {WC_BUTTON, u"OK", IDOK, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 56, 160, 44, 14},
};

const ResourceDialogTemplate kDialog = {
    1, u"Controls", WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE, 0, 0, 0, 156, 180, u"MS Shell Dlg", 8,
    kControls, (int)(sizeof kControls / sizeof kControls[0])};

WNDPROC g_editProc;
WNDPROC g_listProc;

std::u16string TextOf(HWND hwnd) {
    std::u16string text((size_t)GetWindowTextLength(hwnd) + 1, u'\0');
    text.resize((size_t)GetWindowText(hwnd, text.data(), (int)text.size()));
    return text;
}

bool StartsWithNoCase(const std::u16string& text, const std::u16string& prefix) {
    auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? (char16_t)(c + 32) : c; };
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i])) return false;
    return true;
}

void ShowChosen(HWND dialog) {
    HWND list = GetDlgItem(dialog, kListId);
    const int sel = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
    const Dish* dish = sel == LB_ERR ? nullptr : (const Dish*)SendMessage(list, LB_GETITEMDATA, (WPARAM)sel, 0);
    std::u16string text = u"Chosen: ";
    text += dish ? dish->name : u"none";
    SetDlgItemText(dialog, kChosenId, text.c_str());
}

// The whole list anew for the box's text, from inside the box's EN_CHANGE.
void Refill(HWND dialog) {
    HWND list = GetDlgItem(dialog, kListId);
    const std::u16string typed = TextOf(GetDlgItem(dialog, kEditId));
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    std::vector<const Dish*> found;
    if (!typed.empty())
        for (const Dish& d : kDishes)
            if (StartsWithNoCase(d.name, typed)) found.push_back(&d);
    int sel = -1;
    for (const Dish* d : found) {
        const LRESULT index = SendMessage(list, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)d->name);
        if (index < 0) continue;
        SendMessage(list, LB_SETITEMDATA, (WPARAM)index, (LPARAM)d);
        if (sel < 0 && (typed == d->name || found.size() == 1)) sel = (int)index;
    }
    if (sel >= 0) SendMessage(list, LB_SETCURSEL, (WPARAM)sel, 0);
    ShowChosen(dialog);
}

void LabelDish(HWND, int, LPARAM data, std::string* label, void*) {
    if (data) *label = "dish#" + std::to_string(((const Dish*)data)->number);
}

// The box hands Up and Down to the list, as an input box of a lookup page does.
LRESULT EditSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN)) {
        SetFocus(GetDlgItem(GetParent(hwnd), kListId));
        return 0;
    }
    return CallWindowProc(g_editProc, hwnd, message, wParam, lParam);
}

// Up on the first entry (or in an empty list) goes back to the box with its text selected.
LRESULT ListSubclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_UP && SendMessage(hwnd, LB_GETCURSEL, 0, 0) <= 0) {
        HWND edit = GetDlgItem(GetParent(hwnd), kEditId);
        SetFocus(edit);
        SendMessage(edit, EM_SETSEL, 0, -1);
        SendMessage(edit, EM_SCROLLCARET, 0, 0);
        return 0;
    }
    return CallWindowProc(g_listProc, hwnd, message, wParam, lParam);
}

INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HWND edit = GetDlgItem(dialog, kEditId);
        HWND list = GetDlgItem(dialog, kListId);
        g_editProc = (WNDPROC)SetWindowLongPtr(edit, GWLP_WNDPROC, (LONG_PTR)EditSubclass);
        g_listProc = (WNDPROC)SetWindowLongPtr(list, GWLP_WNDPROC, (LONG_PTR)ListSubclass);
        ListBoxSetDataLabel(list, LabelDish, nullptr);
        RegisterHotKey(dialog, kBackHotKey, 0, VK_TBACK);
        SetFocus(edit);
        return FALSE;  // the focus is set
    }
    case WM_HOTKEY:
        if (wParam != kBackHotKey) return FALSE;
        if (GetFocus() == GetDlgItem(dialog, kEditId)) ShellSendBackToFocusWindow(message, wParam, lParam);
        else EndDialog(dialog, IDCANCEL);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kEditId:
            if (HIWORD(wParam) == EN_CHANGE) Refill(dialog);
            return TRUE;
        case kListId:
            if (HIWORD(wParam) == LBN_SELCHANGE) ShowChosen(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            PlatformTrace("demo: dialog ends with %d", (int)LOWORD(wParam));
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
        }
    case WM_DESTROY: UnregisterHotKey(dialog, kBackHotKey); return FALSE;
    default: return FALSE;
    }
}

}  // namespace

int AfxProgramMain() {
    if (!InitControlClasses()) return 1;
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &kDialog, nullptr, DialogProc, 0);
    return 40 + (int)result;
}
