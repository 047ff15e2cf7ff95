/*
 * Defines a small set of resource tables (strings, dialog templates, menus, bar data and icons)
 * and bundles them into `kTables`, which each AfxTest registers in SetUp. TearDown undoes SetUp in
 * reverse order: the core is shut down before the resources are unregistered. The trace sink is
 * given the fixture itself as context, so each test collects only its own lines into `m_trace`.
 * `Pump` runs the queue through the framework's message filter.
 */
#include "AfxTestSupport.h"

#include "AfxInternal.h"

namespace {

// Ids 5174 to 5176 are the same numbers that appear in the bar word arrays below.
const ResourceString kStrings[] = {
    {kIdsFrameTitle, u"Test Frame\nmore"},
    {AFX_IDS_APP_TITLE, u"Test App"},
    {kIdsHello, u"Hello"},
    {kIdsFormat, u"%d+ items of %s"},
    {5174, u"Done"},
    {5175, u"Left"},
    {5176, u"Menu"},
};

const ResourceDialogTemplate kDialogs[] = {
    {kIddEmpty, u"First", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 80, u"MS Sans Serif", 8, nullptr, 0},
    {kIddSecond, u"Second", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 80, u"MS Sans Serif", 8, nullptr, 0},
    {kIddThird, u"Third", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 100, 80, u"MS Sans Serif", 8, nullptr, 0},
};

// Separators have no text and command id 0.
const ResourceMenuItem kMainPopupItems[] = {
    {u"&Page 0", kIdPage0, MF_STRING, nullptr, 0},
    {u"&Page 1", kIdPage1, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"Select &City", kIdCity, MF_STRING, nullptr, 0},
    {nullptr, 0, MF_SEPARATOR, nullptr, 0},
    {u"&About...", ID_APP_ABOUT, MF_STRING, nullptr, 0},
    {u"&Quit", kIdQuit, MF_STRING, nullptr, 0},
};
const ResourceMenuItem kMainMenuItems[] = {
    {u"Menu", 0, MF_POPUP, kMainPopupItems, 7},
};
const ResourceMenuItem kDoneMenuItems[] = {
    {u"Done", kIdDone, MF_STRING, nullptr, 0},
};
const ResourceMenu kMenus[] = {
    {kIdrBar, kMainMenuItems, 1},
    {kIdrDoneBar, kDoneMenuItems, 1},
};
const WORD kBarWords[] = {kIdrBar, 2, 0xFFFE, kIdSoftKey1, 4, 0x10, 5175, 0, 0xFFFF,
                          0xFFFE, kIdMenuKey, 4, 0x18, 5176, 0, 0};
const WORD kDoneBarWords[] = {kIdrDoneBar, 1, 0xFFFE, kIdDone, 4, 0x10, 5174, 0, 0xFFFF};
// The counts are computed from the arrays, so they stay right when words are added or removed.
const ResourceRcData kRcData[] = {
    {kIdrBar, kBarWords, (int)(sizeof kBarWords / sizeof kBarWords[0])},
    {kIdrDoneBar, kDoneBarWords, (int)(sizeof kDoneBarWords / sizeof kDoneBarWords[0])},
};

const ResourcePaletteEntry kPalette[] = {{'r', 0xFFFF0000u}, {'k', 0xFF000000u}, {'w', 0xFFFFFFFFu}};
// Each row has one character per pixel, and the characters are looked up in kPalette. The row
// length and row count match the width and height given in the art entries.
const char* const kMarkerRows[] = {"..rr", ".rrr", "rrrr", "kkkk"};
const char* const kPlainRows[] = {"wkw", "kwk"};
const char* const kBig[] = {"rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
                            "rrrrrrrr", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"};
const char* const kSmall[] = {"kk", "kk"};
const ResourceIconArt kMarkerArt[] = {{4, 4, TRUE, kPalette, 3, kMarkerRows}};
const ResourceIconArt kPlainArt[] = {{3, 2, FALSE, kPalette, 3, kPlainRows}};
// One icon with two sizes of art, 8 x 8 and 2 x 2.
const ResourceIconArt kTwoSizesArt[] = {{8, 8, TRUE, kPalette, 3, kBig}, {2, 2, TRUE, kPalette, 3, kSmall}};
const ResourceIcon kIcons[] = {
    {kIdiMarker, kMarkerArt, 1},
    {kIdiPlain, kPlainArt, 1},
    {kIdiTwoSizes, kTwoSizesArt, 2},
};

// The final null/0 pair is an empty table of the remaining kind.
const ResourceTables kTables = {
    kStrings, (int)(sizeof kStrings / sizeof kStrings[0]),
    kMenus, (int)(sizeof kMenus / sizeof kMenus[0]),
    kRcData, (int)(sizeof kRcData / sizeof kRcData[0]),
    kDialogs, (int)(sizeof kDialogs / sizeof kDialogs[0]),
    kIcons, (int)(sizeof kIcons / sizeof kIcons[0]),
    nullptr, 0,
};

}  // namespace

void AfxTest::SetUp() {
    ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
    ASSERT_TRUE(RegisterResources(kTables));
    SetTraceSink(&AfxTest::Sink, this);
    // The framework's filter, as its loops install it.
    AfxInstallMessageFilter();
}

void AfxTest::TearDown() {
    AfxDeleteTempObjects();
    SetTraceSink(nullptr, nullptr);
    CoreShutdown();
    UnregisterResources();
}

void AfxTest::Sink(const char* line, void* context) {
    static_cast<AfxTest*>(context)->m_trace.push_back(line);
}

bool AfxTest::TraceHas(const std::string& part) const {
    for (const std::string& line : m_trace)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Unlike the lookup fixture's Pump, this one does not paint afterwards.
void AfxTest::Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        if (!CallMsgFilter(&msg, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}
