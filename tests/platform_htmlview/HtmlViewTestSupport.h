// Test fixture for the HTML view: a parent window that records the control's notifications, and
// helpers to feed a page, press keys, tap and read the control's dump lines.
#pragma once

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "HtmlView.h"
#include "ShellHelpers.h"

class HtmlViewTest : public ControlsTest {
public:
    static constexpr int kViewId = 0x3021;

    HWND main = nullptr;
    HWND view = nullptr;
    // Targets of the NM_HOTSPOT notifications that the parent received, in order.
    std::vector<std::u16string> hotspots;

    void SetUp() override;

    // A control over the whole main window (or the given rectangle), with the focus.
    HWND MakeView(int x = 0, int y = 0, int w = kScreenW, int h = kScreenH);
    // The page as the host dialog feeds it: emptied, the text in pieces, the end of the source;
    // then everything is painted.
    void Load(const std::u16string& html, size_t piece = 97);
    void Key(UINT vk);
    // A tap at a point of the control's client area.
    void Tap(int x, int y);
    // The control's dump lines.
    std::string Dump() const;
    int ScrollPos() const { return GetScrollPos(view, SB_VERT); }
    // What follows "focus link " and "top line " in the dump.
    std::string FocusLine() const { return DumpValue("focus link "); }
    std::string TopLine() const { return DumpValue("top line "); }
    std::string DumpValue(const std::string& label) const;
    // Called for every NM_HOTSPOT after it is recorded; may act on the control.
    std::function<void(const std::u16string& target)> onHotspot;
};

// A page written the way the guide's page conversion writes one.
std::u16string GuidePage(const std::u16string& title, const std::u16string& body);
