// A page paints only the elements that meet the rows being drawn: within those rows it must look
// exactly as when every element of the page is painted, whatever overlaps what.
#include <cstring>

#include "HtmlDocument.h"
#include "HtmlViewTestSupport.h"

namespace {

constexpr int kW = 150, kH = 100;

// A memory surface of the view's size, its pixels readable.
struct Surface {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, kW, kH);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    const uint32_t* Row(int y) const {
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        return static_cast<const uint32_t*>(info.bmBits) + (size_t)y * (size_t)(info.bmWidthBytes / 4);
    }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, kW, kH};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
};

// The first row within `clip` where the two differ at some scroll position; empty when none.
std::string FirstDifference(HtmlDocument& page, const RECT& clip) {
    Surface drawn, whole;
    const int last = std::max(page.Height() - kH, 0) + 3;
    for (int scroll = 0; scroll <= last; scroll += 3) {
        drawn.Fill(page.Background());
        whole.Fill(page.Background());
        page.Draw(drawn.dc, scroll, clip);
        page.DrawWhole(whole.dc, scroll, clip);
        for (int y = clip.top; y < clip.bottom; ++y)
            if (std::memcmp(drawn.Row(y) + clip.left, whole.Row(y) + clip.left,
                            sizeof(uint32_t) * (size_t)(clip.right - clip.left)) != 0)
                return "scrolled " + std::to_string(scroll) + ", row " + std::to_string(y);
    }
    return "";
}

// Boxes that paint over one another in every way the engine orders: backgrounds of later
// blocks over text before them, floats over backgrounds and under text, inline blocks and
// padded inline backgrounds, list markers (one of an empty item), a table, text running out of
// its box, a child pulled up above its parent, hidden boxes.
const char16_t kOverlaps[] =
    u"<html><body bgcolor=\"#ffffcc\">"
    u"<h1 style=\"background-color:#c0e0ff\">Overlapping boxes</h1>"
    u"<p>Text of a paragraph that the next block slides up over, with a <a href=\"#x\">link across "
    u"spaces</a>.</p>"
    u"<div style=\"margin-top:-12px; background-color:#ffc0c0; border:2px solid #008000\">A block "
    u"pulled up over the text before it.</div>"
    u"<div style=\"float:left; width:60px; height:50px; background-color:#c0ffc0; border:1px solid "
    u"#000080\">A float <b>over</b> backgrounds <div style=\"background-color:#8080ff\">inner</div></div>"
    u"<div style=\"background-color:#e0e0e0\">Text beside the float, over two or three lines of the "
    u"narrow column that it leaves.</div>"
    u"<p>Words and <span style=\"display:inline-block; background-color:#ffe0a0; padding:3px\">an "
    u"inline <i>block</i></span> among them and <span style=\"background-color:#a0ffff; padding-top:5px;"
    u" padding-bottom:5px\">a padded span that runs on over the line</span> and on.</p>"
    u"<ul><li>First</li><li>Second <u>underlined</u> <s>struck</s></li>"
    u"<li><ol><li>Numbered</li><li>Again</li></ol></li><li style=\"color:#c00000\"></li></ul>"
    u"<table style=\"background-color:#f0d0f0\"><tr><td style=\"background-color:#d0f0d0\">Cell one</td>"
    u"<td style=\"border:1px solid #000000\">Cell two with more words</td></tr>"
    u"<tr><td colspan=\"2\">Spanning both</td></tr></table>"
    u"<div style=\"height:20px; background-color:#d0d0ff\">A box of fixed height whose text runs on "
    u"below its end, over the next box.</div>"
    u"<div style=\"background-color:#ffd0ff\">The next box.</div>"
    u"<div style=\"visibility:hidden; background-color:#ff0000\">Hidden</div>"
    u"<div style=\"display:none; background-color:#ff0000\">None</div>"
    u"<div style=\"padding-top:30px; background-color:#ffd0d0\"><div style=\"margin-top:-40px; "
    u"background-color:#d0ffd0\">Pulled above its parent</div></div>"
    u"<hr><pre>  preformatted   text</pre><p>End.</p>"
    u"</body></html>";

// A page in the shape of the guide's: a title, a contents list, chapters of paragraphs with
// links, lists and top links.
std::u16string GuideShaped() {
    std::u16string contents, body;
    for (int chapter = 1; chapter <= 4; ++chapter) {
        const std::u16string name = u"Chapter " + std::u16string(1, char16_t(u'0' + chapter));
        contents += u"<li><a href=\"#" + name + u"\">" + name + u"</a></li><ul>";
        body += u"<p align=\"right\"><a href=\"#top\">[top]</a></p><h2><a name=\"" + name + u"\">" + name +
                u"</a></h2><p>The midday meal is long. Start with <a href=\"foodid://12\">kava porridge</a> "
                u"and bread baked in the morning.</p><ul><li>Smoked trout</li><li>Barley cakes</li></ul>";
    }
    for (int chapter = 1; chapter <= 4; ++chapter) contents += u"</ul>";
    return GuidePage(u"Valley", u"<h1><a name=\"top\">The valley</a></h1><hr /><ul>" + contents + u"</ul>" + body);
}

TEST_F(HtmlViewTest, APaintOfSomeRowsMatchesThePaintOfEveryElement) {
    const struct {
        const char* name;
        std::u16string html;
    } pages[] = {{"overlaps", kOverlaps}, {"guide-shaped", GuideShaped()}};
    const struct {
        const char* name;
        RECT clip;
    } clips[] = {{"the whole view", {0, 0, kW, kH}},
                 {"a band", {0, 17, kW, 40}},
                 {"the last rows", {0, kH - 9, kW, kH}},
                 {"a corner", {30, 50, 90, 71}}};
    for (const auto& p : pages) {
        HtmlDocument page;
        page.Load(p.html, kW, kH);
        ASSERT_GT(page.Height(), 3 * kH) << p.name;
        for (const auto& c : clips) EXPECT_EQ(FirstDifference(page, c.clip), "") << p.name << ", " << c.name;
    }
}

}  // namespace
