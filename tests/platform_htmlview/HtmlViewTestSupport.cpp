/*
 * Sets up a fixture whose main window turns each NM_HOTSPOT notification into an entry in hotspots
 * and then calls onHotspot, so a test can reload, destroy or open a dialog over the control from
 * inside the notification. MakeView needs main from SetUp, since the control is its child. Load
 * feeds a page, and Key and Tap press keys and tap. All three pump messages so the effects are
 * painted before checks.
 */
#include "HtmlViewTestSupport.h"

#include "CoreHost.h"

void HtmlViewTest::SetUp() {
    ControlsTest::SetUp();
    // The program's start-up call: the class comes through the shell's hook.
    ASSERT_TRUE(InitHtmlViewControl(nullptr));
    main = MainWindow();
    s_reactions[main] = [this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message != WM_NOTIFY) return false;
        const auto* nm = (const NM_HTMLVIEWW*)lParam;
        if (nm->hdr.code != NM_HOTSPOT) return false;
        EXPECT_EQ(nm->hdr.hwndFrom, view);
        EXPECT_EQ(nm->hdr.idFrom, (UINT_PTR)kViewId);
        // A null target is recorded as an empty string. It is recorded before onHotspot runs, so a
        // handler that destroys the view still leaves it counted.
        hotspots.push_back(nm->szTarget ? nm->szTarget : u"");
        if (onHotspot) onHotspot(hotspots.back());
        return false;
    };
}

HWND HtmlViewTest::MakeView(int x, int y, int w, int h) {
    view = CreateWindowEx(0, WC_HTMLVIEW, nullptr, WS_CHILD | WS_VISIBLE, x, y, w, h, main, nullptr, nullptr,
                          nullptr);
    EXPECT_NE(view, nullptr);
    SetWindowLong(view, GWL_ID, kViewId);
    SetFocus(view);
    return view;
}

void HtmlViewTest::Load(const std::u16string& html, size_t piece) {
    SendMessage(view, WM_SETTEXT, 0, (LPARAM)u"");
    // With the default piece of 97, a 200-character page goes in as 97, 97 and 6; substr clamps
    // the last piece.
    for (size_t at = 0; at < html.size(); at += piece) {
        const std::u16string part = html.substr(at, piece);
        SendMessage(view, DTM_ADDTEXTW, 0, (LPARAM)part.c_str());
    }
    SendMessage(view, DTM_ENDOFSOURCE, 0, 0);
    Pump();
}

void HtmlViewTest::Key(UINT vk) {
    DeviceKeyDown(vk, 0);
    DeviceKeyUp(vk);
    Pump();
}

void HtmlViewTest::Tap(int x, int y) {
    POINT pt{x, y};
    ClientToScreen(view, &pt);
    TapAt(pt.x, pt.y);
    Pump();
}

std::string HtmlViewTest::Dump() const {
    std::string out;
    SendMessage(view, WM_STANDIN_DESCRIBE, 0, (LPARAM)&out);
    return out;
}

std::string HtmlViewTest::DumpValue(const std::string& label) const {
    const std::string dump = Dump();
    const size_t at = dump.find("  " + label);
    if (at == std::string::npos) return "";
    const size_t start = at + 2 + label.size();
    // With no newline after the value, find gives npos and substr takes the rest of the dump.
    return dump.substr(start, dump.find('\n', start) - start);
}

std::u16string GuidePage(const std::u16string& title, const std::u16string& body) {
    // Every guide page ends with this right-aligned "#top" link, which is the last link Down
    // reaches.
    return u"<HTML><HEAD><TITLE>" + title + u"</TITLE></HEAD><BODY BGCOLOR=\"#ffffcc\">" + body +
           u"<p align=\"right\"><a href=\"#top\">[top]</a></p></BODY></HTML>";
}
