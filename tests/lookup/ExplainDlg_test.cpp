// The explanation dialogs run modally over a host window, driven by the scripted device: their
// view fills them, takes the keys and the focus, and every way of leaving closes them.
#include <string>

#include "CoreHost.h"
#include "ExplainDlg.h"
#include "LookupTestSupport.h"
#include "ProgramResources.h"
#include "resource.h"

namespace {

// View finds the child with id AFX_IDW_PANE_FIRST in whatever window is active. It is only
// meaningful inside a Script step, while a dialog is up.
class ExplainDlgTest : public LookupTest {
protected:
    // The active dialog's view, as the dialog made it.
    static HWND View() { return ::GetDlgItem(::GetActiveWindow(), AFX_IDW_PANE_FIRST); }
};

TEST_F(ExplainDlgTest, FoodDialogFillsItselfWithTheViewAndClosesEveryWay) {
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    // Each way must end the dialog with IDOK. Back is pressed and released, because a press alone
    // keeps the dialog open.
    const Way ways[] = {
        {"Enter", [] { DeviceKeyDown(VK_RETURN, 0); }},
        {"Left", [] { DeviceKeyDown(VK_LEFT, 0); }},
        {"Right", [] { DeviceKeyDown(VK_RIGHT, 0); }},
        {"Done", [] { DeviceKeyDown(VK_F1, 0); }},
        {"Back", [] {
             DeviceKeyDown(VK_ESCAPE, 0);
             DeviceKeyUp(VK_ESCAPE);
         }},
    };
    for (const Way& way : ways) {
        bool checked = false;
        // Runs while the modal dialog is up. It checks that the view has the focus, reaches the
        // dialog's bottom and shows food 7.
        Script([&] {
            HWND dialog = ::GetActiveWindow();
            HWND view = View();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(::GetFocus(), view);
            RECT client, viewRect;
            ::GetClientRect(dialog, &client);
            ::GetClientRect(view, &viewRect);
            EXPECT_EQ(viewRect.bottom, client.bottom);
            EXPECT_NE(Describe(view).find("record=food 7"), std::string::npos);
            // Set before acting, because the action closes the dialog and ends the step.
            checked = true;
            way.act();
        });
        // A fresh dialog for each way. host and data come from LookupTest.
        EngExplainDlg_C dialog(&host, &data, Food(FOOD_FULL));
        EXPECT_EQ(dialog.DoModal(), IDOK) << way.name;
        EXPECT_TRUE(checked) << way.name;
    }
    // Five ways give one open trace and one close trace each.
    EXPECT_EQ(TraceCount("dialog opened 102 \"Food\""), 5);
    EXPECT_EQ(TraceCount("dialog closed 102"), 5);
}

TEST_F(ExplainDlgTest, BackKeyPressAloneKeepsTheDialogOpen) {
    // Counts the steps run. The second step runs only if the press left the dialog open.
    int steps = 0;
    Script([&] {
        ++steps;
        DeviceKeyDown(VK_ESCAPE, 0);
    });
    // Queued after the first step, so it runs once the press has been handled.
    Script([&] {
        ++steps;
        EXPECT_NE(View(), nullptr) << "closed on the press";
        DeviceKeyUp(VK_ESCAPE);
    });
    VarloExplainDlg_C dialog(&host, &data, Phrase(PHRASE_FULL));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(steps, 2);
}

TEST_F(ExplainDlgTest, KeysGoToTheViewWhateverHasTheFocusAndScrollIt) {
    Script([&] {
        HWND view = View();
        ::SetFocus(::GetActiveWindow());  // the focus elsewhere in the dialog
        DeviceKeyDown(VK_DOWN, 0);
        DeviceKeyUp(VK_DOWN);
        // Queued from inside the step, so it runs after the Down key has been handled. It captures
        // `view` by value, because the outer step's locals are gone by then.
        Script([view] {
            EXPECT_EQ(::GetFocus(), view);
            std::string d = Describe(view);
            // One Down press must move the view off position 0.
            EXPECT_EQ(d.find("scroll pos=0 "), std::string::npos) << d;
            DeviceKeyDown(VK_RETURN, 0);
        });
    });
    EngExplainDlg_C dialog(&host, &data, Food(FOOD_LONG));
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ExplainDlgTest, PhraseDialogShowsItsPhrase) {
    Script([&] {
        EXPECT_NE(Describe(View()).find("record=phrase 1"), std::string::npos);
        DeviceKeyDown(VK_F1, 0);
    });
    VarloExplainDlg_C dialog(&host, &data, Phrase(PHRASE_FULL));
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(TraceCount("dialog opened 103 \"Detail\""), 1);
}

TEST_F(ExplainDlgTest, DialogWithoutAnOpenerWindowStillFillsItself) {
    // Opened over nothing (a dish page's dialog may be gone): its own client area is the view's.
    Script([&] {
        HWND view = View();
        ASSERT_NE(view, nullptr);
        RECT client, viewRect;
        ::GetClientRect(::GetActiveWindow(), &client);
        ::GetClientRect(view, &viewRect);
        EXPECT_GT(viewRect.bottom, 0);
        EXPECT_EQ(viewRect.bottom, client.bottom);
        DeviceKeyDown(VK_RETURN, 0);
    });
    // No host window remains, and the dialog is given no parent.
    host.DestroyWindow();
    EngExplainDlg_C dialog(nullptr, &data, Food(FOOD_FULL));
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ExplainDlgTest, DialogWithoutItsMenuBarEndsAtOnce) {
    // Copies every RCDATA entry except IDR_MENUBAR_DONE and registers that table. Each dialog must
    // then end at once with IDCANCEL and never create its view.
    std::vector<ResourceRcData> rcData;
    const ResourceTables& all = ProgramResourceTables();
    for (int i = 0; i < all.rcDataCount; ++i)
        if (all.rcData[i].id != IDR_MENUBAR_DONE) rcData.push_back(all.rcData[i]);
    ResourceTables tables = all;
    tables.rcData = rcData.data();
    tables.rcDataCount = (int)rcData.size();
    ASSERT_TRUE(RegisterResources(tables));

    EngExplainDlg_C food(&host, &data, Food(FOOD_FULL));
    EXPECT_EQ(food.DoModal(), IDCANCEL);
    EXPECT_EQ(food.m_view.m_hWnd, nullptr);
    VarloExplainDlg_C phrase(&host, &data, Phrase(PHRASE_FULL));
    EXPECT_EQ(phrase.DoModal(), IDCANCEL);
    // A dialog that ends this way still traces exactly one close.
    EXPECT_EQ(TraceCount("dialog closed 102"), 1);
    EXPECT_EQ(TraceCount("dialog closed 103"), 1);
    // Restores the full program resources for the tests that follow.
    ASSERT_TRUE(RegisterProgramResources());
}

// "Kelo gaba" of the sample guide is taller than the dialog, and its text wraps onto more lines
// once the bar has narrowed it: the range is the height at that width, and the thumb goes with
// the text to its end.
class SampleGuideDlgTest : public ExplainDlgTest {
protected:
    bool UsesSampleGuide() const override { return true; }
};

TEST_F(SampleGuideDlgTest, KeloGabaScrollsWithItsThumbToTheEndOfItsText) {
    FoodRecord* food = FoodNamed(u"Kelo gaba");
    ASSERT_NE(food, nullptr);
    bool checked = false;
    Script([&] {
        HWND view = View();
        ASSERT_NE(view, nullptr);
        RECT client;
        ::GetClientRect(view, &client);
        // The height of the content at the view's client width, which the bar has already
        // narrowed. It is compared below with the height at the full 240 pixels.
        const int content = FoodHeightAt(food, TRUE, client.right);
        ASSERT_GT(content, client.bottom);
        ASSERT_GT(content, FoodHeightAt(food, TRUE, 240)) << "the bar makes the text wrap taller";
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(view, SB_VERT, &info);
        // The range reaches the content height and the page is the client height, so the last
        // position is content minus page.
        EXPECT_EQ(info.nMax, content);
        EXPECT_EQ((int)info.nPage, client.bottom);
        // As many presses as there are content pixels, more than enough to reach the end.
        for (int i = 0; i < content; ++i) {
            DeviceKeyDown(VK_DOWN, 0);
            DeviceKeyUp(VK_DOWN);
        }
        // view, content and client are copied, because this step runs after the outer step has
        // returned. The `&` still reaches `checked`, which lives until DoModal returns.
        Script([&, view, content, client] {
            std::string d = Describe(view);
            // For example, content 400 in a client 274 pixels high gives a last position of 126.
            const int last = content - client.bottom;
            EXPECT_NE(d.find("scroll pos=" + std::to_string(last) + " "), std::string::npos) << d;
            EXPECT_EQ(::GetScrollPos(view, SB_VERT), last);
            checked = true;
            DeviceKeyDown(VK_RETURN, 0);
        });
    });
    EngExplainDlg_C dialog(&host, &data, food);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(checked);
}

// At its end, the dialog shows the end of "Kelo gaba" after a turn of the screen and again after
// the turn back, whichever side was up when it opened.
TEST_F(SampleGuideDlgTest, KeloGabaAtItsEndStaysThereAcrossATurnAndBack) {
    FoodRecord* food = FoodNamed(u"Kelo gaba");
    ASSERT_NE(food, nullptr);
    // First opened in portrait, then in landscape. The extra turn happens before the dialog opens,
    // and the two turns inside each pass leave the screen as that pass found it.
    for (bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "opened in landscape" : "opened in portrait");
        if (landscape) {
            ASSERT_TRUE(CoreRotateScreen());
        }
        int checked = 0;
        auto expectAtEnd = [&](const char* when) {
            HWND view = View();
            ASSERT_NE(view, nullptr) << when;
            RECT client;
            ::GetClientRect(view, &client);
            // Recomputed on each call from the current client width and height, so it holds for
            // the screen as turned.
            const int last = FoodHeightAt(food, TRUE, client.right) - client.bottom;
            ASSERT_GT(last, 0) << when;
            const std::string d = Describe(view);
            EXPECT_NE(d.find("scroll pos=" + std::to_string(last) + " "), std::string::npos) << when << "\n" << d;
            EXPECT_EQ(::GetScrollPos(view, SB_VERT), last) << when;
            ++checked;
        };
        Script([&] {
            // Sixty Down presses are expected to reach the end, which expectAtEnd then checks.
            for (int i = 0; i < 60; ++i) {
                DeviceKeyDown(VK_DOWN, 0);
                DeviceKeyUp(VK_DOWN);
            }
            // Each check is a later step, so the view has handled the previous turn first.
            Script([&] {
                expectAtEnd("scrolled to the end");
                ASSERT_TRUE(CoreRotateScreen());
                Script([&] {
                    expectAtEnd("turned");
                    ASSERT_TRUE(CoreRotateScreen());
                    Script([&] {
                        expectAtEnd("turned back");
                        DeviceKeyDown(VK_RETURN, 0);
                    });
                });
            });
        });
        EngExplainDlg_C dialog(&host, &data, food);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // One check each: at the end, turned, and turned back.
        EXPECT_EQ(checked, 3);
    }
}

}  // namespace
