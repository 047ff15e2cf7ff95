// The application shell's windows in-process, on a fresh window system per test: the icon link
// button, the soft-key relabelling, and the start-up and About box when resources are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AboutDlg.h"
#include "AfxInternal.h"
#include "CoreHost.h"
#include "IconButton.h"
#include "MainFrm.h"
#include "NomvaraApp.h"
#include "PageSupport.h"
#include "ProgramResources.h"
#include "Trace.h"
#include "TreeViewHdl.h"
#include "resource.h"

namespace {

// Counts the button's notifications that reach its parent.
class ButtonParent : public CWnd {
public:
    // Counts the BN_CLICKED notifications from the button; the tests compare it with the number of
    // taps made so far.
    int clicks = 0;

protected:
    void OnLinkClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

// Routes BN_CLICKED from control id IDC_ABOUT_LINK to OnLinkClicked, so the button must be created
// with that id, as MakeButton does.
BEGIN_MESSAGE_MAP(ButtonParent, CWnd)
    ON_BN_CLICKED(IDC_ABOUT_LINK, OnLinkClicked)
END_MESSAGE_MAP()

class AppShellTest : public ::testing::Test {
protected:
    // Sets up a 240x320 core, then the program's resources, then collects every trace line into
    // `trace` so that tests can count host actions instead of performing them.
    void SetUp() override {
        ASSERT_TRUE(CoreInit(240, 320));
        ASSERT_TRUE(RegisterProgramResources());
        SetTraceSink(&AppShellTest::Sink, this);
        AfxInstallMessageFilter();
        // No input ever comes: a loop waiting for some ends instead of hanging the test.
        hooks.wait = [](void*, DWORD) -> BOOL { return FALSE; };
        CoreSetHostHooks(&hooks);
    }
    // Undoes SetUp in reverse order, then registers the full program resources again, so that
    // tables left by RegisterWithoutBar do not reach the next test.
    void TearDown() override {
        AfxDeleteTempObjects();
        CoreSetHostHooks(nullptr);
        SetTraceSink(nullptr, nullptr);
        CoreShutdown();
        RegisterProgramResources();
    }

    // The program's resources without one menu-bar description.
    void RegisterWithoutBar(UINT barId) {
        const ResourceTables& all = ProgramResourceTables();
        for (int i = 0; i < all.rcDataCount; ++i)
            if (all.rcData[i].id != barId) rcData.push_back(all.rcData[i]);
        // Only rcData is swapped in the copy. It points into the fixture's own vector, which
        // therefore has to outlive the registration and cannot be a local.
        ResourceTables tables = all;
        tables.rcData = rcData.data();
        tables.rcDataCount = (int)rcData.size();
        ASSERT_TRUE(RegisterResources(tables));
    }

    // Drains the queue without waiting, stopping at WM_QUIT. Messages that the installed filter
    // claims (CallMsgFilter returns nonzero) are neither translated nor dispatched.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            if (!CallMsgFilter(&msg, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
    }

    // The button covers 10..58 on both axes, so (30,30) lands on it and (150,150) lands on the
    // bare parent.
    void MakeButton(DWORD extraStyle = 0) {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 240, 294,
                                    nullptr, nullptr));
        ASSERT_TRUE(button.Create(nullptr, WS_CHILD | WS_VISIBLE | extraStyle, RECT{10, 10, 58, 58}, &parent,
                                  IDC_ABOUT_LINK));
        Pump();
    }

    // Presses and releases at one point, then pumps, so that the click's notification reaches the
    // parent before the test checks it.
    void Tap(int x, int y) {
        DevicePointer(WM_LBUTTONDOWN, x, y);
        DevicePointer(WM_LBUTTONUP, x, y);
        Pump();
    }

    // Counts matching lines, not occurrences: a line holding `part` twice counts once.
    int TraceCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : trace)
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }

    // Static thunk for the trace sink; `context` is the fixture that SetUp registered.
    static void Sink(const char* line, void* context) { static_cast<AppShellTest*>(context)->trace.push_back(line); }

    CoreHostHooks hooks{};
    std::vector<std::string> trace;
    std::vector<ResourceRcData> rcData;
    ButtonParent parent;
    IconButton_C button;
};

TEST_F(AppShellTest, LinkButtonKeepsAtMost259CharactersOfItsAddress) {
    struct Case {
        std::u16string given;
        bool null;
        std::u16string kept;
    };
    // The prefix has 24 characters, so this address has 300 characters and only its first 259
    // should be kept.
    const std::u16string longUrl = u"https://www.example.com/" + std::u16string(276, u'a');
    const Case cases[] = {
        {u"https://www.example.com/nomva", false, u"https://www.example.com/nomva"},
        {longUrl, false, longUrl.substr(0, 259)},
        {u"", true, u""},
    };
    for (const Case& c : cases) {
        // Each case first stores another address, so the null case shows that null clears the
        // address to empty instead of leaving the old one.
        button.SetURL(u"https://before");
        button.SetURL(c.null ? nullptr : c.given.c_str());
        EXPECT_EQ(std::u16string(button.GetURL()), c.kept);
    }
}

TEST_F(AppShellTest, LinkButtonColourIndexOutsideItsSixColoursIsRefused) {
    struct Case {
        int index;
        DWORD result;
    };
    // -1 and 6 lie just outside the indices 0..5 and are refused with 3. The ends 0 and 5 are
    // accepted with 0 and then read back.
    const Case cases[] = {{-1, 3}, {6, 3}, {0, 0}, {5, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(button.SetColor(c.index, RGB(1, 2, 3), FALSE), c.result) << c.index;
        if (c.result == 0) {
            EXPECT_EQ(button.GetColor(c.index), RGB(1, 2, 3));
        }
    }
}

TEST_F(AppShellTest, LinkButtonClickOpensItsAddressAndTellsItsParent) {
    MakeButton();
    button.SetURL(u"https://www.example.com/nomva");
    Tap(30, 30);
    EXPECT_EQ(TraceCount("shell execute open \"https://www.example.com/nomva\""), 1);
    EXPECT_EQ(parent.clicks, 1);

    // Without an address a click opens nothing, and the parent still hears of it.
    button.SetURL(nullptr);
    Tap(30, 30);
    EXPECT_EQ(TraceCount("shell execute"), 1);
    EXPECT_EQ(parent.clicks, 2);
}

TEST_F(AppShellTest, LinkButtonAsCheckBoxTogglesInsteadOfOpening) {
    MakeButton(BS_CHECKBOX);
    button.SetURL(u"https://www.example.com/nomva");
    // The low five bits hold the button type. Although the button was created with BS_CHECKBOX, it
    // reports BS_OWNERDRAW.
    EXPECT_EQ(button.GetStyle() & 0x1F, (DWORD)BS_OWNERDRAW);
    // The button starts unchecked, so three taps give checked, unchecked, checked.
    const int expected[] = {1, 0, 1};
    for (int check : expected) {
        Tap(30, 30);
        EXPECT_EQ(button.GetCheck(), check);
    }
    EXPECT_EQ(TraceCount("shell execute"), 0);
}

TEST_F(AppShellTest, FlatLinkButtonHoversWhileThePointerIsOverIt) {
    MakeButton();
    DevicePointer(WM_MOUSEMOVE, 30, 30);
    Pump();
    EXPECT_TRUE(button.IsHovered());
    // Leaving it: the hover timer notices within its period.
    DevicePointer(WM_MOUSEMOVE, 150, 150);
    Pump();
    ClockAdvance(60);
    Pump();
    EXPECT_FALSE(button.IsHovered());

    // A button that is not flat never hovers.
    button.SetFlat(FALSE, FALSE);
    DevicePointer(WM_MOUSEMOVE, 30, 30);
    Pump();
    EXPECT_FALSE(button.IsHovered());
}

TEST_F(AppShellTest, SoftKeyLabelStaysWhenTheBarLacksTheButton) {
    MakeButton();
    CCommandBar bar;
    ASSERT_TRUE(bar.Create(&parent));
    ASSERT_TRUE(bar.InsertMenuBar(IDR_MENUBAR_DONE));
    // ID_SOFTKEY1 is not on the IDR_MENUBAR_DONE bar, so no label is traced. ID_DONE is on it, so
    // exactly one trace line with the new label appears.
    SetSoftKeyLabel(&bar, ID_SOFTKEY1, IDS_GO);
    EXPECT_EQ(TraceCount("\"Go\""), 0);
    SetSoftKeyLabel(&bar, ID_DONE, IDS_GO);
    EXPECT_EQ(TraceCount("menubar 130 left \"Go\""), 1);
}

TEST_F(AppShellTest, TreeTellsTheShellOnceEachTimeItGetsTheFocus) {
    MakeButton();
    TreeViewHdl_C tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 60, 240, 200}, &parent, IDC_RECOMMEND_TREE));
    Pump();
    EXPECT_EQ(TraceCount("shell focus"), 0);
    // The counts are cumulative: the first focus on the tree gives 1, moving to the button leaves
    // it at 1, and returning to the tree gives 2.
    const int expected[] = {1, 1, 2};
    const bool toTree[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        if (toTree[i]) tree.SetFocus();
        else button.SetFocus();
        Pump();
        EXPECT_EQ(TraceCount("shell focus"), expected[i]) << i;
    }
    // This line is traced once per focus gain as well, so two gains give 2.
    EXPECT_EQ(TraceCount("mode 2"), 2);
}

TEST_F(AppShellTest, FrameThatCannotBeMadeEndsTheStartUpWithFailure) {
    RegisterWithoutBar(IDR_MAINFRAME);
    // Without the main frame's bar description the frame cannot be made. Start-up returns FALSE
    // before the wait cursor is ever turned on, and ExitInstance then reports a nonzero code.
    EXPECT_FALSE(theApp.InitInstance());
    // The frame deleted itself with its window: nothing refers to it any more.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    EXPECT_EQ(TraceCount("wait cursor on"), 0);
    EXPECT_NE(theApp.ExitInstance(), 0);
}

TEST_F(AppShellTest, AboutBoxWithoutItsMenuBarEndsAtOnce) {
    RegisterWithoutBar(IDR_MENUBAR_ABOUT);
    CAboutDlg about(nullptr);
    // Without soft keys and Back key nobody could leave it: it ends instead of waiting.
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    // The dialog is traced as closed exactly once, even though it never waited for input.
    EXPECT_EQ(TraceCount("dialog closed 106"), 1);
}

}  // namespace
