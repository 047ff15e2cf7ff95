// Message sequences of creation, destruction, show and hide, moves, focus and activation: each
// case builds a few windows, clears the log, runs one action and compares every message sent
// with the expected table.
#include <map>

#include "CoreTestSupport.h"

namespace {

// Declared ahead so that Step can take a Ctx by reference before Ctx is defined.
struct Ctx;
using Step = std::function<void(Ctx&)>;

// One table row. Messages sent during setup are discarded by the log clear that follows it. Every
// message the action sends must equal expected, in order, with nothing extra. An empty list means
// the action must send nothing at all.
struct SeqCase {
    const char* name;
    Step setup;
    Step action;
    std::vector<Expect> expected;
    Step check;  // may be null
};

// The windows a case creates, keyed by the names used in its expected table. operator[] uses at(),
// so an unregistered name throws std::out_of_range instead of yielding a null handle.
struct Ctx {
    CoreTest* test;
    std::map<std::string, HWND> windows;
    // Lets an action hand a return value, such as a failed creation's handle, to its check.
    HWND result = nullptr;
    HWND operator[](const std::string& n) { return windows.at(n); }
};

// Creates windows and registers them by name in the Ctx. The table's E(...) entries refer to
// windows by name, so every window a case mentions must come from these helpers.
class SequenceTest : public CoreTest, public ::testing::WithParamInterface<SeqCase> {
public:
    // Every child is placed at 0,0 with size 50x40, visible unless told otherwise.
    // SameSizeSendsNoWmSize relies on that 50x40.
    HWND ChildOf(Ctx& c, const char* name, const char* parent, DWORD style = WS_CHILD | WS_VISIBLE) {
        HWND h = Child(name, c[parent], 0, 0, 50, 40, style);
        c.windows[name] = h;
        return h;
    }
    // The owner name is looked up only when given, so an unknown owner throws while a null owner
    // makes an unowned popup.
    HWND Top(Ctx& c, const char* name, const char* owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE) {
        HWND h = TopLevel(name, style, owner ? c[owner] : nullptr);
        c.windows[name] = h;
        return h;
    }
};

// A frame "F" with two visible children "a" and "b"; "a" has the focus.
SequenceTest* g_self = nullptr;
// Calls through g_self, so it works only after the test body has set g_self. The children are
// created a then b.
void FrameWithTwo(Ctx& c) {
    g_self->Top(c, "F");
    g_self->ChildOf(c, "a", "F");
    g_self->ChildOf(c, "b", "F");
    // These focus messages come before the log is cleared, so no case's table includes them.
    SetFocus(c["a"]);
}

// The case names become the test names, so each must be unique and a valid identifier.
const std::vector<SeqCase> kCases = {
    {"CreateHiddenChild",
     [](Ctx& c) { g_self->Top(c, "F"); },
     [](Ctx& c) { g_self->ChildOf(c, "c", "F", WS_CHILD); },
     {E("c", WM_NCCREATE), E("c", WM_CREATE), E("c", WM_SIZE), E("c", WM_MOVE)},
     [](Ctx& c) { EXPECT_FALSE(IsWindowVisible(c["c"])); }},
    {"CreateVisibleChild",
     [](Ctx& c) { g_self->Top(c, "F"); },
     [](Ctx& c) { g_self->ChildOf(c, "c", "F"); },
     {E("c", WM_NCCREATE), E("c", WM_CREATE), E("c", WM_SIZE), E("c", WM_MOVE),
      EW("c", WM_SHOWWINDOW, TRUE), E("c", WM_WINDOWPOSCHANGING), E("c", WM_WINDOWPOSCHANGED)},
     [](Ctx& c) {
         EXPECT_TRUE(IsWindowVisible(c["c"]));
         EXPECT_NE(GetFocus(), c["c"]);  // a child is not focused by being created
     }},
    {"CreateFirstTopLevelActivatesIt",
     [](Ctx&) {},
     [](Ctx& c) { g_self->Top(c, "F"); },
     {E("F", WM_NCCREATE), E("F", WM_CREATE), E("F", WM_SIZE), E("F", WM_MOVE),
      EW("F", WM_SHOWWINDOW, TRUE), E("F", WM_WINDOWPOSCHANGING), E("F", WM_WINDOWPOSCHANGED),
      EW("F", WM_NCACTIVATE, TRUE), EW("F", WM_ACTIVATE, WA_ACTIVE), EW("F", WM_SETFOCUS, 0)},
     [](Ctx& c) {
         // With no other window open, creating the first top-level both activates it and gives it
         // the focus, as the WM_ACTIVATE and WM_SETFOCUS entries in this row show.
         EXPECT_EQ(GetActiveWindow(), c["F"]);
         EXPECT_EQ(GetFocus(), c["F"]);
     }},
    {"CreateOwnedPopupTakesActivationAndFocus",
     FrameWithTwo,
     [](Ctx& c) { g_self->Top(c, "D", "F"); },
     {E("D", WM_NCCREATE), E("D", WM_CREATE), E("D", WM_SIZE), E("D", WM_MOVE),
      E("D", WM_SHOWWINDOW), E("D", WM_WINDOWPOSCHANGING), E("D", WM_WINDOWPOSCHANGED),
      EW("F", WM_NCACTIVATE, FALSE), EW("F", WM_ACTIVATE, WA_INACTIVE), EW("D", WM_NCACTIVATE, TRUE),
      EW("D", WM_ACTIVATE, WA_ACTIVE), E("a", WM_KILLFOCUS), E("D", WM_SETFOCUS)},
     [](Ctx& c) {
         EXPECT_EQ(GetActiveWindow(), c["D"]);
         EXPECT_EQ(GetParent(c["D"]), c["F"]);  // a top-level window's parent is its owner
         // GW_OWNER and GetParent agree for an owned popup.
         EXPECT_EQ(GetWindow(c["D"], GW_OWNER), c["F"]);
     }},
    {"CreateFailingInWmCreateGetsOnlyNcDestroy",
     [](Ctx& c) { g_self->Top(c, "F"); },
     [](Ctx& c) {
         // This class is outside the CoreTest helpers, so its window procedure appends to s_log
         // itself. The lambda captures nothing, which lets it convert to a plain function pointer.
         WNDCLASS wc{};
         wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
             CoreTest::s_log.push_back(LoggedMessage{h, m, w, l});
             // Returning -1 from WM_CREATE makes CreateWindowEx fail and destroy the window. The
             // table expects WM_NCDESTROY to follow with no WM_DESTROY before it.
             if (m == WM_CREATE) return -1;
             return DefWindowProc(h, m, w, l);
         };
         wc.lpszClassName = u"Refuser";
         RegisterClass(&wc);
         // The parent is F, so the check below can confirm that F ends up with no child.
         c.result = CreateWindowEx(0, u"Refuser", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, c["F"],
                                   nullptr, nullptr, nullptr);
         // The log names windows by handle; name the failed one after the fact.
         for (const LoggedMessage& m : CoreTest::s_log) CoreTest::s_names.emplace(m.hwnd, "x");
     },
     {E("x", WM_NCCREATE), E("x", WM_CREATE), E("x", WM_NCDESTROY)},
     [](Ctx& c) {
         // A refused creation returns a null handle.
         EXPECT_EQ(c.result, nullptr);
         for (const auto& kv : CoreTest::s_names)
             if (kv.second == "x") {
                 // The handle logged for the refused window no longer names a window.
                 EXPECT_FALSE(IsWindow(kv.first));
             }
         EXPECT_EQ(GetWindow(c["F"], GW_CHILD), nullptr);
     }},
    {"HideChild",
     FrameWithTwo,
     [](Ctx& c) { ShowWindow(c["b"], SW_HIDE); },
     {EW("b", WM_SHOWWINDOW, FALSE), E("b", WM_WINDOWPOSCHANGING), E("b", WM_WINDOWPOSCHANGED)},
     [](Ctx& c) { EXPECT_EQ(GetFocus(), c["a"]); }},
    {"HideFocusedChildGivesFocusToParent",
     FrameWithTwo,
     [](Ctx& c) { ShowWindow(c["a"], SW_HIDE); },
     {EW("a", WM_SHOWWINDOW, FALSE), E("a", WM_WINDOWPOSCHANGING), E("a", WM_WINDOWPOSCHANGED),
      E("a", WM_KILLFOCUS), E("F", WM_SETFOCUS)},
     [](Ctx& c) { EXPECT_EQ(GetFocus(), c["F"]); }},
    {"HidePageWhoseChildHasTheFocusLeavesTheFocus",
     [](Ctx& c) {
         // Page p is a third child of F, and e is a child of p that takes the focus from a.
         FrameWithTwo(c);
         g_self->ChildOf(c, "p", "F");
         g_self->ChildOf(c, "e", "p");
         // Hiding p must leave the focus on e, so the table holds only p's show and position
         // messages.
         SetFocus(c["e"]);
     },
     [](Ctx& c) { ShowWindow(c["p"], SW_HIDE); },
     {EW("p", WM_SHOWWINDOW, FALSE), E("p", WM_WINDOWPOSCHANGING), E("p", WM_WINDOWPOSCHANGED)},
     [](Ctx& c) { EXPECT_EQ(GetFocus(), c["e"]); }},
    {"PostFromAKeyHandlerRunsBeforeTheNextKey",
     [](Ctx& c) {
         FrameWithTwo(c);
         // Drains the creation paints so that no WM_PAINT lands between the key messages.
         g_self->Pump();  // the first paints
         // Returning false leaves the message unhandled, so default processing still runs. The
         // only added behaviour is the post.
         CoreTest::s_reactions[c["a"]] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
             // The table puts WM_APP between WM_KEYDOWN and WM_KEYUP. A message posted while
             // handling a key therefore runs before the key-up that was already queued.
             if (m == WM_KEYDOWN) PostMessage(h, WM_APP, 0, 0);
             return false;
         };
     },
     [](Ctx&) {
         // The key-up is queued with its key-down, before the handler posts.
         DeviceKeyDown(VK_DOWN, 0);
         DeviceKeyUp(VK_DOWN);
         // One pump dispatches all three messages.
         g_self->Pump();
     },
     {E("a", WM_KEYDOWN), E("a", WM_APP), E("a", WM_KEYUP)},
     nullptr},
    {"ShowVisibleChildAgainSendsNothing",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_TRUE(ShowWindow(c["b"], SW_SHOW)); },
     {},
     nullptr},
    {"ShowHiddenChild",
     [](Ctx& c) {
         g_self->Top(c, "F");
         g_self->ChildOf(c, "c", "F", WS_CHILD);
     },
     [](Ctx& c) { EXPECT_FALSE(ShowWindow(c["c"], SW_SHOWNORMAL)); },
     {EW("c", WM_SHOWWINDOW, TRUE), E("c", WM_WINDOWPOSCHANGING), E("c", WM_WINDOWPOSCHANGED)},
     nullptr},
    {"MoveAndSizeChild",
     FrameWithTwo,
     [](Ctx& c) { MoveWindow(c["b"], 5, 6, 70, 80, TRUE); },
     {E("b", WM_WINDOWPOSCHANGING), E("b", WM_WINDOWPOSCHANGED), E("b", WM_MOVE), E("b", WM_SIZE)},
     [](Ctx& c) {
         RECT rc;
         GetClientRect(c["b"], &rc);
         // These styles have no border, so the client size equals the 70x80 window size.
         EXPECT_EQ(rc.right, 70);
         EXPECT_EQ(rc.bottom, 80);
         auto sizes = g_self->Logged(WM_SIZE);
         ASSERT_EQ(sizes.size(), 1u);
         // WM_SIZE packs the width in the low word and the height in the high word, so 70 and 80
         // give MAKELPARAM(70, 80).
         EXPECT_EQ(sizes[0].lParam, MAKELPARAM(70, 80));
     }},
    {"SizeOnlyWithSetWindowPos",
     FrameWithTwo,
     [](Ctx& c) { SetWindowPos(c["b"], nullptr, 0, 0, 90, 10, SWP_NOMOVE | SWP_NOZORDER); },
     {E("b", WM_WINDOWPOSCHANGING), E("b", WM_WINDOWPOSCHANGED), E("b", WM_SIZE)},
     nullptr},
    {"SameSizeSendsNoWmSize",
     FrameWithTwo,
     [](Ctx& c) { SetWindowPos(c["b"], nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER); },
     {E("b", WM_WINDOWPOSCHANGING), E("b", WM_WINDOWPOSCHANGED)},
     nullptr},
    {"SetFocusToSibling",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_EQ(SetFocus(c["b"]), c["a"]); },
     {E("a", WM_KILLFOCUS), E("b", WM_SETFOCUS)},
     [](Ctx& c) {
         // WM_KILLFOCUS carries the window gaining the focus, and WM_SETFOCUS carries the window
         // losing it.
         EXPECT_EQ(g_self->Logged(WM_KILLFOCUS)[0].wParam, (WPARAM)c["b"]);
         EXPECT_EQ(g_self->Logged(WM_SETFOCUS)[0].wParam, (WPARAM)c["a"]);
     }},
    {"HideActiveDialogActivatesItsOwner",
     [](Ctx& c) {
         FrameWithTwo(c);
         g_self->Top(c, "D", "F");
         g_self->ChildOf(c, "d", "D");
         // The focus sits inside the dialog D, so hiding D must pull it out from d.
         SetFocus(c["d"]);
     },
     [](Ctx& c) { ShowWindow(c["D"], SW_HIDE); },
     {EW("D", WM_SHOWWINDOW, FALSE), E("D", WM_WINDOWPOSCHANGING), E("D", WM_WINDOWPOSCHANGED),
      EW("D", WM_NCACTIVATE, FALSE), EW("D", WM_ACTIVATE, WA_INACTIVE), EW("F", WM_NCACTIVATE, TRUE),
      EW("F", WM_ACTIVATE, WA_ACTIVE), E("d", WM_KILLFOCUS), E("F", WM_SETFOCUS)},
     [](Ctx& c) {
         EXPECT_EQ(GetActiveWindow(), c["F"]);
         // Hiding only deactivates the dialog; it still exists.
         EXPECT_TRUE(IsWindow(c["D"]));
     }},
    {"SetFocusToNothing",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_EQ(SetFocus(nullptr), c["a"]); },
     {EW("a", WM_KILLFOCUS, 0)},
     [](Ctx& c) {
         EXPECT_EQ(GetFocus(), nullptr);
         // Clearing the focus leaves F active.
         EXPECT_EQ(GetActiveWindow(), c["F"]);
     }},
    {"SetFocusToFocusedWindowSendsNothing",
     FrameWithTwo,
     [](Ctx& c) { SetFocus(c["a"]); },
     {},
     nullptr},
    {"SetFocusInsideSetFocusHandlerMovesOn",
     [](Ctx& c) {
         // b2 is a child of b. The reaction captures b2's handle by value, because the table's
         // lambdas have no other way to reach it.
         FrameWithTwo(c);
         g_self->ChildOf(c, "b2", "b");
         HWND b2 = c["b2"];
         CoreTest::s_reactions[c["b"]] = [b2](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
             // A nested SetFocus from inside b's WM_SETFOCUS. The table expects b's kill-focus to
             // follow its own set-focus, and the focus to end on b2.
             if (m == WM_SETFOCUS) SetFocus(b2);
             return false;
         };
     },
     [](Ctx& c) { SetFocus(c["b"]); },
     {E("a", WM_KILLFOCUS), E("b", WM_SETFOCUS), E("b", WM_KILLFOCUS), E("b2", WM_SETFOCUS)},
     [](Ctx& c) { EXPECT_EQ(GetFocus(), c["b2"]); }},
    {"SetFocusOnDisabledWindowFails",
     [](Ctx& c) {
         FrameWithTwo(c);
         // Disabling b in setup keeps its WM_ENABLE out of the compared log.
         EnableWindow(c["b"], FALSE);
     },
     [](Ctx& c) { EXPECT_EQ(SetFocus(c["b"]), nullptr); },
     {},
     [](Ctx& c) { EXPECT_EQ(GetFocus(), c["a"]); }},
    {"SetFocusIntoOtherTopLevelActivatesIt",
     [](Ctx& c) {
         g_self->Top(c, "G");
         g_self->ChildOf(c, "g", "G");
         // G is created first and F last, so F is active with the focus on a when the action runs.
         FrameWithTwo(c);
     },
     [](Ctx& c) { SetFocus(c["g"]); },
     {EW("F", WM_NCACTIVATE, FALSE), EW("F", WM_ACTIVATE, WA_INACTIVE), EW("G", WM_NCACTIVATE, TRUE),
      EW("G", WM_ACTIVATE, WA_ACTIVE), E("a", WM_KILLFOCUS), E("G", WM_SETFOCUS), E("G", WM_KILLFOCUS),
      E("g", WM_SETFOCUS)},
     [](Ctx& c) {
         EXPECT_EQ(GetActiveWindow(), c["G"]);
         // The table shows the focus passing through G before it moves on to g.
         EXPECT_EQ(GetFocus(), c["g"]);
     }},
    {"SetActiveWindowOnChildKeepsTopLevelActive",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_EQ(SetActiveWindow(c["b"]), c["F"]); },
     {},
     [](Ctx& c) {
         // SetActiveWindow on a child returns the current active window, sends nothing, and
         // changes neither activation nor focus.
         EXPECT_EQ(GetActiveWindow(), c["F"]);
         EXPECT_EQ(GetFocus(), c["a"]);
     }},
    {"SetForegroundWindowReactivatesFrame",
     [](Ctx& c) {
         FrameWithTwo(c);
         // G, created last, is the active window before the action.
         g_self->Top(c, "G");
     },
     [](Ctx& c) { EXPECT_TRUE(SetForegroundWindow(c["F"])); },
     {EW("G", WM_NCACTIVATE, FALSE), EW("G", WM_ACTIVATE, WA_INACTIVE), EW("F", WM_NCACTIVATE, TRUE),
      EW("F", WM_ACTIVATE, WA_ACTIVE), E("G", WM_KILLFOCUS), E("F", WM_SETFOCUS)},
     [](Ctx& c) {
         EXPECT_EQ(GetFocus(), c["F"]);
         EXPECT_EQ(GetTopWindow(nullptr), c["F"]);  // activation brings it to the front
     }},
    {"DisableFocusedWindowDropsTheFocus",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_FALSE(EnableWindow(c["a"], FALSE)); },
     {E("a", WM_CANCELMODE), E("a", WM_KILLFOCUS), EW("a", WM_ENABLE, FALSE)},
     [](Ctx&) { EXPECT_EQ(GetFocus(), nullptr); }},
    {"DisableParentOfFocusLeavesTheFocus",
     FrameWithTwo,
     [](Ctx& c) { EXPECT_FALSE(EnableWindow(c["F"], FALSE)); },
     {E("F", WM_CANCELMODE), EW("F", WM_ENABLE, FALSE)},
     [](Ctx& c) {
         // EnableWindow returned FALSE in the action, so F had been enabled. Disabling the parent
         // leaves the focus in a.
         EXPECT_EQ(GetFocus(), c["a"]);
         EXPECT_FALSE(IsWindowEnabled(c["F"]));
         EXPECT_TRUE(EnableWindow(c["F"], TRUE));  // it was disabled
     }},
    {"PlacingAShownTopLevelActivatesIt",
     [](Ctx& c) {
         FrameWithTwo(c);
         // G is active, so F must gain activation from the resize alone. SWP_NOZORDER does not
         // stop it, as the table expects.
         g_self->Top(c, "G");
     },
     [](Ctx& c) { SetWindowPos(c["F"], nullptr, 0, 0, 240, 300, SWP_NOMOVE | SWP_NOZORDER); },
     {E("F", WM_WINDOWPOSCHANGING), E("F", WM_WINDOWPOSCHANGED), E("F", WM_SIZE),
      EW("G", WM_NCACTIVATE, FALSE), EW("G", WM_ACTIVATE, WA_INACTIVE), EW("F", WM_NCACTIVATE, TRUE),
      EW("F", WM_ACTIVATE, WA_ACTIVE), E("G", WM_KILLFOCUS), E("F", WM_SETFOCUS)},
     [](Ctx& c) { EXPECT_EQ(GetActiveWindow(), c["F"]); }},
    {"DestroyTreeParentFirstThenChildrenFirst",
     [](Ctx& c) {
         FrameWithTwo(c);
         g_self->ChildOf(c, "P", "F");
         g_self->ChildOf(c, "A", "P");
         g_self->ChildOf(c, "A1", "A");
         g_self->ChildOf(c, "B", "P");
         // Tree: P holds A and B, and A holds A1, which has the focus. In the table, WM_DESTROY
         // goes parent first (P, A, A1, B) and WM_NCDESTROY goes children first (A1, A, B, P).
         SetFocus(c["A1"]);
     },
     [](Ctx& c) { EXPECT_TRUE(DestroyWindow(c["P"])); },
     {EW("P", WM_SHOWWINDOW, FALSE), E("P", WM_WINDOWPOSCHANGING), E("P", WM_WINDOWPOSCHANGED),
      E("A1", WM_KILLFOCUS), E("F", WM_SETFOCUS), E("P", WM_DESTROY), E("A", WM_DESTROY),
      E("A1", WM_DESTROY), E("B", WM_DESTROY), E("A1", WM_NCDESTROY), E("A", WM_NCDESTROY),
      E("B", WM_NCDESTROY), E("P", WM_NCDESTROY)},
     [](Ctx& c) {
         // Streaming n names the failing window in the message.
         for (const char* n : {"P", "A", "A1", "B"}) EXPECT_FALSE(IsWindow(c[n])) << n;
         EXPECT_EQ(GetFocus(), c["F"]);
     }},
    {"DestroyActiveDialogReturnsActivationAndFocusToOwner",
     [](Ctx& c) {
         FrameWithTwo(c);
         g_self->Top(c, "D", "F");
         g_self->ChildOf(c, "d", "D");
         // Unlike hiding D, destroying it sends no WM_SHOWWINDOW. Its WM_DESTROY comes only after
         // activation and focus have returned to F.
         SetFocus(c["d"]);
     },
     [](Ctx& c) { DestroyWindow(c["D"]); },
     {E("D", WM_WINDOWPOSCHANGING), E("D", WM_WINDOWPOSCHANGED), EW("D", WM_NCACTIVATE, FALSE),
      EW("D", WM_ACTIVATE, WA_INACTIVE), EW("F", WM_NCACTIVATE, TRUE), EW("F", WM_ACTIVATE, WA_ACTIVE),
      E("d", WM_KILLFOCUS), E("F", WM_SETFOCUS), E("D", WM_DESTROY), E("d", WM_DESTROY),
      E("d", WM_NCDESTROY), E("D", WM_NCDESTROY)},
     [](Ctx& c) {
         EXPECT_EQ(GetActiveWindow(), c["F"]);
         EXPECT_EQ(GetFocus(), c["F"]);
     }},
    {"DestroyOwnerDestroysOwnedPopupFirst",
     [](Ctx& c) {
         g_self->Top(c, "F");
         // D is owned by F and is the active window after it is created.
         g_self->Top(c, "D", "F");
     },
     [](Ctx& c) { DestroyWindow(c["F"]); },
     {E("F", WM_WINDOWPOSCHANGING), E("F", WM_WINDOWPOSCHANGED), E("D", WM_WINDOWPOSCHANGING),
      E("D", WM_WINDOWPOSCHANGED), EW("D", WM_NCACTIVATE, FALSE), EW("D", WM_ACTIVATE, WA_INACTIVE),
      E("D", WM_KILLFOCUS), E("D", WM_DESTROY), E("D", WM_NCDESTROY), E("F", WM_DESTROY),
      E("F", WM_NCDESTROY)},
     [](Ctx&) {
         // With both windows gone, nothing is active or focused.
         EXPECT_EQ(GetActiveWindow(), nullptr);
         EXPECT_EQ(GetFocus(), nullptr);
     }},
};

TEST_P(SequenceTest, MatchesTable) {
    // The table's lambdas cannot capture the fixture, so this must be set before setup runs.
    g_self = this;
    const SeqCase& tc = GetParam();
    Ctx c{this, {}, nullptr};
    tc.setup(c);
    // Only what the action sends is compared. Setup's creation and focus messages are dropped
    // here.
    ClearLog();
    tc.action(c);
    // The case name labels any mismatch in the report.
    ExpectSequence(tc.expected, tc.name);
    // The check runs after the comparison, so messages its calls send are not compared.
    if (tc.check) tc.check(c);
}

// The test names come from the case names.
INSTANTIATE_TEST_SUITE_P(Windows, SequenceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SeqCase>& info) { return info.param.name; });

// The modal pattern the framework builds on: the owner is disabled while the dialog runs, gets
// nothing from the pointer, and has activation and focus back when the dialog goes.
TEST_F(CoreTest, ModalDialogRoundTrip) {
    HWND frame = TopLevel("F");
    HWND page = Child("page", frame, 0, 0, 240, 300);
    SetFocus(page);
    // The dialog is given the frame's full 240x300 size and owned by the frame. Disabling the
    // frame afterwards leaves the dialog active.
    HWND dlg = TopLevel("D", WS_POPUP | WS_VISIBLE, frame, 0, 0, 240, 300);
    EnableWindow(frame, FALSE);
    EXPECT_EQ(GetActiveWindow(), dlg);

    // A tap outside the dialog would land on the disabled frame: dropped.
    SetWindowPos(dlg, nullptr, 0, 0, 240, 100, SWP_NOMOVE | SWP_NOZORDER);
    // Drains the paints caused by shrinking the dialog to 100 pixels high before the log is
    // cleared.
    Pump();
    ClearLog();
    // At y 200 the tap falls below the shrunk dialog, over the page inside the disabled frame.
    DevicePointer(WM_LBUTTONDOWN, 100, 200);
    DevicePointer(WM_LBUTTONUP, 100, 200);
    Pump();
    // Neither the page nor the frame may see the press. On failure the whole log is printed.
    EXPECT_TRUE(Logged(WM_LBUTTONDOWN).empty()) << LogText(CoreTest::s_log);

    // The frame is enabled again before the dialog goes, so activation can return to it; a
    // disabled window is not chosen for activation.
    EnableWindow(frame, TRUE);
    DestroyWindow(dlg);
    EXPECT_EQ(GetActiveWindow(), frame);
    // The focus goes to the frame itself, not to the page that held it before the dialog.
    EXPECT_EQ(GetFocus(), frame);
}

}  // namespace
