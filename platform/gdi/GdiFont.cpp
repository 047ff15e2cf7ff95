// Fonts: the fixed face table, FreeType faces, text metrics and rendered glyphs.
#include "GdiInternal.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace gdi {

// A font file opened once and shared by every font of that file; sizes are set per glyph load.
struct FontFace {
    FT_Face face = nullptr;
    std::string path;
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int hheaAscender = 0;
    int hheaDescender = 0;
    int hheaLineGap = 0;
};

// A glyph's advance, known once it is measured, and its bitmap, made only when it is first drawn:
// measuring text at a large size would otherwise render every character of it.
struct Glyph {
    int advance = 0;
    bool rendered = false;
    int left = 0;  // bitmap offset from the pen position
    int top = 0;   // bitmap top above the baseline
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

struct GlyphCache {
    std::unordered_map<uint32_t, Glyph> glyphs;
    // The advances of the first characters, which most text is made of, looked up without
    // hashing; -1 until measured. An advance never changes, so emptying the glyphs keeps them.
    std::array<int, 0x180> advances = MakeUnmeasured();
    static std::array<int, 0x180> MakeUnmeasured() {
        std::array<int, 0x180> a{};
        a.fill(-1);
        return a;
    }
};

Font::~Font() = default;

namespace {

// Faces offered to the program by name, each a family of four files.
enum Family { FamilySystem, FamilyTimes, FamilyGeorgia };

struct FamilyFiles {
    const char* files[4];  // regular, bold, italic, bold italic
    BYTE pitchAndFamily;
};

const FamilyFiles kFamilies[] = {
    {{"dejavu/DejaVuSansCondensed.ttf", "dejavu/DejaVuSansCondensed-Bold.ttf",
      "dejavu/DejaVuSansCondensed-Oblique.ttf", "dejavu/DejaVuSansCondensed-BoldOblique.ttf"},
     FF_SWISS},
    {{"liberation2/LiberationSerif-Regular.ttf", "liberation2/LiberationSerif-Bold.ttf",
      "liberation2/LiberationSerif-Italic.ttf", "liberation2/LiberationSerif-BoldItalic.ttf"},
     FF_ROMAN},
    {{"dejavu/DejaVuSerif.ttf", "dejavu/DejaVuSerif-Bold.ttf", "dejavu/DejaVuSerif-Italic.ttf",
      "dejavu/DejaVuSerif-BoldItalic.ttf"},
     FF_ROMAN},
};

struct FaceName {
    const char* name;  // lower case
    Family family;
};

// Any other name, and the empty one, is the system face.
const FaceName kFaceNames[] = {
    {"times new roman", FamilyTimes},
    {"georgia", FamilyGeorgia},
    {"tahoma", FamilySystem},
    {"ms sans serif", FamilySystem},
    {"ms shell dlg", FamilySystem},
    {"system", FamilySystem},
};

std::string& FontFolder()
{
    static auto* folder = new std::string("/usr/share/fonts/truetype");
    return *folder;
}

FT_Library Library()
{
    static FT_Library library = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&library) != 0)
            library = nullptr;
    }
    return library;
}

// Opened faces by path, kept for the whole run; a file that failed to open is remembered as null.
std::map<std::string, FontFace*>& Faces()
{
    static auto* faces = new std::map<std::string, FontFace*>;
    return *faces;
}

FontFace* OpenFace(const std::string& path)
{
    auto found = Faces().find(path);
    if (found != Faces().end())
        return found->second;
    FontFace* result = nullptr;
    FT_Face face = nullptr;
    if (Library() && FT_New_Face(Library(), path.c_str(), 0, &face) == 0) {
        if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
            result = new FontFace;
            result->face = face;
            result->path = path;
            result->unitsPerEm = face->units_per_EM;
            result->hheaAscender = face->ascender;
            result->hheaDescender = face->descender;
            result->hheaLineGap = face->height - (face->ascender - face->descender);
            const TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
            if (hhea)
                result->hheaLineGap = hhea->Line_Gap;
            const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
                result->winAscent = os2->usWinAscent;
                result->winDescent = os2->usWinDescent;
            } else {
                result->winAscent = face->ascender;
                result->winDescent = -face->descender;
            }
            if (result->winAscent + result->winDescent <= 0) {
                delete result;
                result = nullptr;
            }
        }
        if (!result)
            FT_Done_Face(face);
    }
    Faces()[path] = result;
    return result;
}

Family FamilyOf(const WCHAR* faceName)
{
    std::string lower;
    for (int i = 0; i < LF_FACESIZE && faceName[i]; ++i) {
        const WCHAR c = faceName[i];
        if (c > 0x7F)
            return FamilySystem;
        lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const FaceName& f : kFaceNames)
        if (lower == f.name)
            return f.family;
    return FamilySystem;
}

bool IsBold(LONG weight)
{
    return weight >= FW_SEMIBOLD;
}

// The face for a family and style: the style's own file, else the family's regular file drawn
// bolder or slanted, else the same from the system family.
FontFace* PickFace(Family family, bool bold, bool italic, bool& synthBold, bool& synthItalic)
{
    const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
    const Family order[2] = {family, FamilySystem};
    for (Family f : order) {
        if (FontFace* face = OpenFace(FontFolder() + "/" + kFamilies[f].files[style])) {
            synthBold = synthItalic = false;
            return face;
        }
        if (FontFace* face = OpenFace(FontFolder() + "/" + kFamilies[f].files[0])) {
            synthBold = bold;
            synthItalic = italic;
            return face;
        }
    }
    synthBold = synthItalic = false;
    return nullptr;
}

int Round(double v)
{
    return int(std::floor(v + 0.5));
}

int MulDivRound(int a, int b, int c)
{
    const int64_t p = int64_t(a) * b;
    return int((p >= 0 ? p + c / 2 : p - c / 2) / c);
}

// The system face's size at the screen's dpi.
int SystemPixelHeight()
{
    return MulDivRound(GdiSystemFontPointTenths, GdiGetScreenDpi(), 720);
}

constexpr int kMaxPpem = 512;

// Weights of the letters a-z and the space in the classic average character width.
const int kLetterWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                56, 17, 4,  49, 56, 71,  31, 10, 18, 3,  18, 2, 166};

Glyph& MeasuredGlyph(Font* font, uint32_t codepoint);

using CacheKey = std::tuple<FontFace*, int, bool, bool>;

std::map<CacheKey, GlyphCache*>& Caches()
{
    static auto* caches = new std::map<CacheKey, GlyphCache*>;
    return *caches;
}

// Bytes held by the glyphs of all caches. A page may ask for any size to kMaxPpem and any
// character, so the caches are emptied rather than let grow without end.
size_t g_glyphBytes = 0;
// What a kept glyph costs besides its coverage: the entry and its node in the map.
constexpr size_t kGlyphEntryBytes = sizeof(Glyph) + 4 * sizeof(void*);

// Glyphs rendered for one face at one size, shared by every font of that face and size: the
// program makes its fonts afresh for every paint. The cache itself lives as long as the program,
// so a font may keep pointing at it after it is emptied.
GlyphCache* SharedCache(FontFace* face, int ppem, bool synthBold, bool synthItalic)
{
    GlyphCache*& cache = Caches()[CacheKey(face, ppem, synthBold, synthItalic)];
    if (!cache)
        cache = new GlyphCache;
    return cache;
}

// A new, empty glyph in the font's cache. Past the limit every cache is emptied first, which
// leaves any glyph reference taken before this call dangling: callers use a glyph before they
// ask for the next.
Glyph& NewGlyph(Font* font, uint32_t codepoint)
{
    if (g_glyphBytes >= kGlyphCacheLimit) {
        for (auto& [key, cache] : Caches())
            std::unordered_map<uint32_t, Glyph>().swap(cache->glyphs);
        g_glyphBytes = 0;
    }
    g_glyphBytes += kGlyphEntryBytes;
    return font->cache->glyphs[codepoint];
}

// What a font resolves to, kept for every LOGFONT resolved at a screen dpi: the program makes its
// fonts afresh for every paint, and picking the face and measuring the letters for the average
// width would otherwise be done again for each.
struct Resolution {
    FontFace* face;
    bool synthBold;
    bool synthItalic;
    int ppem;
    GlyphCache* cache;
    TEXTMETRIC metrics;
};

// Everything of a LOGFONT that resolving reads, and the dpi.
using ResolutionKey = std::tuple<LONG, LONG, BYTE, BYTE, BYTE, BYTE, std::array<WCHAR, LF_FACESIZE>, int>;

std::map<ResolutionKey, Resolution>& Resolutions()
{
    static auto* resolutions = new std::map<ResolutionKey, Resolution>;
    return *resolutions;
}

void ResolveAfresh(Font* font);

void Resolve(Font* font)
{
    if (font->resolved)
        return;
    const LOGFONT& lf = font->logFont;
    std::array<WCHAR, LF_FACESIZE> faceName{};
    std::copy(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), faceName.begin());
    const ResolutionKey key(lf.lfHeight, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                            faceName, GdiGetScreenDpi());
    auto found = Resolutions().find(key);
    if (found == Resolutions().end()) {
        ResolveAfresh(font);
        Resolutions().emplace(key, Resolution{font->face, font->synthBold, font->synthItalic, font->ppem,
                                              font->cache, font->metrics});
        return;
    }
    const Resolution& r = found->second;
    font->resolved = true;
    font->face = r.face;
    font->synthBold = r.synthBold;
    font->synthItalic = r.synthItalic;
    font->ppem = r.ppem;
    font->cache = r.cache;
    font->metrics = r.metrics;
}

void ResolveAfresh(Font* font)
{
    font->resolved = true;
    const LOGFONT& lf = font->logFont;
    const bool bold = IsBold(lf.lfWeight);
    const bool italic = lf.lfItalic != 0;
    const Family family = FamilyOf(lf.lfFaceName);
    font->face = PickFace(family, bold, italic, font->synthBold, font->synthItalic);
    FontFace* face = font->face;
    const int cell = face ? face->winAscent + face->winDescent : 1;

    // A negative height is the em size, a positive one the cell (ascent + descent) height.
    int ppem;
    if (lf.lfHeight < 0)
        ppem = -lf.lfHeight;
    else if (lf.lfHeight > 0)
        ppem = face ? MulDivRound(lf.lfHeight, face->unitsPerEm, cell) : lf.lfHeight;
    else
        ppem = SystemPixelHeight();
    font->ppem = std::clamp(ppem, 1, kMaxPpem);
    font->cache = SharedCache(face, font->ppem, font->synthBold, font->synthItalic);

    TEXTMETRIC& tm = font->metrics;
    tm = TEXTMETRIC{};
    if (face) {
        const double scale = double(font->ppem) / face->unitsPerEm;
        tm.tmAscent = Round(face->winAscent * scale);
        tm.tmDescent = Round(face->winDescent * scale);
        tm.tmHeight = tm.tmAscent + tm.tmDescent;
        tm.tmInternalLeading = std::max(0, int(tm.tmHeight) - font->ppem);
        const int hheaHeight = face->hheaAscender - face->hheaDescender;
        tm.tmExternalLeading =
            std::max(0, Round((face->hheaLineGap - (cell - hheaHeight)) * scale));
        tm.tmMaxCharWidth = std::max(1, Round(face->face->max_advance_width * scale));
        tm.tmPitchAndFamily = BYTE(0x06 | 0x01 | kFamilies[family].pitchAndFamily);
    } else {
        // No font file at all: text still measures, so layouts stay sane.
        tm.tmAscent = Round(font->ppem * 0.8);
        tm.tmDescent = font->ppem - tm.tmAscent;
        tm.tmHeight = font->ppem;
        tm.tmMaxCharWidth = font->ppem;
        tm.tmPitchAndFamily = 0x01;
    }
    int weighted = 0;
    for (int i = 0; i < 27; ++i) {
        const uint32_t letter = i < 26 ? uint32_t('a' + i) : uint32_t(' ');
        weighted += MeasuredGlyph(font, letter).advance * kLetterWeights[i];
    }
    tm.tmAveCharWidth = std::max(1, Round(weighted / 1000.0));
    tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmDigitizedAspectX = GdiGetScreenDpi();
    tm.tmDigitizedAspectY = GdiGetScreenDpi();
}

// Loads the glyph into the face's slot at the font's size, slanted and emboldened as the font
// asks; false when the face cannot.
bool LoadGlyph(Font* font, uint32_t codepoint)
{
    FT_Face ft = font->face->face;
    if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(font->ppem)) != 0)
        return false;
    // Hinted advances, as the metrics and the layout need whole pixels.
    if (FT_Load_Char(ft, codepoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        return false;
    if (font->synthItalic)
        FT_GlyphSlot_Oblique(ft->glyph);
    if (font->synthBold)
        FT_GlyphSlot_Embolden(ft->glyph);
    return true;
}

// The glyph with its advance; its bitmap may not be made yet.
Glyph& MeasuredGlyph(Font* font, uint32_t codepoint)
{
    auto found = font->cache->glyphs.find(codepoint);
    if (found != font->cache->glyphs.end())
        return found->second;
    Glyph& glyph = NewGlyph(font, codepoint);
    if (codepoint < 0x20 || !font->face) {
        // Nothing to draw: a control character, or no font file at all (text still measures).
        glyph.rendered = true;
        if (codepoint >= 0x20)
            glyph.advance = std::max(1, font->ppem / 2);
        return glyph;
    }
    if (LoadGlyph(font, codepoint))
        glyph.advance = int((font->face->face->glyph->advance.x + 32) >> 6);
    return glyph;
}

// The glyph with its bitmap, rendered on first use.
const Glyph& RenderedGlyph(Font* font, uint32_t codepoint)
{
    Glyph& glyph = MeasuredGlyph(font, codepoint);
    if (glyph.rendered)
        return glyph;
    glyph.rendered = true;
    if (!LoadGlyph(font, codepoint))
        return glyph;
    FT_GlyphSlot slot = font->face->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bm.width);
    glyph.height = int(bm.rows);
    glyph.coverage.resize(size_t(glyph.width) * glyph.height);
    g_glyphBytes += glyph.coverage.size();
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bm.pitch >= 0 ? bm.buffer + size_t(y) * bm.pitch
                                                 : bm.buffer + size_t(glyph.height - 1 - y) * (-bm.pitch);
        std::copy(row, row + glyph.width, glyph.coverage.begin() + long(y) * glyph.width);
    }
    return glyph;
}

// The code point shown for the character starting at text[i], and how many units it takes. A tab
// shows as a space; other control characters show as nothing (their glyphs are empty).
uint32_t CodePointAt(const char16_t* text, int count, int i, int& units)
{
    const char16_t c = text[i];
    units = 1;
    if (c == u'\t')
        return ' ';
    if (IsSurrogatePair(text, count, i)) {
        units = 2;
        return 0x10000u + ((uint32_t(c) - 0xD800u) << 10) + (uint32_t(text[i + 1]) - 0xDC00u);
    }
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0xFFFD;
    return c;
}

}  // namespace

size_t GlyphCacheBytes()
{
    return g_glyphBytes;
}

Font* SystemFont()
{
    static Font* font = nullptr;
    if (!font) {
        font = new Font;
        font->stock = true;
        font->logFont.lfHeight = -SystemPixelHeight();
        font->logFont.lfWeight = FW_NORMAL;
        font->logFont.lfCharSet = DEFAULT_CHARSET;
        Register(font);
    }
    return font;
}

void OnDpiChanged()
{
    Font* font = SystemFont();
    font->logFont.lfHeight = -SystemPixelHeight();
    font->resolved = false;
    font->cache = nullptr;
}

bool FontMetrics(Font* font, TEXTMETRIC& tm)
{
    Resolve(font);
    tm = font->metrics;
    return true;
}

namespace {

int Advance(Font* font, uint32_t codepoint)
{
    if (codepoint >= font->cache->advances.size())
        return MeasuredGlyph(font, codepoint).advance;
    int& kept = font->cache->advances[codepoint];
    if (kept < 0)
        kept = MeasuredGlyph(font, codepoint).advance;
    return kept;
}

// Calls `take(i, advance)` for the character that starts at each unit i of the text.
template <typename Take>
void EachAdvance(Font* font, const char16_t* text, int count, Take take)
{
    Resolve(font);
    for (int i = 0; i < count;) {
        int units;
        const uint32_t cp = CodePointAt(text, count, i, units);
        take(i, Advance(font, cp));
        i += units;
    }
}

}  // namespace

void FontAdvances(Font* font, const char16_t* text, int count, std::vector<int>& advances)
{
    advances.assign(size_t(std::max(0, count)), 0);
    EachAdvance(font, text, count, [&](int i, int advance) { advances[size_t(i)] = advance; });
}

int FontTextWidth(Font* font, const char16_t* text, int count)
{
    int width = 0;
    EachAdvance(font, text, count, [&](int, int advance) { width += advance; });
    return width;
}

void FontDrawGlyphs(Font* font, Target& target, int x, int y, const char16_t* text, int count,
                    const INT* dx, COLORREF color)
{
    Resolve(font);
    const uint32_t argb = ToArgb(color);
    const int baseline = y + font->metrics.tmAscent;
    int pen = x;
    for (int i = 0; i < count;) {
        int units;
        const uint32_t cp = CodePointAt(text, count, i, units);
        const Glyph& g = RenderedGlyph(font, cp);
        // The glyph's box in buffer coordinates, cut by each clip rectangle.
        const int64_t left = int64_t(pen) + g.left + target.offsetX;
        const int64_t top = int64_t(baseline) - g.top + target.offsetY;
        for (const RECT& c : target.clip) {
            const int64_t fromX = std::max<int64_t>(c.left, left), toX = std::min<int64_t>(c.right, left + g.width);
            const int64_t fromY = std::max<int64_t>(c.top, top), toY = std::min<int64_t>(c.bottom, top + g.height);
            for (int64_t by = fromY; by < toY; ++by) {
                const uint8_t* coverage = g.coverage.data() + size_t(by - top) * g.width + size_t(fromX - left);
                uint32_t* out = target.pixels + size_t(by) * target.width;
                for (int64_t bx = fromX; bx < toX; ++bx)
                    BlendPixel(out[bx], argb, *coverage++);
            }
        }
        if (dx) {
            for (int k = 0; k < units; ++k)
                pen += dx[i + k];
        } else {
            pen += g.advance;
        }
        i += units;
    }
}

}  // namespace gdi

using namespace gdi;

HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return nullptr;
    Font* font = new Font;
    font->logFont = *lf;
    // A face name always ends within its field.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(Register(font));
}

void GdiSetFontFolder(const char* folder)
{
    if (folder && *folder) {
        FontFolder() = folder;
        // Fonts resolved from here on pick their faces from the new folder.
        Resolutions().clear();
    }
}

const char* GdiFontFileFor(LPCWSTR faceName, int weight, BOOL italic)
{
    WCHAR name[LF_FACESIZE] = {};
    for (int i = 0; faceName && i < LF_FACESIZE - 1 && faceName[i]; ++i)
        name[i] = faceName[i];
    bool synthBold, synthItalic;
    FontFace* face = PickFace(FamilyOf(name), IsBold(weight), italic != FALSE, synthBold, synthItalic);
    return face ? face->path.c_str() : nullptr;
}
