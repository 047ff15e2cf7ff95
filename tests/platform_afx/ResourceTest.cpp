// Resources loaded by id through the framework: icons into HICONs at their own or the nearest
// size with their transparency, the frame's title, and message boxes with the application's name.
#include "AfxTestSupport.h"

namespace {

class ResourceTest : public AfxTest {};

TEST_F(ResourceTest, IconsLoadAtTheirOwnOrTheNearestSize) {
    struct Case {
        UINT id;
        int cx, cy;
        LONG width, height;
        bool mask;
    };
    // A size of 0,0 asks for the icon's own size. kIdiTwoSizes gives 8x8 when asked for 0 or 16,
    // and 2x2 when asked for 2. kIdiPlain comes back without a mask.
    const Case cases[] = {
        {kIdiMarker, 0, 0, 4, 4, true},
        {kIdiPlain, 0, 0, 3, 2, false},
        {kIdiTwoSizes, 0, 0, 8, 8, true},   // the first image is the icon's own size
        {kIdiTwoSizes, 2, 2, 2, 2, true},
        {kIdiTwoSizes, 16, 16, 8, 8, true},
    };
    for (const Case& c : cases) {
        HICON icon = (HICON)LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(c.id), IMAGE_ICON, c.cx, c.cy, 0);
        ASSERT_NE(nullptr, icon) << c.id;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        // Only the colour bitmap's size is compared.
        GetObject(info.hbmColor, (int)sizeof bm, &bm);
        EXPECT_EQ(c.width, bm.bmWidth) << c.id << " " << c.cx;
        EXPECT_EQ(c.height, bm.bmHeight) << c.id << " " << c.cx;
        EXPECT_EQ(c.mask, info.hbmMask != nullptr) << c.id;
        // GetIconInfo hands back bitmaps that the caller must delete.
        DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        EXPECT_TRUE(DestroyIcon(icon));
    }
    // An unknown id, and an icon asked for as a bitmap, both give null.
    EXPECT_EQ(nullptr, LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(999), IMAGE_ICON, 0, 0, 0));
    EXPECT_EQ(nullptr, LoadImage(AfxGetResourceHandle(), MAKEINTRESOURCE(kIdiMarker), IMAGE_BITMAP, 0, 0, 0));
}

TEST_F(ResourceTest, MaskedIconLetsTheBackgroundShowThrough) {
    HICON icon = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kIdiMarker));
    ASSERT_NE(nullptr, icon);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(dc, target);
    // The 4x4 target is filled green first, so the masked pixels show green after DrawIconEx.
    RECT all{0, 0, 4, 4};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    EXPECT_TRUE(DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // Rows "..rr", ".rrr", "rrrr", "kkkk": the dots keep the green background.
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    const Probe probes[] = {{0, 0, RGB(0, 255, 0)}, {1, 0, RGB(0, 255, 0)}, {2, 0, RGB(255, 0, 0)},
                            {0, 1, RGB(0, 255, 0)}, {0, 2, RGB(255, 0, 0)}, {3, 3, RGB(0, 0, 0)}};
    for (const Probe& p : probes) EXPECT_EQ(p.expected, GetPixel(dc, p.x, p.y)) << p.x << "," << p.y;
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteObject(green);
    DeleteDC(dc);
    DestroyIcon(icon);
}

TEST_F(ResourceTest, MessageBoxCarriesTheApplicationsNameAndIsAnsweredByEnter) {
    CWinApp app;  // no name of its own: string 57344
    EXPECT_STREQ("Test App", TraceText(AfxGetAppName()).c_str());
    // Enter, pressed once the box is up and waits.
    struct Device {
        bool pressed = false;
        // Host wait hook. The first call presses Enter and returns TRUE; later calls return FALSE,
        // so the key arrives while the box is waiting.
        static BOOL Wait(void* context, DWORD) {
            Device* d = (Device*)context;
            if (d->pressed) return FALSE;
            d->pressed = true;
            DeviceKeyDown(VK_RETURN, u'\r');
            return TRUE;
        }
    } device;
    CoreHostHooks hooks{&Device::Wait, nullptr, nullptr, &device};
    CoreSetHostHooks(&hooks);
    CString text;
    text.Format(u"Can't open database - %s.db!", u"varlo");
    EXPECT_EQ(IDOK, AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION, 0));
    // The hooks are removed so that later waits press nothing.
    CoreSetHostHooks(nullptr);
    EXPECT_TRUE(TraceHas("messagebox \"Test App\" \"Can't open database - varlo.db!\""));
    EXPECT_TRUE(TraceHas("messagebox answered OK"));
}

TEST_F(ResourceTest, WaitCursorShowsForItsScopeAndNests) {
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    SetCursor(arrow);
    {
        CWaitCursor outer;
        // While any wait cursor lives, GetCursor returns the wait cursor. The inner one's end
        // leaves it showing, and only the outer one's end brings the arrow back.
        EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), GetCursor());
        {
            CWaitCursor inner;
        }
        EXPECT_EQ(LoadCursor(nullptr, IDC_WAIT), GetCursor());
    }
    EXPECT_EQ(arrow, GetCursor());
}

TEST_F(ResourceTest, RegisteredClassesAreSharedPerCombination) {
    LPCWSTR a = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                    (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1), nullptr);
    LPCWSTR b = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                                    (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1), nullptr);
    LPCWSTR c = AfxRegisterWndClass(0);
    ASSERT_NE(nullptr, a);
    // The same style, cursor, brush and icon give back the same name pointer; the default
    // combination gives a different name.
    EXPECT_EQ(a, b);
    EXPECT_NE(CString(a), CString(c));
    WNDCLASS wc{};
    // The class is registered under the application's instance, with the style and brush that were
    // asked for.
    ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), a, &wc));
    EXPECT_EQ((UINT)(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS), wc.style);
    EXPECT_EQ((HBRUSH)(uintptr_t)(COLOR_WINDOW + 1), wc.hbrBackground);
}

}  // namespace
