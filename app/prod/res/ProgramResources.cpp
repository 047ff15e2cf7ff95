// The program's string table, menus, menu bars, dialog templates and custom resources.
#include "ProgramResources.h"

#include "ProgramIcons.h"
#include "resource.h"

namespace {

// ---------------------------------------------------------------------------------------------
// String table. Leading and trailing spaces are part of the texts.

const ResourceString kStrings[] = {
    {IDR_MAINFRAME, u"Nomva - Varlo"},
    {AFX_IDS_APP_TITLE, u"Nomva - Varlo"},
    {IDS_SOFTKEY1, u"SoftKey1"},
    {IDS_MENU, u"Menu"},
    {IDS_ABOUT_TITLE, u"Nomvara 2 - Varlo  "},
    {IDS_ABOUT_VERSION, u"  Version 2.2    "},
    {IDS_LABEL_CUISINE, u"Cuisine: "},
    {IDS_LABEL_ADDRESS, u"Address: "},
    {IDS_LABEL_OPEN, u"Open: "},
    {IDS_LABEL_CLOSE, u"Close: "},
    {IDS_LABEL_PRICE, u"Price: "},
    {IDS_LABEL_WEB, u"Web: "},
    {IDS_LABEL_METRO, u"Metro: "},
    {IDS_LABEL_TRY, u"Try: "},
    {IDS_LABEL_FROM, u"From: "},
    {IDS_LABEL_FAX, u"Fax: "},
    {IDS_LABEL_TEL, u"Tel: "},
    {IDS_LABEL_FEATURE, u"Feature: "},
    {IDS_LABEL_INFO, u"Info: "},
    {IDS_TREE_RECOMMENDED_DISHES, u"Recommended Dishes"},
    {IDS_TREE_REGIONAL_FOOD, u"Regional Food"},
    {IDS_TREE_TYPICAL_MEAL, u"Typical Meal"},
    // The web address the About box's link button opens.
    {IDS_ABOUT_URL, u"https://www.example.com/nomva"},
    {IDS_FOOD_LINK_NOT_FOUND, u"Can't find this food link."},
    {IDS_ABOUT_BUILD, u"Build: "},
    {IDS_ABOUT_COMPANY, u"Nomva Pocket Guides"},
    {IDS_MORE_ITEMS, u"%d+ items. Click here to show full list."},
    {IDS_OPEN_IMAGE_FAILED, u"Can't open image - %s!"},
    {IDS_OPEN_IMAGE_CAPTION, u"Open Image Error"},
    {IDS_ZOOMING, u"Zooming: %d"},
    {IDS_ENGLISH_LABEL, u"English:"},
    {IDS_OPEN_DATABASE_FAILED, u"Can't open database - %s.db!"},
    {IDS_VARLAN_LABEL, u"Varlan:"},
    {IDS_DONE, u"Done"},
    {IDS_CLEAR, u"Clear"},
    {IDS_GO, u"Go"},
    {IDS_ZOOM, u"Zoom"},
    {IDS_TOP, u"Top"},
    {IDS_TREE, u"Tree"},
    {IDS_SOFTKEY2, u"SoftKey2"},
    {IDS_TREE_RECOMMENDED_RESTAURANTS, u"Recommended Restaurants"},
};

// ---------------------------------------------------------------------------------------------
// Menus

const ResourceMenuItem kMainMenuItems[] = {
    {u"&Varlo -> English", ID_VIEW_VARLO_ENGLISH, MF_STRING, nullptr, 0},
    {u"&English -> Varlo", ID_VIEW_ENGLISH_VARLO, MF_STRING, nullptr, 0},
    {u"&Recommend", ID_VIEW_RECOMMEND, MF_STRING, nullptr, 0},
    {u"Res&taurants", ID_VIEW_RESTAURANTS, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"Select &City", ID_SELECT_CITY, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"&About...", ID_APP_ABOUT, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"&Quit", ID_QUIT, MF_STRING, nullptr, 0},
};

// The main frame's menu is one popup whose items are kMainMenuItems. Its length is written out
// because NOMVA_COUNT is defined only further down. The drop-down button in kMainFrameBar names
// sub-menu 0, which is this popup.
const ResourceMenuItem kMainMenu[] = {
    {u"Menu", 0, MF_POPUP, kMainMenuItems, (int)(sizeof kMainMenuItems / sizeof kMainMenuItems[0])},
};

// One item, carrying the command of kDoneBar's only button. Its text repeats IDS_DONE, which
// labels that button, so a changed label has to be changed in both places.
const ResourceMenuItem kDoneMenu[] = {
    {u"Done", ID_DONE, MF_STRING, nullptr, 0},
};

// The items follow kHtmlBar's buttons in order, ID_TOP then ID_TREE, and their texts repeat
// IDS_TOP and IDS_TREE.
const ResourceMenuItem kHtmlMenu[] = {
    {u"Top", ID_TOP, MF_STRING, nullptr, 0},
    {u"Tree", ID_TREE, MF_STRING, nullptr, 0},
};

// The About box's two soft keys, in the same order as the buttons of kAboutBar.
const ResourceMenuItem kAboutMenu[] = {
    {u"SoftKey1", ID_SOFTKEY1, MF_STRING, nullptr, 0},
    {u"SoftKey2", ID_SOFTKEY2, MF_STRING, nullptr, 0},
};

// Defined after the menu tables above, so only the tables from here down use it.
#define NOMVA_COUNT(table) ((int)(sizeof table / sizeof table[0]))

// Ties each menu bar's id to its menu. The four ids are those of kRcData, so a new bar needs an
// entry in both tables.
const ResourceMenu kMenus[] = {
    {IDR_MAINFRAME, kMainMenu, NOMVA_COUNT(kMainMenu)},
    {IDR_MENUBAR_DONE, kDoneMenu, NOMVA_COUNT(kDoneMenu)},
    {IDR_MENUBAR_HTML, kHtmlMenu, NOMVA_COUNT(kHtmlMenu)},
    {IDR_MENUBAR_ABOUT, kAboutMenu, NOMVA_COUNT(kAboutMenu)},
};

// ---------------------------------------------------------------------------------------------
// Menu bars: the bar's id, the number of buttons, then seven words per button from left to
// right: image, command, state, style, label string, 0, sub-menu index in the bar's menu.

constexpr WORD kNoImage = 0xFFFE;      // no image, text only
constexpr WORD kEnabled = 0x04;        // button state: enabled
constexpr WORD kAutoSize = 0x10;       // button style: as wide as its label
constexpr WORD kDropDown = 0x08;       // button style: opens a menu
// Fills the last word of each button without kDropDown. The only drop-down button, Menu on the
// main frame, puts 0 there instead.
constexpr WORD kNoSubMenu = 0xFFFF;

// Two header words plus two buttons of seven words each make 16 words, the count NOMVA_COUNT
// passes in kRcData. The count word, 2, must equal the number of seven-word groups.
const WORD kMainFrameBar[] = {
    IDR_MAINFRAME, 2,
    kNoImage, ID_SOFTKEY1, kEnabled, kAutoSize, IDS_SOFTKEY1, 0, kNoSubMenu,
    kNoImage, ID_SOFTKEY_MENU, kEnabled, kAutoSize | kDropDown, IDS_MENU, 0, 0,
};

// One button: 2 + 7 = 9 words.
const WORD kDoneBar[] = {
    IDR_MENUBAR_DONE, 1,
    kNoImage, ID_DONE, kEnabled, kAutoSize, IDS_DONE, 0, kNoSubMenu,
};

// Two plain buttons, 16 words.
const WORD kHtmlBar[] = {
    IDR_MENUBAR_HTML, 2,
    kNoImage, ID_TOP, kEnabled, kAutoSize, IDS_TOP, 0, kNoSubMenu,
    kNoImage, ID_TREE, kEnabled, kAutoSize, IDS_TREE, 0, kNoSubMenu,
};

// 16 words; the buttons carry the same commands as kAboutMenu, in the same order.
const WORD kAboutBar[] = {
    IDR_MENUBAR_ABOUT, 2,
    kNoImage, ID_SOFTKEY1, kEnabled, kAutoSize, IDS_SOFTKEY1, 0, kNoSubMenu,
    kNoImage, ID_SOFTKEY2, kEnabled, kAutoSize, IDS_SOFTKEY2, 0, kNoSubMenu,
};

// Each menu bar's words and their count, which is in WORDs, not bytes.
const ResourceRcData kRcData[] = {
    {IDR_MAINFRAME, kMainFrameBar, NOMVA_COUNT(kMainFrameBar)},
    {IDR_MENUBAR_DONE, kDoneBar, NOMVA_COUNT(kDoneBar)},
    {IDR_MENUBAR_HTML, kHtmlBar, NOMVA_COUNT(kHtmlBar)},
    {IDR_MENUBAR_ABOUT, kAboutBar, NOMVA_COUNT(kAboutBar)},
};

// ---------------------------------------------------------------------------------------------
// Dialog templates. None has controls: every dialog sizes itself to the screen and makes its
// controls in code.

// WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_FIXEDSYS
constexpr DWORD kFullScreenStyle = 0x80C80048;
// WS_POPUP | WS_CAPTION | DS_SETFONT
constexpr DWORD kExplainStyle = 0x80C00040;
// WS_POPUP | WS_CAPTION | WS_VSCROLL | DS_SETFONT | DS_FIXEDSYS
constexpr DWORD kAboutStyle = 0x80E00048;
// WS_EX_CAPTIONOKBTN
constexpr DWORD kCaptionOkButton = 0x80000000;

// The two explain dialogs differ only in caption, and so do the HTML view and the restaurant
// detail. Only the About box sets kCaptionOkButton in its extended style field.
const ResourceDialogTemplate kDialogs[] = {
    {IDD_HTML_VIEW, u"HTML", kFullScreenStyle, 0, 0, 0, 186, 90, u"MS Shell Dlg", 8, nullptr, 0},
    {IDD_FOOD_EXPLAIN, u"Food", kExplainStyle, 0, 0, 0, 113, 116, u"MS Sans Serif", 8, nullptr, 0},
    {IDD_PHRASE_EXPLAIN, u"Detail", kExplainStyle, 0, 0, 0, 113, 116, u"MS Sans Serif", 8, nullptr,
     0},
    {IDD_RESTAURANT_DETAIL, u"Detail", kFullScreenStyle, 0, 0, 0, 186, 90, u"MS Shell Dlg", 8,
     nullptr, 0},
    {IDD_ABOUTBOX, u"About", kAboutStyle, kCaptionOkButton, 0, 0, 210, 129, u"MS Shell Dlg", 8,
     nullptr, 0},
};

// ---------------------------------------------------------------------------------------------
// Custom resources: the program draws at the display's real resolution.

const WORD kHiResAware[] = {1};

// The data is the single word of kHiResAware, so the count given is 1.
const ResourceCustom kCustom[] = {
    {u"CEUX", u"HI_RES_AWARE", kHiResAware, NOMVA_COUNT(kHiResAware)},
};

// Builds the table of tables, giving each kind its array and length. t starts value-initialised,
// so any field left unset would stay zero or null.
ResourceTables MakeTables() {
    ResourceTables t{};
    t.strings = kStrings;
    t.stringCount = NOMVA_COUNT(kStrings);
    t.menus = kMenus;
    t.menuCount = NOMVA_COUNT(kMenus);
    t.rcData = kRcData;
    t.rcDataCount = NOMVA_COUNT(kRcData);
    t.dialogs = kDialogs;
    t.dialogCount = NOMVA_COUNT(kDialogs);
    // The icon table lives in ProgramIcons.cpp; its length comes back through the pointer to
    // iconCount.
    t.icons = ProgramIcons(&t.iconCount);
    t.custom = kCustom;
    t.customCount = NOMVA_COUNT(kCustom);
    return t;
}

}  // namespace

// Built once, on the first call, as a function-local static, so every later call and
// RegisterProgramResources get the same object. It holds only pointers to the static arrays above,
// so the returned reference stays valid for the whole run.
const ResourceTables& ProgramResourceTables() {
    static const ResourceTables tables = MakeTables();
    return tables;
}

// Registers the same tables that ProgramResourceTables hands out and returns the result of
// RegisterResources unchanged.
BOOL RegisterProgramResources() { return RegisterResources(ProgramResourceTables()); }
