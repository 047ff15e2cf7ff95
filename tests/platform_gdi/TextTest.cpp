// Fonts of the face table, text metrics, measuring and formatting text, and a picture of every
// face to look at.
#include "GdiTestSupport.h"
#include "GdiInternal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

using gditest::Canvas;
using gditest::MakeLogFont;

namespace {

// A font selected into a DC for the length of a scope.
class SelectedFont {
public:
    SelectedFont(HDC dc, const LOGFONT& lf) : dc_(dc), font_(CreateFontIndirect(&lf))
    {
        old_ = SelectObject(dc_, font_);
    }
    ~SelectedFont()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }

private:
    HDC dc_;
    HFONT font_;
    HGDIOBJ old_;
};

int Extent(HDC dc, const std::u16string& text)
{
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32(dc, text.data(), int(text.size()), &size));
    return size.cx;
}

std::string FileName(const char* path)
{
    if (!path)
        return "(none)";
    std::string p(path);
    return p.substr(p.rfind('/') + 1);
}

TEST(GdiFonts, FaceTablePicksTheFileForEachNameWeightAndSlant)
{
    struct Case {
        const char16_t* face;
        int weight;
        bool italic;
        const char* file;
    };
    const Case cases[] = {
        {u"Times New Roman", 400, false, "LiberationSerif-Regular.ttf"},
        {u"Times New Roman", 700, false, "LiberationSerif-Bold.ttf"},
        {u"Times New Roman", 400, true, "LiberationSerif-Italic.ttf"},
        {u"Times New Roman", 700, true, "LiberationSerif-BoldItalic.ttf"},
        {u"times NEW roman", 400, false, "LiberationSerif-Regular.ttf"},
        {u"Georgia", 700, false, "DejaVuSerif-Bold.ttf"},
        {u"Georgia", 400, false, "DejaVuSerif.ttf"},
        {u"", 700, false, "DejaVuSansCondensed-Bold.ttf"},
        {u"", 400, true, "DejaVuSansCondensed-Oblique.ttf"},
        {u"Tahoma", 400, false, "DejaVuSansCondensed.ttf"},
        {u"MS Sans Serif", 400, false, "DejaVuSansCondensed.ttf"},
        {u"MS Shell Dlg", 400, false, "DejaVuSansCondensed.ttf"},
        {u"Some Other Face", 400, false, "DejaVuSansCondensed.ttf"},
    };
    for (const Case& tc : cases)
        EXPECT_EQ(FileName(GdiFontFileFor(tc.face, tc.weight, tc.italic)), tc.file)
            << std::string(tc.face, tc.face + std::char_traits<char16_t>::length(tc.face)) << " " << tc.weight;
}

// Expected values worked out by hand from each file's OS/2 and hhea tables (units per em,
// usWinAscent, usWinDescent, line gap): ascent and descent are the win values scaled to the em
// height and rounded; the external leading is the line gap beyond the win values.
TEST(GdiFonts, MetricsFollowTheFontTables)
{
    struct Case {
        const char16_t* face;
        int tenths;
        int weight;
        int dpi;
        int ppem, ascent, descent, externalLeading;
    };
    const Case cases[] = {
        // Liberation Serif: 2048, 1825, 443, gap 87
        {u"Times New Roman", 120, 700, 96, 16, 14, 3, 1},
        {u"Times New Roman", 70, 400, 96, 9, 8, 2, 0},
        {u"Times New Roman", 130, 700, 96, 17, 15, 4, 1},
        // DejaVu Serif Bold: 2048, 1923, 483, gap 0
        {u"Georgia", 80, 700, 96, 11, 10, 3, 0},
        // DejaVu Sans Condensed: 2048, 1901, 483, gap 0
        {u"", 90, 400, 96, 12, 11, 3, 0},
        {u"", 150, 700, 96, 20, 19, 5, 0},
        {u"", 90, 400, 131, 16, 15, 4, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.tenths);
        GdiSetScreenDpi(tc.dpi);
        Canvas c(4, 4);
        SelectedFont font(c.dc(), MakeLogFont(tc.face, gditest::PointsToHeight(tc.tenths), tc.weight, false));
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
        EXPECT_EQ(tm.tmAscent, tc.ascent);
        EXPECT_EQ(tm.tmDescent, tc.descent);
        EXPECT_EQ(tm.tmHeight, tc.ascent + tc.descent);
        EXPECT_EQ(tm.tmInternalLeading, tc.ascent + tc.descent - tc.ppem);
        EXPECT_EQ(tm.tmExternalLeading, tc.externalLeading);
        EXPECT_EQ(tm.tmWeight, tc.weight);
        EXPECT_GT(tm.tmAveCharWidth, tc.ppem / 4);
        EXPECT_LT(tm.tmAveCharWidth, tc.ppem);
    }
    GdiSetScreenDpi(96);
}

TEST(GdiFonts, SystemFontFollowsTheScreenDpi)
{
    GdiSetScreenDpi(96);
    TEXTMETRIC at96{}, at131{};
    {
        Canvas c(4, 4);
        GetTextMetrics(c.dc(), &at96);
    }
    GdiSetScreenDpi(131);
    {
        Canvas c(4, 4);
        GetTextMetrics(c.dc(), &at131);
        EXPECT_EQ(GetDeviceCaps(c.dc(), LOGPIXELSY), 131);
    }
    GdiSetScreenDpi(96);
    EXPECT_EQ(at96.tmHeight, 14);
    EXPECT_EQ(at131.tmHeight, 19);
}

TEST(GdiFonts, PositiveHeightIsTheCellHeight)
{
    Canvas c(4, 4);
    SelectedFont font(c.dc(), MakeLogFont(u"Times New Roman", 20, 400, false));
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 20);
}

// tmAveCharWidth is the average of the letters' and the space's advances, weighted by how often
// they occur in English text.
TEST(GdiFonts, AverageCharWidthIsTheWeightedLetterAverage)
{
    const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                             56, 17, 4,  49, 56, 71,  31, 10, 18, 3, 18, 2, 166};
    for (const char16_t* face : {u"", u"Times New Roman", u"Georgia"}) {
        Canvas c(4, 4);
        SelectedFont font(c.dc(), MakeLogFont(face, -16, 400, false));
        int sum = 0;
        for (int i = 0; i < 27; ++i)
            sum += Extent(c.dc(), std::u16string(1, i < 26 ? char16_t(u'a' + i) : u' ')) * weights[i];
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc(), &tm);
        EXPECT_EQ(tm.tmAveCharWidth, (sum + 500) / 1000);
    }
}

TEST(GdiFonts, MissingFontFilesFallBackWithoutFailing)
{
    char folder[] = "/tmp/gdi-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dejavu = std::string(folder) + "/dejavu";
    ASSERT_EQ(symlink("/usr/share/fonts/truetype/dejavu", dejavu.c_str()), 0);

    // Only the system face's files: every face becomes the system face.
    GdiSetFontFolder(folder);
    EXPECT_EQ(FileName(GdiFontFileFor(u"Times New Roman", 700, FALSE)), "DejaVuSansCondensed-Bold.ttf");

    // No font files at all: text still measures, and drawing it is harmless.
    GdiSetFontFolder("/nonexistent-font-folder");
    EXPECT_EQ(GdiFontFileFor(u"Times New Roman", 400, FALSE), nullptr);
    {
        Canvas c(200, 20);
        SelectedFont font(c.dc(), MakeLogFont(u"Times New Roman", -16, 400, false));
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(c.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, 16);
        EXPECT_GT(Extent(c.dc(), u"abc"), 0);
        RECT r{0, 0, 200, 20};
        EXPECT_EQ(DrawText(c.dc(), u"abc def", -1, &r, DT_WORDBREAK), 16);
        EXPECT_TRUE(TextOut(c.dc(), 0, 0, u"abc", 3));
    }
    GdiSetFontFolder("/usr/share/fonts/truetype");
    unlink(dejavu.c_str());
    rmdir(folder);
}

// Fonts are made afresh for every paint; one made like an earlier one measures as that one did,
// unless the screen's dpi or the font folder changed in between.
TEST(GdiFonts, FreshFontsMeasureAlikeUntilTheDpiOrTheFolderChanges)
{
    const auto metrics = [](const LOGFONT& lf) {
        Canvas c(4, 4);
        SelectedFont font(c.dc(), lf);
        TEXTMETRIC tm{};
        EXPECT_TRUE(GetTextMetrics(c.dc(), &tm));
        return tm;
    };
    GdiSetScreenDpi(96);
    const LOGFONT times = MakeLogFont(u"Times New Roman", -16, 400, false);
    const LOGFONT system = MakeLogFont(u"", 0, 400, false);  // the system size, which follows the dpi
    const TEXTMETRIC times96 = metrics(times), system96 = metrics(system);
    EXPECT_EQ(metrics(times).tmHeight, times96.tmHeight);
    EXPECT_EQ(metrics(times).tmAveCharWidth, times96.tmAveCharWidth);
    EXPECT_NE(times96.tmHeight, 16);  // the face's cell is taller than its em

    GdiSetScreenDpi(131);
    EXPECT_GT(metrics(system).tmHeight, system96.tmHeight);
    EXPECT_EQ(metrics(system).tmDigitizedAspectY, 131);
    GdiSetScreenDpi(96);
    EXPECT_EQ(metrics(system).tmHeight, system96.tmHeight);

    // Without font files a font's cell is its em.
    GdiSetFontFolder("/nonexistent-font-folder");
    EXPECT_EQ(metrics(times).tmHeight, 16);
    GdiSetFontFolder("/usr/share/fonts/truetype");
    EXPECT_EQ(metrics(times).tmHeight, times96.tmHeight);
    EXPECT_EQ(metrics(times).tmAveCharWidth, times96.tmAveCharWidth);
}

TEST(GdiText, ExtentAddsTheAdvancesOfTheCharacters)
{
    Canvas c(4, 4);
    SelectedFont font(c.dc(), MakeLogFont(u"Times New Roman", -16, 400, false));
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(c.dc(), u"Varlo", 5, &size));
    EXPECT_EQ(size.cy, tm.tmHeight);
    EXPECT_EQ(size.cx, Extent(c.dc(), u"Var") + Extent(c.dc(), u"lo"));
    EXPECT_GT(Extent(c.dc(), u"mmm"), Extent(c.dc(), u"iii"));
    EXPECT_EQ(Extent(c.dc(), u""), 0);
    EXPECT_FALSE(GetTextExtentPoint32(c.dc(), u"x", -1, &size));
}

// How the width of a DrawText case's rectangle is given: the extent of a text plus a delta.
struct WrapCase {
    const char* name;
    std::u16string text;
    std::u16string widthOf;
    int widthDelta;
    UINT format;
    int lines;
    std::u16string widestLine;  // the calculated rectangle's width is this text's extent
};

TEST(GdiText, DrawTextWrapsAndMeasures)
{
    const WrapCase cases[] = {
        {"two words fit exactly", u"mmmm mmmm mmmm", u"mmmm mmmm", 0, DT_WORDBREAK, 2, u"mmmm mmmm"},
        {"one pixel less", u"mmmm mmmm mmmm", u"mmmm mmmm", -1, DT_WORDBREAK, 3, u"mmmm"},
        {"wide rectangle", u"mmmm mmmm mmmm", u"mmmm mmmm mmmm mmmm", 0, DT_WORDBREAK, 1, u"mmmm mmmm mmmm"},
        {"long word overflows", u"Varlanfoodwordthatislong", u"mm", 0, DT_WORDBREAK, 1, u"Varlanfoodwordthatislong"},
        {"long word between short ones", u"a Varlanfoodword b", u"mm", 0, DT_WORDBREAK, 3, u"Varlanfoodword"},
        {"spaces at a wrap are dropped", u"mmmm        mmmm", u"mmmm", 0, DT_WORDBREAK, 2, u"mmmm"},
        {"line feed", u"one\nmenu", u"mm", 0, 0, 2, u"menu"},
        {"carriage return and line feed", u"one\r\nmenu", u"mm", 0, 0, 2, u"menu"},
        {"carriage return alone", u"one\rmenu", u"mm", 0, 0, 2, u"menu"},
        {"blank line", u"menu\n\none", u"mm", 0, 0, 3, u"menu"},
        {"final line feed", u"one\n", u"mm", 0, 0, 1, u"one"},
        {"breaks and wrapping", u"mmmm mmmm\nmmmm", u"mmmm", 0, DT_WORDBREAK, 3, u"mmmm"},
        {"single line ignores breaks", u"one\ntwo", u"mm", 0, DT_SINGLELINE, 1, u"onetwo"},
        {"single line does not wrap", u"mmmm mmmm", u"mm", 0, DT_SINGLELINE | DT_WORDBREAK, 1, u"mmmm mmmm"},
        {"prefix hidden", u"&File", u"mm", 0, 0, 1, u"File"},
        {"doubled prefix", u"a&&b", u"mm", 0, 0, 1, u"a&b"},
        {"no prefix", u"&File", u"mm", 0, DT_NOPREFIX, 1, u"&File"},
        {"empty", u"", u"mm", 0, DT_WORDBREAK, 0, u""},
        // DT_EDITCONTROL breaks a word wider than the line, as many characters on a line as fit.
        {"long word broken", u"mmmmmmmmmm", u"mmmm", 0, DT_WORDBREAK | DT_EDITCONTROL, 3, u"mmmm"},
        {"long word broken, one pixel less", u"mmmmmmmmmm", u"mmmm", -1, DT_WORDBREAK | DT_EDITCONTROL, 4, u"mmm"},
        {"long word between short ones, broken", u"a mmmmmmmmmm b", u"mmmm", 0, DT_WORDBREAK | DT_EDITCONTROL, 4,
         u"mmmm"},
        {"a character on each line at least", u"mmm", u"", 1, DT_WORDBREAK | DT_EDITCONTROL, 3, u"m"},
        {"a surrogate pair stays whole", u"\U00010348\U00010348", u"", 1, DT_WORDBREAK | DT_EDITCONTROL, 2,
         u"\U00010348"},
        {"words that fit wrap as without it", u"mmmm mmmm mmmm", u"mmmm mmmm", -1, DT_WORDBREAK | DT_EDITCONTROL, 3,
         u"mmmm"},
        {"edit control without word break", u"mmmm mmmm", u"mm", 0, DT_EDITCONTROL, 1, u"mmmm mmmm"},
        {"edit control on a single line", u"mmmmmmmm", u"mm", 0, DT_SINGLELINE | DT_WORDBREAK | DT_EDITCONTROL, 1,
         u"mmmmmmmm"},
    };
    Canvas c(4, 4);
    SelectedFont font(c.dc(), MakeLogFont(u"Times New Roman", -15, 700, false));
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    for (const WrapCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        const int width = Extent(c.dc(), tc.widthOf) + tc.widthDelta;
        RECT r{5, 7, 5 + width, 9};
        EXPECT_EQ(DrawText(c.dc(), tc.text.data(), int(tc.text.size()), &r, tc.format | DT_CALCRECT),
                  tc.lines * tm.tmHeight);
        EXPECT_EQ(r.left, 5);
        EXPECT_EQ(r.top, 7);
        EXPECT_EQ(r.bottom, 7 + tc.lines * tm.tmHeight);
        EXPECT_EQ(r.right, 5 + Extent(c.dc(), tc.widestLine));
        // Drawing gives the same height as measuring, however small the rectangle.
        RECT draw{5, 7, 5 + width, 9};
        EXPECT_EQ(DrawText(c.dc(), tc.text.data(), -1, &draw, tc.format), tc.lines * tm.tmHeight);
    }
}

// A word broken over lines draws all of itself inside the rectangle, where without the flag it
// runs past the edge; text whose words fit draws the same pixels either way.
TEST(GdiText, DrawTextBreaksALongWordOnlyWhenAsked)
{
    const std::u16string path = u"Can't open image - /home/traveller/nomva/doc/pic/map/sanmare.png!";
    const RECT box{10, 10, 150, 150};
    auto draw = [&](const std::u16string& text, UINT format) {
        Canvas c(200, 160);
        SetBkMode(c.dc(), TRANSPARENT);
        RECT r = box;
        DrawText(c.dc(), text.data(), int(text.size()), &r, format | DT_NOCLIP);
        return std::make_pair(c.Pixels(), c.InkBounds(RECT{0, 0, 200, 160}, 0xFFFFFF));
    };
    const auto whole = draw(path, DT_WORDBREAK);
    const auto broken = draw(path, DT_WORDBREAK | DT_EDITCONTROL);
    EXPECT_GT(whole.second.right, box.right);
    EXPECT_LE(broken.second.right, box.right);
    EXPECT_GT(broken.second.bottom, whole.second.bottom);

    const std::u16string fits = u"Grilled fish with lime and fresh herbs from the market";
    EXPECT_EQ(draw(fits, DT_WORDBREAK).first, draw(fits, DT_WORDBREAK | DT_EDITCONTROL).first);
}

TEST(GdiText, DrawTextClipsToItsRectangleUnlessTold)
{
    Canvas c(100, 100);
    SetBkMode(c.dc(), TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    const std::u16string text = u"Grilled fish with lime and fresh herbs from the market";
    RECT r{10, 10, 60, 20};
    const int height = DrawText(c.dc(), text.data(), -1, &r, DT_WORDBREAK);
    EXPECT_GT(height, 3 * tm.tmHeight);  // the whole wrapped text's height
    const RECT ink = c.InkBounds(RECT{0, 0, 100, 100}, 0xFFFFFF);
    EXPECT_FALSE(IsRectEmpty(&ink));
    EXPECT_GE(ink.left, 10);
    EXPECT_GE(ink.top, 10);
    EXPECT_LE(ink.right, 60);
    EXPECT_LE(ink.bottom, 20);

    c.Fill(0xFFFFFF);
    r = RECT{10, 10, 60, 20};
    DrawText(c.dc(), text.data(), -1, &r, DT_WORDBREAK | DT_NOCLIP);
    EXPECT_GT(c.InkBounds(RECT{0, 0, 100, 100}, 0xFFFFFF).bottom, 20 + tm.tmHeight);
}

TEST(GdiText, DrawTextPlacesTheLineAsAsked)
{
    struct Case {
        const char* name;
        UINT format;
        int centreX;  // expected ink centre, -1 to skip
        int left, right;
        int vertical;  // 0 top, 1 centred, 2 bottom
    };
    const RECT box{10, 10, 110, 50};
    const Case cases[] = {
        {"left and top", DT_LEFT | DT_TOP, -1, 10, -1, 0},
        {"centred", DT_CENTER, 60, -1, -1, 0},
        {"right", DT_RIGHT, -1, -1, 110, 0},
        {"vertically centred single line", DT_CENTER | DT_VCENTER | DT_SINGLELINE, 60, -1, -1, 1},
        {"vertically centred one-line text", DT_CENTER | DT_VCENTER, 60, -1, -1, 1},
        {"label box without clipping", DT_CENTER | DT_VCENTER | DT_NOCLIP, 60, -1, -1, 1},
        {"bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, -1, -1, 110, 2},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Canvas c(120, 60);
        SetBkMode(c.dc(), TRANSPARENT);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc(), &tm);
        RECT r = box;
        const int lineTop = tc.vertical == 1 ? 10 + (40 - tm.tmHeight) / 2 : tc.vertical == 2 ? 50 - tm.tmHeight : 10;
        EXPECT_EQ(DrawText(c.dc(), u"HH", -1, &r, tc.format), lineTop - 10 + tm.tmHeight);
        const RECT ink = c.InkBounds(RECT{0, 0, 120, 60}, 0xFFFFFF);
        ASSERT_FALSE(IsRectEmpty(&ink));
        if (tc.centreX >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, tc.centreX, 2.0);
        }
        if (tc.left >= 0) {
            EXPECT_NEAR(ink.left, tc.left, 2);
        }
        if (tc.right >= 0) {
            EXPECT_NEAR(ink.right, tc.right, 2);
        }
        // The capitals stand on the baseline and reach about the cap height above it.
        EXPECT_EQ(ink.bottom, lineTop + tm.tmAscent);
        EXPECT_LT(ink.top, lineTop + tm.tmAscent - tm.tmAscent / 2);
    }
}

// In the default opaque mode text is drawn over a cell of the background colour, which a solid
// fill through ExtTextOut sets: the strip's yellow shows behind its text.
TEST(GdiText, OpaqueTextCellsUseTheBackgroundColour)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        Canvas c(120, 40);
        const RECT strip{0, 0, 120, 40};
        SetBkColor(c.dc(), 0xCCFFFF);
        ExtTextOut(c.dc(), 0, 0, ETO_OPAQUE, &strip, nullptr, 0, nullptr);
        EXPECT_EQ(c.Count(strip, 0xCCFFFF), 120 * 40);

        const RECT white{0, 10, 120, 40};
        FillRect(c.dc(), &white, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetBkMode(c.dc(), mode);
        SetTextColor(c.dc(), 0x000080);
        RECT r{5, 15, 115, 40};
        DrawText(c.dc(), u"Nomva", -1, &r, DT_WORDBREAK);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc(), &tm);
        const RECT cell{5, 15, 5 + Extent(c.dc(), u"Nomva"), 15 + tm.tmHeight};
        const int yellow = c.Count(cell, 0xCCFFFF);
        if (mode == OPAQUE) {
            EXPECT_GT(yellow, cell.bottom - cell.top);
        } else {
            EXPECT_EQ(yellow, 0);
        }
        EXPECT_GT(c.Count(cell, 0x000080), 0);  // the stems in the text colour itself
        EXPECT_EQ(c.Count(RECT{cell.right, 10, 120, 40}, 0xCCFFFF), 0);
    }
}

// Every size and character a page draws would be kept: the glyphs are let go past the limit, and
// text drawn after looks as before.
TEST(GdiText, GlyphCacheStaysWithinItsLimitAndTextDrawsAlikeAfterIt)
{
    Canvas c(160, 40);
    SetTextColor(c.dc(), 0x000000);
    SetBkMode(c.dc(), TRANSPARENT);
    const std::u16string text = u"Ag\tx\u00e9";
    std::vector<uint32_t> before;
    int tabWidth = 0;
    {
        SelectedFont small(c.dc(), MakeLogFont(u"Tahoma", -20, 400, false));
        TextOut(c.dc(), 4, 4, text.data(), int(text.size()));
        before = c.Pixels();
        tabWidth = Extent(c.dc(), u"\t");
        EXPECT_EQ(tabWidth, Extent(c.dc(), u" "));
    }

    // Large glyphs in both faces, upright and slanted: some 40 MB if all were kept.
    const size_t oneGlyph = size_t(2) * 512 * 512;
    size_t most = 0;
    bool emptied = false;
    for (const char16_t* face : {u"Tahoma", u"Times New Roman"})
        for (bool italic : {false, true}) {
            SelectedFont big(c.dc(), MakeLogFont(face, -512, 400, italic));
            for (char16_t ch = u'A'; ch <= u'z'; ++ch) {
                const size_t held = gdi::GlyphCacheBytes();
                TextOut(c.dc(), 0, 0, &ch, 1);
                emptied = emptied || gdi::GlyphCacheBytes() < held;
                most = std::max(most, gdi::GlyphCacheBytes());
            }
        }
    EXPECT_TRUE(emptied);
    EXPECT_GT(most, gdi::kGlyphCacheLimit / 2);
    EXPECT_LE(most, gdi::kGlyphCacheLimit + oneGlyph);

    c.Fill(0xFFFFFF);
    SelectedFont small(c.dc(), MakeLogFont(u"Tahoma", -20, 400, false));
    TextOut(c.dc(), 4, 4, text.data(), int(text.size()));
    EXPECT_EQ(c.Pixels(), before);
    EXPECT_EQ(Extent(c.dc(), u"\t"), tabWidth);
}

// Laying out a page measures far more text than it draws: measuring keeps the advances alone, at
// any size, and the bitmaps are made for what is drawn.
TEST(GdiText, MeasuringRendersNoGlyphs)
{
    Canvas c(500, 500);
    const std::u16string letters = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SelectedFont big(c.dc(), MakeLogFont(u"Georgia", -500, 700, true));
    const size_t held = gdi::GlyphCacheBytes();
    const int width = Extent(c.dc(), letters);
    EXPECT_GT(width, 52 * 100);
    // An entry per glyph, no bitmap: one bitmap of a letter at this size is some 100 KB.
    EXPECT_LT(gdi::GlyphCacheBytes() - held, size_t(16) << 10);

    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 0, 0, u"W", 1);
    EXPECT_GT(gdi::GlyphCacheBytes() - held, size_t(16) << 10);
    EXPECT_GT(c.Count(RECT{0, 0, 500, 500}, 0x000000), 10000);
    EXPECT_EQ(Extent(c.dc(), letters), width);
}

TEST(GdiText, ExtTextOutClipsToItsRectangle)
{
    Canvas c(100, 30);
    SetBkMode(c.dc(), TRANSPARENT);
    const RECT clip{0, 0, 20, 30};
    EXPECT_TRUE(ExtTextOut(c.dc(), 2, 2, ETO_CLIPPED, &clip, u"Wide text here", 14, nullptr));
    const RECT ink = c.InkBounds(RECT{0, 0, 100, 30}, 0xFFFFFF);
    EXPECT_FALSE(IsRectEmpty(&ink));
    EXPECT_LE(ink.right, 20);
    EXPECT_FALSE(TextOut(c.dc(), 0, 0, u"x", -1));
}

TEST(GdiText, DrawTextUnderlinesThePrefixedCharacter)
{
    Canvas c(100, 30);
    SetBkMode(c.dc(), TRANSPARENT);
    TEXTMETRIC tm{};
    GetTextMetrics(c.dc(), &tm);
    RECT r{0, 0, 100, 30};
    DrawText(c.dc(), u"&Menu", -1, &r, DT_SINGLELINE);
    const int underline = tm.tmAscent + 1;
    EXPECT_EQ(c.Count(RECT{0, underline, Extent(c.dc(), u"M"), underline + 1}, 0), Extent(c.dc(), u"M"));
    EXPECT_EQ(c.Count(RECT{Extent(c.dc(), u"M") + 1, underline, 100, underline + 1}, 0), 0);
}

// The demo picture: every face of the table, at the program's sizes, in the colours it uses.
TEST(GdiDemo, EveryFaceOnOneScreen)
{
    struct Line {
        const char16_t* face;
        int tenths;
        int weight;
        bool italic;
        COLORREF color;
        const char16_t* text;
    };
    const Line lines[] = {
        {u"Times New Roman", 120, 700, false, 0x000080, u"Pinchos morunos"},
        {u"Times New Roman", 110, 700, false, 0x000000, u"Spiced skewers, grilled over charcoal."},
        {u"Times New Roman", 110, 700, false, 0x003399, u"(Valle de Orán)"},
        {u"Times New Roman", 100, 700, true, 0xA00000, u"pincho, brocheta"},
        {u"Times New Roman", 70, 400, true, 0x808080, u"From: Mercado Central, Ñora"},
        {u"Georgia", 80, 700, false, 0x000000, u"Nomva phrasebook — Georgia 8 pt bold"},
        {u"Georgia", 80, 400, false, 0x000000, u"Build 2026-12-16 — Georgia 8 pt"},
        {u"", 150, 700, false, 0x000000, u"¿Dónde está?"},
        {u"", 110, 400, true, 0x000000, u"Where is it?"},
        {u"Tahoma", 90, 400, false, 0x000000, u"System face: Tahoma, MS Shell Dlg"},
        {u"Times New Roman", 70, 400, false, 0x000000, u"Map label 7 pt: Café Añejo"},
    };
    GdiSetScreenDpi(96);
    Canvas c(240, 320);
    RECT band{0, 0, 240, 320};
    SetBkColor(c.dc(), 0xCCFFFF);
    ExtTextOut(c.dc(), 0, 0, ETO_OPAQUE, &band, nullptr, 0, nullptr);
    SetBkMode(c.dc(), TRANSPARENT);
    int y = 4;
    for (const Line& l : lines) {
        SelectedFont font(c.dc(), MakeLogFont(l.face, gditest::PointsToHeight(l.tenths), l.weight, l.italic));
        SetTextColor(c.dc(), l.color);
        RECT r{4, y, 236, 320};
        const int h = DrawText(c.dc(), l.text, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_GT(h, 0);
        EXPECT_FALSE(IsRectEmpty(&r));
        y += h;
    }
    // A map label: a rounded box one line high with its name centred.
    {
        SelectedFont font(c.dc(), MakeLogFont(u"Times New Roman", gditest::PointsToHeight(70), 400, false));
        HBRUSH brush = CreateSolidBrush(0xFAF1E2);
        HGDIOBJ old = SelectObject(c.dc(), brush);
        TEXTMETRIC tm{};
        GetTextMetrics(c.dc(), &tm);
        const int w = Extent(c.dc(), u"Bodega Luna") + tm.tmAveCharWidth;
        RECT box{120 - w / 2, y + 8, 120 + w / 2, y + 8 + tm.tmAscent + tm.tmDescent};
        RoundRect(c.dc(), box.left, box.top, box.right, box.bottom, 4, 4);
        SetTextColor(c.dc(), 0);
        DrawText(c.dc(), u"Bodega Luna", -1, &box, DT_CENTER | DT_VCENTER | DT_NOCLIP);
        SelectObject(c.dc(), old);
        DeleteObject(brush);
        y = box.bottom + 4;
    }
    HPEN pen = CreatePen(PS_SOLID, 3, 0x0000FF);
    HGDIOBJ oldPen = SelectObject(c.dc(), pen);
    const POINT outline[] = {{20, y + 4}, {100, y + 10}, {90, y + 40}, {30, y + 36}, {20, y + 4}};
    Polyline(c.dc(), outline, 5);
    SelectObject(c.dc(), oldPen);
    DeleteObject(pen);

    const std::string path = gditest::OutputPath("gdi-faces.png");
    ASSERT_TRUE(GdiSaveSurfacePng(c.surface(), path.c_str()));
    EXPECT_EQ(access(path.c_str(), R_OK), 0);
    EXPECT_GT(c.Count(RECT{0, 0, 240, 320}, 0x000080), 0);
}

}  // namespace
