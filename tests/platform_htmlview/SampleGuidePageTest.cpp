// The sample guide's largest region page, as the page conversion writes it: every contents link
// and top link, reached by key and activated, names an anchor of the page.
#include <algorithm>
#include <set>

#include "HtmlViewTestSupport.h"
#include "PlatformText.h"
#include "SampleGuidePages.h"

namespace {

TEST_F(HtmlViewTest, EveryAnchorLinkOfTheLargestRegionPageFindsItsAnchor) {
    std::vector<SampleGuidePage> pages = ReadSampleGuidePages(ProgramFolder());
    auto region = std::find_if(pages.begin(), pages.end(), [](const SampleGuidePage& p) { return p.region; });
    ASSERT_NE(region, pages.end());
    MakeView();
    Load(region->html);
    EXPECT_NE(Dump().find("  page \"" + PlatformUtf16ToUtf8(region->title.c_str()) + "\""),
              std::string::npos);
    // Down through the whole page, Enter on every link on the way.
    std::string last;
    for (int guard = 0; guard < 2000; ++guard) {
        const int before = ScrollPos();
        Key(VK_DOWN);
        const std::string focus = FocusLine();
        if (focus != "none" && focus != last) Key(VK_RETURN);
        if (focus == last && ScrollPos() == before) break;  // the end of the page
        last = focus;
    }
    std::set<std::u16string> anchors, foods;
    for (const std::u16string& target : hotspots) {
        if (target.rfind(u"#", 0) == 0) anchors.insert(target.substr(1));
        else if (target.rfind(u"foodid://", 0) == 0) foods.insert(target);
        else ADD_FAILURE() << PlatformUtf16ToUtf8(target.c_str());
    }
    EXPECT_GT(anchors.size(), 5u);
    EXPECT_GT(foods.size(), 5u);
    for (const std::u16string& name : anchors) {
        SendMessage(view, WM_VSCROLL, SB_TOP, 0);
        EXPECT_TRUE(SendMessage(view, DTM_ANCHORW, 0, (LPARAM)name.c_str())) << PlatformUtf16ToUtf8(name.c_str());
        EXPECT_GT(ScrollPos(), 0) << PlatformUtf16ToUtf8(name.c_str());
    }
}

}  // namespace
