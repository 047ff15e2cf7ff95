// The framework's tree control and image list: the wrappers, notifications reflected to the
// tree's own map, and a picture of a tree with the program's tree icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Afx.h"
#include "AfxInternal.h"  // the framework's message filter, as its loops install it
#include "AfxTreeCtrl.h"
#include "CoreHost.h"
#include "PlatformText.h"
#ifdef NOMVA_TREE_WITH_PROGRAM_RESOURCES
#include "ProgramResources.h"
#endif

namespace {

// Page's ON_NOTIFY entries match on this id, so a tree created with any other id reaches none of
// the page's handlers.
constexpr UINT kTreeId = 4037;
constexpr int kScreenW = 240;
constexpr int kScreenH = 320;

// The tree's handlers and the page's handler both append here in the order the messages arrive.
// SetUp clears it, and the tests compare it whole, so the order of the entries is part of what
// they check.
std::vector<std::string> g_notes;

// A tree as the program builds its own: an image list made on creation, Enter and taps handled
// through the reflected notifications, group images following the user's folds.
class ProgramTree : public CTreeCtrl {
public:
    // It is filled only in OnCreate, and only when m_iconIds is non-empty; the tree's normal image
    // list is then this member.
    CImageList m_images;
    // These are read in OnCreate, so they must be set before Create. An id's position in the
    // vector becomes its image index.
    std::vector<UINT> m_iconIds;
    // Set by OnClick to the item named in the last NM_CLICK; it stays null until a tap arrives.
    HTREEITEM m_tapped = nullptr;

protected:
    // Returning -1 when the base creation fails makes Create fail. With no icon ids the tree gets
    // no image list at all.
    int OnCreate(LPCREATESTRUCT cs) {
        if (CWnd::OnCreate(cs) == -1) return -1;
        if (m_iconIds.empty()) return 0;
        // A 16x16 masked list that starts empty and grows by one image per Add.
        m_images.Create(16, 16, ILC_MASK, 0, 1);
        for (UINT id : m_iconIds) {
            HICON icon = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(id));
            m_images.Add(icon);
            DestroyIcon(icon);
        }
        // The list is attached only after all the icons have been added to it.
        SetImageList(&m_images, TVSIL_NORMAL);
        return 0;
    }
    // In an ON_NOTIFY_REFLECT_EX handler, TRUE keeps the notification from the parent. So Enter
    // stops at the tree, while any other key also reaches Page, giving "tree key 38" followed by
    // the page's entry.
    BOOL OnKeyDown(NMHDR* hdr, LRESULT* result) {
        const UINT vk = ((NMTVKEYDOWN*)hdr)->wVKey;
        g_notes.push_back("tree key " + std::to_string(vk));
        *result = vk == VK_RETURN;
        return vk == VK_RETURN;
    }
    // It always returns TRUE, so the page never logs NM_CLICK.
    BOOL OnClick(NMHDR* hdr, LRESULT*) {
        // The tapped item is the word right after the header.
        m_tapped = *(HTREEITEM*)(hdr + 1);
        g_notes.push_back("tree click " + PlatformUtf16ToUtf8((LPCWSTR)GetItemText(m_tapped)));
        return TRUE;
    }
    // Image 2 when the new state is expanded, 1 when folded, and only for items whose parent is
    // the root item. For example, Left on an expanded Group clears TVIS_EXPANDED, giving "tree
    // expanded 1". It returns FALSE, so the page logs the notification too.
    BOOL OnItemExpanded(NMHDR* hdr, LRESULT* result) {
        const NMTREEVIEW* nm = (const NMTREEVIEW*)hdr;
        const int image = (nm->itemNew.state & TVIS_EXPANDED) ? 2 : 1;
        if (GetParentItem(nm->itemNew.hItem) == GetRootItem()) SetItemImage(nm->itemNew.hItem, image, image);
        g_notes.push_back("tree expanded " + std::to_string(image));
        *result = 0;
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// Each reflected entry sends the tree's own notification to ProgramTree first; the return value
// decides whether Page's map still sees it.
BEGIN_MESSAGE_MAP(ProgramTree, CTreeCtrl)
    ON_WM_CREATE()
    ON_NOTIFY_REFLECT_EX(TVN_KEYDOWN, OnKeyDown)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
    ON_NOTIFY_REFLECT_EX(TVN_ITEMEXPANDED, OnItemExpanded)
END_MESSAGE_MAP()

class Page : public CWnd {
protected:
    // It logs "page " followed by the numeric code; the test builds its expected strings the same
    // way.
    void OnTreeNotify(NMHDR* hdr, LRESULT*) { g_notes.push_back("page " + std::to_string((int)hdr->code)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CWnd)
    ON_NOTIFY(TVN_KEYDOWN, kTreeId, OnTreeNotify)
    ON_NOTIFY(NM_CLICK, kTreeId, OnTreeNotify)
    ON_NOTIFY(TVN_ITEMEXPANDED, kTreeId, OnTreeNotify)
END_MESSAGE_MAP()

class TreeCtrlTest : public ::testing::Test {
protected:
    // The page is a visible popup covering the whole screen; each test creates the tree inside it
    // through MakeTree.
    void SetUp() override {
        g_notes.clear();
        ASSERT_TRUE(CoreInit(kScreenW, kScreenH));
        // Installed before any window exists, so the CallMsgFilter in Pump reaches the framework's
        // filter.
        AfxInstallMessageFilter();
        RECT r{0, 0, kScreenW, kScreenH};
        ASSERT_TRUE(page.CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1)),
                                  u"page", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    }
    void TearDown() override {
        // The child tree is destroyed before its parent page, and the core shuts down only after
        // both windows and the temporary objects are gone.
        tree.DestroyWindow();
        page.DestroyWindow();
        AfxDeleteTempObjects();
        CoreShutdown();
        UnregisterResources();
    }
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A message the filter reports as handled is neither translated nor dispatched.
            if (!CallMsgFilter(&msg, 0)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
        }
        // Painting after the queue is empty lets pixel checks see the final state.
        CorePaintAll();
    }
    // The default rectangle fills the page; the tree is the page's child with id kTreeId.
    BOOL MakeTree(const RECT& r = RECT{0, 0, kScreenW, kScreenH}) {
        return tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, r, &page,
                           kTreeId);
    }
    Page page;
    ProgramTree tree;
};

TEST_F(TreeCtrlTest, WrappersReadAndChangeTheTree) {
    ASSERT_TRUE(MakeTree());
    EXPECT_EQ(CWnd::FromHandlePermanent(tree.m_hWnd), &tree);
    EXPECT_TRUE(tree.IsKindOf(RUNTIME_CLASS(CTreeCtrl)));
    HTREEITEM root = tree.InsertItem(u"Root", 0, 0);
    HTREEITEM group = tree.InsertItem(u"Group", 1, 1, root);
    HTREEITEM leaf = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, u"Leaf", 3, 3, 0,
                                     0, 1234, group, TVI_LAST);
    // TVI_FIRST puts First ahead of Group under Root, so the children read First then Group.
    HTREEITEM first = tree.InsertItem(u"First", root, TVI_FIRST);
    ASSERT_TRUE(root && group && leaf && first);
    EXPECT_EQ(tree.GetCount(), 4u);
    EXPECT_EQ(tree.GetRootItem(), root);
    EXPECT_EQ(tree.GetChildItem(root), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), group);
    EXPECT_EQ(tree.GetPrevSiblingItem(group), first);
    EXPECT_EQ(tree.GetParentItem(leaf), group);
    EXPECT_EQ(tree.GetParentItem(root), nullptr);
    EXPECT_TRUE(tree.ItemHasChildren(group));
    EXPECT_FALSE(tree.ItemHasChildren(leaf));

    EXPECT_EQ(tree.GetItemData(leaf), 1234u);
    EXPECT_TRUE(tree.SetItemData(group, (DWORD_PTR)&g_notes));
    EXPECT_EQ(tree.GetItemData(group), (DWORD_PTR)&g_notes);
    EXPECT_EQ(tree.GetItemData(root), 0u);
    // Starting at -1 means a GetItemImage that writes nothing fails the checks below.
    int image = -1, selected = -1;
    EXPECT_TRUE(tree.SetItemImage(group, 2, 2));
    EXPECT_TRUE(tree.GetItemImage(group, image, selected));
    EXPECT_EQ(image, 2);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(std::u16string((LPCWSTR)tree.GetItemText(leaf)), u"Leaf");
    // A 300-character label checks that long text is stored and read back whole.
    std::u16string longText(300, u'x');
    EXPECT_TRUE(tree.SetItemText(leaf, longText.c_str()));
    EXPECT_EQ(std::u16string((LPCWSTR)tree.GetItemText(leaf)), longText);

    EXPECT_TRUE(tree.Expand(group, TVE_EXPAND));
    EXPECT_TRUE(tree.Expand(root, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(group, TVIS_EXPANDED), (UINT)TVIS_EXPANDED);
    EXPECT_TRUE(tree.SelectItem(leaf));
    EXPECT_EQ(tree.GetSelectedItem(), leaf);
    EXPECT_EQ(tree.GetItemState(leaf, TVIS_SELECTED), (UINT)TVIS_SELECTED);
    // With Group and Root both expanded, Leaf is the row right after Group.
    EXPECT_EQ(tree.GetNextVisibleItem(group), leaf);
    EXPECT_TRUE(tree.EnsureVisible(leaf));
    RECT text{};
    ASSERT_TRUE(tree.GetItemRect(leaf, &text, TRUE));
    UINT flags = 0;
    // A point 2 pixels inside the label rectangle falls on the label itself.
    EXPECT_EQ(tree.HitTest(CPoint(text.left + 2, text.top + 2), &flags), leaf);
    EXPECT_EQ(flags, (UINT)TVHT_ONITEMLABEL);

    // Image lists: the previous list set through the tree comes back.
    CImageList one, two;
    ASSERT_TRUE(one.Create(16, 16, ILC_MASK, 0, 1));
    ASSERT_TRUE(two.Create(16, 16, ILC_MASK, 0, 1));
    EXPECT_FALSE(one.Create(16, 16, ILC_MASK, 0, 1));  // one list per object
    // Nothing was set before, so the first call returns null and the second returns the list it
    // replaces.
    EXPECT_EQ(tree.SetImageList(&one, TVSIL_NORMAL), nullptr);
    EXPECT_EQ(tree.SetImageList(&two, TVSIL_NORMAL), &one);
    EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), &two);
    // The tree is detached before the stack lists one and two go out of scope.
    tree.SetImageList(nullptr, TVSIL_NORMAL);

    EXPECT_TRUE(tree.DeleteItem(group));
    EXPECT_EQ(tree.GetCount(), 2u);
    // The caret was inside: with no sibling after the group, it passes to the one before.
    EXPECT_EQ(tree.GetSelectedItem(), first);
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(TreeCtrlTest, NotificationsReachTheTreesOwnMapBeforeThePage) {
    ASSERT_TRUE(MakeTree(RECT{0, 0, kScreenW, 200}));
    HTREEITEM root = tree.InsertItem(u"Root", 0, 0);
    HTREEITEM group = tree.InsertItem(u"Group", 1, 1, root);
    HTREEITEM leaf = tree.InsertItem(u"Leaf", 3, 3, group);
    // Group is expanded before Root; neither call is a user action, which is why no handler fires.
    tree.Expand(group, TVE_EXPAND);
    tree.Expand(root, TVE_EXPAND);
    tree.SelectItem(leaf);
    tree.SetFocus();
    Pump();
    // Filling and expanding by program is no user's fold: the group keeps its closed image.
    EXPECT_TRUE(g_notes.empty());
    int image = 0, selected = 0;

    // Pump runs after each press and release, so every notification has been handled before the
    // notes are read.
    auto key = [&](UINT vk) {
        DeviceKeyDown(vk, 0);
        DeviceKeyUp(vk);
        Pump();
    };
    const std::string pageKey = "page " + std::to_string((int)TVN_KEYDOWN);
    const std::string pageExpanded = "page " + std::to_string((int)TVN_ITEMEXPANDED);
    struct Step {
        UINT vk;
        std::vector<std::string> notes;
        int groupImage;
    } steps[] = {
        // Enter is kept by the tree (TRUE); other keys go on to the page too.
        {VK_RETURN, {"tree key 13"}, 1},
        {VK_UP, {"tree key 38", pageKey}, 1},
        {VK_LEFT, {"tree key 37", pageKey, "tree expanded 1", pageExpanded}, 1},
        {VK_RIGHT, {"tree key 39", pageKey, "tree expanded 2", pageExpanded}, 2},
    };
    // Each step starts where the last one stopped: Enter leaves the caret on Leaf, Up moves it to
    // Group, Left folds Group (image 1) and Right unfolds it (image 2). The caret therefore ends
    // on Group.
    for (const Step& s : steps) {
        g_notes.clear();
        key(s.vk);
        EXPECT_EQ(g_notes, s.notes) << s.vk;
        ASSERT_TRUE(tree.GetItemImage(group, image, selected));
        EXPECT_EQ(image, s.groupImage) << s.vk;
    }
    EXPECT_EQ(tree.GetSelectedItem(), group);

    // A tap: the tree's handler gets the tapped item and keeps the click from the page.
    g_notes.clear();
    RECT text{};
    ASSERT_TRUE(tree.GetItemRect(leaf, &text, TRUE));
    // 3 pixels into Leaf's label, converted to the screen coordinates that DevicePointer takes.
    CPoint at(text.left + 3, text.top + 3);
    tree.ClientToScreen(&at);
    DevicePointer(WM_LBUTTONDOWN, at.x, at.y);
    DevicePointer(WM_LBUTTONUP, at.x, at.y);
    Pump();
    // Only the tree's entry appears, because OnClick returned TRUE.
    EXPECT_EQ(g_notes, std::vector<std::string>{"tree click Leaf"});
    EXPECT_EQ(tree.m_tapped, leaf);
}

#ifdef NOMVA_TREE_WITH_PROGRAM_RESOURCES
// The recommendation tree's look with the program's four tree icons, saved for a person to see.
TEST_F(TreeCtrlTest, DemoPictureWithTheProgramsTreeIcons) {
    // The resources must be registered before MakeTree, because OnCreate loads the icons during
    // Create.
    ASSERT_TRUE(RegisterProgramResources());
    // The order makes indices 0 to 3 match the images used by InsertItem and by OnItemExpanded,
    // which uses 1 for folded and 2 for open.
    tree.m_iconIds = {193, 194, 195, 192};  // root, closed, open, leaf
    ASSERT_TRUE(MakeTree());
    ASSERT_EQ(tree.m_images.GetImageCount(), 4);

    char16_t text[64];
    // It loads a string resource into the 64-character buffer and expects a non-empty result.
    auto str = [&](UINT id) {
        EXPECT_GT(LoadString(nullptr, id, text, 64), 0) << id;
        return CString(text);
    };
    HTREEITEM root = tree.InsertItem(str(5152), 0, 0);
    HTREEITEM regional = tree.InsertItem(str(5153), 1, 1, root);
    const char16_t* regions[] = {u"Coast of Amberlo", u"Highland Kitchens", u"River Delta", u"Northern Lakes",
                                 u"Old Capital", u"Salt Marshes", u"Vineyard Hills", u"Island Ports"};
    std::vector<HTREEITEM> leaves;
    for (const char16_t* r : regions) leaves.push_back(tree.InsertItem(r, 3, 3, regional));
    HTREEITEM typical = tree.InsertItem(str(5154), 1, 1, root);
    tree.InsertItem(u"Harvest Supper", 3, 3, typical);
    tree.Expand(regional, TVE_EXPAND);
    tree.Expand(typical, TVE_EXPAND);
    tree.Expand(root, TVE_EXPAND);

    // The user folds and unfolds the first group (open image), folds the second (closed image).
    tree.SelectItem(regional);
    tree.SetFocus();
    // Left folds regional and Right unfolds it again, so OnItemExpanded gives it the open image 2.
    for (UINT vk : {VK_LEFT, VK_RIGHT}) {
        DeviceKeyDown(vk, 0);
        DeviceKeyUp(vk);
    }
    Pump();
    // A fold made by the program sends no handler call, so the closed image is set by hand.
    tree.Expand(typical, TVE_COLLAPSE);
    tree.SetItemImage(typical, 1, 1);
    tree.SelectItem(leaves[1]);
    tree.EnsureVisible(root);
    Pump();

    // The rows show their icons: something other than white where each image lies, and the
    // open and closed group icons differ.
    auto iconPixels = [&](HTREEITEM item) {
        RECT row{};
        tree.GetItemRect(item, &row, FALSE);
        int x0 = 0;
        UINT flags = 0;
        while (x0 < row.right && (tree.HitTest(CPoint(x0, row.top + 1), &flags), flags != TVHT_ONITEMICON)) ++x0;
        std::vector<uint32_t> px;
        GdiSurface* s = CoreGetScreen();
        CPoint origin(0, 0);
        tree.ClientToScreen(&origin);
        for (int y = row.top + 1; y < row.top + 17; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                px.push_back(s->pixels[(size_t)(origin.y + y) * s->width + origin.x + x] & 0xFFFFFF);
        return px;
    };
    for (HTREEITEM item : {root, regional, leaves[0], leaves[1]}) {
        std::vector<uint32_t> px = iconPixels(item);
        EXPECT_TRUE(std::any_of(px.begin(), px.end(), [](uint32_t p) { return p != 0xFFFFFF; }));
    }
    // The open image on regional and the closed image on typical must differ on screen.
    EXPECT_NE(iconPixels(regional), iconPixels(typical));
    ASSERT_TRUE(GdiSaveSurfacePng(CoreGetScreen(), NOMVA_TREE_DEMO_PNG));
}
#endif

}  // namespace
