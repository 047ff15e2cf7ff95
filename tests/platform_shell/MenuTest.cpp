/*
 * Tests the menu calls on the main menu resource 128 and on menus built in code. Loading gives a
 * top menu with a single pop-up of ten rows, three of them separators. Check and enable calls
 * return the state they replace, and a by-command search from the top menu also reaches the
 * pop-up's rows. Handles that are null or not live menus get MENU_NO_ITEM or failure. Destroying a
 * top menu also destroys the pop-ups hung under it, so each test frees only its top menu.
 */
#include "ShellTestSupport.h"

namespace {

using MenuTest = ShellTest;

TEST_F(MenuTest, LoadedFromTheRegistryWithItsPopupAndSeparators) {
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(128));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    EXPECT_EQ(GetMenuItemID(menu, 0), MENU_NO_ITEM);  // a sub-menu has no command
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_TRUE(popup);
    // A zero marks a separator row; the loop below checks that MF_SEPARATOR is set exactly on
    // those rows.
    const UINT ids[] = {kCmdVarlo, kCmdEnglish, kCmdRecommend, kCmdRestaurants, 0, kCmdCity, 0,
                        kCmdAbout, 0, kCmdQuit};
    ASSERT_EQ(GetMenuItemCount(popup), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(GetMenuItemID(popup, i), ids[i]) << i;
        EXPECT_EQ((GetMenuState(popup, i, MF_BYPOSITION) & MF_SEPARATOR) != 0, ids[i] == 0) << i;
    }
    char16_t text[32];
    // Twelve is the length of "Res&taurants" counting the ampersand, without the terminator.
    EXPECT_EQ(GetMenuString(popup, kCmdRestaurants, text, 32, MF_BYCOMMAND), 12);
    EXPECT_EQ(std::u16string(text), u"Res&taurants");
    // A resource number with no menu loads nothing.
    EXPECT_EQ(LoadMenu(nullptr, MAKEINTRESOURCE(777)), nullptr);

    DestroyMenu(menu);
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(IsMenu(popup));  // went with its menu
    // A destroyed handle reads as -1 items, not as an empty menu.
    EXPECT_EQ(GetMenuItemCount(popup), -1);
}

TEST_F(MenuTest, CheckAndEnableReturnThePreviousStateAndFindItemsInSubMenus) {
    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(128));
    HMENU popup = GetSubMenu(menu, 0);
    // By command through the top menu reaches the pop-up's items, as the update handlers do.
    EXPECT_EQ(CheckMenuItem(menu, kCmdEnglish, MF_BYCOMMAND | MF_CHECKED), (DWORD)MF_UNCHECKED);
    // Position 1 is kCmdEnglish, which the previous line just checked, so the state returned is
    // MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(popup, 1, MF_BYPOSITION | MF_CHECKED), (DWORD)MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(popup, kCmdCity, MF_BYCOMMAND | MF_GRAYED), (UINT)MF_ENABLED);
    // The return is the grey state the line above set.
    EXPECT_EQ(EnableMenuItem(popup, kCmdCity, MF_BYCOMMAND | MF_ENABLED), (UINT)MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(popup, kCmdQuit, MF_BYCOMMAND | MF_GRAYED), (UINT)MF_ENABLED);

    EXPECT_EQ(GetMenuState(popup, kCmdEnglish, MF_BYCOMMAND), (UINT)MF_CHECKED);
    // MF_STRING is zero, so this means City has neither the check bit nor the grey bit left.
    EXPECT_EQ(GetMenuState(popup, kCmdCity, MF_BYCOMMAND), (UINT)MF_STRING);
    // Position 9 is Quit, greyed two lines above.
    EXPECT_EQ(GetMenuState(popup, 9, MF_BYPOSITION), (UINT)MF_GRAYED);
    // Unchecking leaves the grey state alone and the other way round.
    CheckMenuItem(popup, kCmdQuit, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(popup, kCmdQuit, MF_BYCOMMAND | MF_ENABLED);
    // Each call changes only its own bit, so re-enabling leaves the check in place.
    EXPECT_EQ(GetMenuState(popup, kCmdQuit, MF_BYCOMMAND), (UINT)MF_CHECKED);

    // Missing items and handles.
    EXPECT_EQ(GetMenuState(popup, 12345, MF_BYCOMMAND), MENU_NO_ITEM);
    // Position 10 is one past the last of the ten rows.
    EXPECT_EQ(CheckMenuItem(popup, 10, MF_BYPOSITION | MF_CHECKED), MENU_NO_ITEM);
    EXPECT_EQ(EnableMenuItem(nullptr, kCmdQuit, MF_GRAYED), MENU_NO_ITEM);
    EXPECT_EQ(GetMenuState((HMENU)(uintptr_t)0x1234, 0, MF_BYPOSITION), MENU_NO_ITEM);
    DestroyMenu(menu);
}

TEST_F(MenuTest, AppendBuildsMenusAndRefusesBadSubMenus) {
    HMENU top = CreateMenu();
    HMENU popup = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(popup, MF_STRING, 7, u"Seven"));
    EXPECT_TRUE(AppendMenu(popup, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(popup, MF_STRING | MF_GRAYED | MF_CHECKED, 8, u"Eight"));
    EXPECT_TRUE(AppendMenu(top, MF_POPUP, (UINT_PTR)popup, u"Sub"));
    // A menu cannot be its own pop-up.
    EXPECT_FALSE(AppendMenu(top, MF_POPUP, (UINT_PTR)top, u"Itself"));
    EXPECT_FALSE(AppendMenu(top, MF_POPUP, (UINT_PTR)0x4321, u"No menu"));
    EXPECT_FALSE(AppendMenu(nullptr, MF_STRING, 1, u"x"));
    EXPECT_EQ(GetSubMenu(top, 0), popup);
    EXPECT_EQ(GetMenuItemID(popup, 1), 0u);
    // Item 8 is found in the pop-up through the top menu; MF_STRING adds nothing, so only the grey
    // and check bits show.
    EXPECT_EQ(GetMenuState(top, 8, MF_BYCOMMAND), (UINT)(MF_GRAYED | MF_CHECKED));
    EXPECT_TRUE(DestroyMenu(top));
    EXPECT_FALSE(IsMenu(popup));
    // A second destroy of the same handle fails.
    EXPECT_FALSE(DestroyMenu(top));
}

}  // namespace
