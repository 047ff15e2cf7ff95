// The HTML engine's drawing and measuring go through the platform's own fonts and device
// contexts, so that a page's text looks and measures like the text of every other window.
#include "HtmlDocument.h"

#include <litehtml.h>

#include <algorithm>
#include <cctype>
#include <climits>

#include "../gdi/PlatformText.h"
#include "MasterStyle.h"

namespace {

struct Font {
    HFONT font = nullptr;
    int ascent = 0;
    bool underline = false;
    bool strikeOut = false;
};

// The first family of a CSS font list, without quotes; generic families become faces of the
// platform's face table.
std::u16string FaceOf(const char* families) {
    std::string name = families ? families : "";
    name = name.substr(0, name.find(','));
    auto notSpaceOrQuote = [](unsigned char c) { return !std::isspace(c) && c != '"' && c != '\''; };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpaceOrQuote));
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpaceOrQuote).base(), name.end());
    if (name == "serif") name = "Times New Roman";
    else if (name.empty() || name == "sans-serif") name = "Tahoma";
    return PlatformUtf8ToUtf16(name);
}

// A colour that may go into a style sheet: a hex value or a name, nothing that could end the rule.
bool PlainColour(const char* value) {
    if (!value || !*value) return false;
    const char* p = value[0] == '#' ? value + 1 : value;
    if (!*p) return false;
    for (; *p; ++p)
        if (!std::isalnum((unsigned char)*p)) return false;
    return true;
}

COLORREF ToColorRef(const litehtml::web_color& c) { return RGB(c.red, c.green, c.blue); }

// The engine's positions may run to the ends of int (a page may ask for a font a billion pixels
// high), where adding two of them overflows. Page coordinates are kept within kFar of the origin:
// far beyond any page, and close enough that the sum or difference of two still fits.
constexpr int kFar = 1 << 29;
int Bounded(long long v) { return (int)std::clamp<long long>(v, -kFar, kFar); }

// The rectangle of an engine position, moved by (dx, dy), its corners within kFar.
RECT RectOf(const litehtml::position& p, long long dx = 0, long long dy = 0) {
    const long long left = p.x + dx, top = p.y + dy;
    return RECT{Bounded(left), Bounded(top), Bounded(left + p.width), Bounded(top + p.height)};
}

}  // namespace

// The engine's callbacks on the platform.
struct HtmlDocument::Engine final : litehtml::document_container {
    litehtml::context context;
    litehtml::document::ptr document;
    HDC measure = nullptr;
    int width = 0;
    int viewHeight = 0;
    std::u16string caption;
    RECT drawClip{};  // the area being drawn, client coordinates

    // The words that show, in page order, and the lines they make; found after each layout.
    struct Word {
        litehtml::element* text;
        const litehtml::element* block;  // the nearest box around it
        int order;                       // among all the page's pieces of text, spaces included
        int top, bottom;
        bool spaceBefore;
        size_t line;
    };
    struct Line {
        int top, bottom;
        size_t first, last;  // words
    };
    std::vector<Word> words;
    std::vector<Line> lines;

    // The laid-out elements as the engine paints them, each with the rows of the page that it
    // and everything within it may paint on, found after each layout; a paint visits only those
    // that meet the rows it draws. Elements that never show (and all within them) are left out,
    // as the engine leaves them out of its paint.
    struct Box {
        litehtml::element* el;
        int top, bottom;        // page rows, both ends included; top > bottom: it paints nothing
        int parent;             // -1 for the root
        uint32_t kids = 0, kidCount = 0;  // its children, in page order, from kids[this->kids] on
        bool table;             // the engine lays out its cells itself: it paints all of them
    };
    std::vector<Box> boxes;     // page order: a box before what it holds; boxes[0] is the root
    std::vector<uint32_t> kids;
    // Beside `kids`, per box's children: the lowest bottom of a child and those before it; the
    // highest top of a child and those after it. The children that meet a band of rows lie
    // between where the first reaches the band and where the second passes it.
    std::vector<int> reachBefore, startAfter;
    // A positioned element paints in an order of its own, over the rest: the engine then paints
    // the whole page itself.
    bool positioned = false;

    // A box for an element met by the walk after a layout, with the rows it paints on itself:
    // `y` is where its own position puts it on the page, `originY` where its parent's content
    // begins. Returns the box, or -1 when the element (and all within it) is never painted.
    static constexpr int kRoot = -2;  // the parent of the root
    int AddBox(litehtml::element* el, int parent, long long y, long long originY) {
        if (parent == -1) return -1;
        const litehtml::style_display display = el->get_display();
        // A piece of text is placed by the element around it, which is asked itself.
        if (display != litehtml::display_inline_text && el->is_positioned()) positioned = true;
        if (parent != kRoot && !el->is_visible()) return -1;
        Box box{el, INT_MAX, INT_MIN, parent == kRoot ? -1 : parent, 0, 0,
                display == litehtml::display_table || display == litehtml::display_inline_table};
        auto take = [&box](long long top, long long bottom) {
            box.top = std::min(box.top, Bounded(top));
            box.bottom = std::max(box.bottom, Bounded(bottom));
        };
        const litehtml::position& pos = el->get_position();
        if (display == litehtml::display_inline_text) {
            take(y, y + pos.height);
        } else {
            // A box paints its background and borders over its border box; an inline element
            // and a table row paint theirs on the boxes of their lines, which lie from where
            // their parent's content begins (taken from their own position too, which costs
            // nothing when it is the same).
            if (display != litehtml::display_inline)
                take(y - el->padding_top() - el->border_top(),
                     y + pos.height + el->padding_bottom() + el->border_bottom());
            if (display == litehtml::display_inline || display == litehtml::display_table_row) {
                litehtml::position::vector lineBoxes;
                el->get_inline_boxes(lineBoxes);
                for (const litehtml::position& b : lineBoxes) {
                    take(originY + b.y, originY + b.y + b.height);
                    take(y + b.y, y + b.y + b.height);
                }
            }
            // A list item's marker stands beside its first line, even when the item is empty.
            if (display == litehtml::display_list_item)
                take(y, y + std::max(el->line_height(), 0) + std::max(el->get_font_size(), 0));
        }
        boxes.push_back(box);
        if (parent != kRoot) ++boxes[(size_t)parent].kidCount;
        return (int)boxes.size() - 1;
    }

    // Once every box is added: each box reaches over all it holds, its children are listed
    // together, and the reaches of its children are summed up for a paint's search.
    void IndexBoxes() {
        for (size_t i = boxes.size(); i-- > 1;) {
            Box& parent = boxes[(size_t)boxes[i].parent];
            parent.top = std::min(parent.top, boxes[i].top);
            parent.bottom = std::max(parent.bottom, boxes[i].bottom);
        }
        uint32_t at = 0;
        for (Box& box : boxes) {
            box.kids = at;
            at += box.kidCount;
            box.kidCount = 0;
        }
        kids.resize(at);
        for (size_t i = 1; i < boxes.size(); ++i) {
            Box& parent = boxes[(size_t)boxes[i].parent];
            kids[parent.kids + parent.kidCount++] = (uint32_t)i;
        }
        reachBefore.resize(at);
        startAfter.resize(at);
        for (const Box& box : boxes) {
            const uint32_t end = box.kids + box.kidCount;
            int reach = INT_MIN;
            for (uint32_t k = box.kids; k < end; ++k) reachBefore[k] = reach = std::max(reach, boxes[kids[k]].bottom);
            int start = INT_MAX;
            for (uint32_t k = end; k-- > box.kids;) startAfter[k] = start = std::min(start, boxes[kids[k]].top);
        }
    }

    // The engine's own order of painting, visiting only the boxes that meet the rows being
    // drawn: the root's background, then the page in three passes (the backgrounds of blocks,
    // then floats, then lines: text and inline boxes), each in page order; a float or an inline
    // block paints all it holds in place, in the same three passes. A table's cells are painted
    // by the engine, the whole table at once.
    struct Paint {
        litehtml::uint_ptr hdc;
        const litehtml::position* area;  // client coordinates
        long long top, bottom;           // the page rows drawn, both ends included
    };

    bool Meets(const Box& box, const Paint& paint) const { return box.top <= paint.bottom && box.bottom >= paint.top; }

    void PaintPage(const Paint& paint, int scrollY) {
        litehtml::element* root = boxes.front().el;
        root->draw(paint.hdc, 0, -scrollY, paint.area);
        if (!root->is_visible()) return;
        PaintLayers(paint, 0, 0, -scrollY);
    }

    void PaintLayers(const Paint& paint, size_t box, int x, int y) {
        for (litehtml::draw_flag pass : {litehtml::draw_block, litehtml::draw_floats, litehtml::draw_inlines})
            PaintChildren(paint, box, x, y, pass);
    }

    // The children of a box in one pass, `x` and `y` where the box's own position counts from.
    void PaintChildren(const Paint& paint, size_t index, int x, int y, litehtml::draw_flag pass) {
        const Box& box = boxes[index];
        if (box.table) {
            box.el->draw_children(paint.hdc, x, y, paint.area, pass, 0);
            return;
        }
        const litehtml::position& pos = box.el->get_position();
        x += pos.x;
        y += pos.y;
        const auto reach = reachBefore.begin() + box.kids, start = startAfter.begin() + box.kids;
        const auto first = std::partition_point(reach, reach + box.kidCount, [&](int r) { return r < paint.top; });
        const auto last = std::partition_point(start, start + box.kidCount, [&](int s) { return s <= paint.bottom; });
        for (uint32_t k = box.kids + (uint32_t)(first - reach); k < box.kids + (uint32_t)(last - start); ++k) {
            const size_t child = kids[k];
            if (!Meets(boxes[child], paint)) continue;
            litehtml::element* el = boxes[child].el;
            const bool inFlow = el->get_float() == litehtml::float_none;
            const bool inlineBlock = el->get_display() == litehtml::display_inline_block;
            switch (pass) {
            case litehtml::draw_block:
                if (inFlow && !el->is_inline_box()) el->draw(paint.hdc, x, y, paint.area);
                break;
            case litehtml::draw_floats:
                if (!inFlow) {
                    el->draw(paint.hdc, x, y, paint.area);
                    PaintLayers(paint, child, x, y);
                    continue;
                }
                break;
            case litehtml::draw_inlines:
                if (inFlow && el->is_inline_box()) {
                    el->draw(paint.hdc, x, y, paint.area);
                    if (inlineBlock) {
                        PaintLayers(paint, child, x, y);
                        continue;
                    }
                }
                break;
            default: break;
            }
            if (inFlow && !inlineBlock) PaintChildren(paint, child, x, y, pass);
        }
    }

    Engine() {
        context.load_master_stylesheet(kHtmlViewMasterStyle);
        measure = CreateCompatibleDC(nullptr);
    }
    ~Engine() {
        document.reset();  // frees its fonts through delete_font
        if (measure) DeleteDC(measure);
    }

    static Font* FontOf(litehtml::uint_ptr handle) { return reinterpret_cast<Font*>(handle); }

    litehtml::uint_ptr create_font(const char* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override {
        LOGFONT lf{};
        lf.lfHeight = -std::max(size, 1);
        lf.lfWeight = weight;
        lf.lfItalic = italic == litehtml::fontStyleItalic;
        lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
        lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
        lf.lfCharSet = DEFAULT_CHARSET;
        const std::u16string face = FaceOf(faceName);
        std::copy_n(face.c_str(), std::min<size_t>(face.size(), LF_FACESIZE - 1), lf.lfFaceName);
        auto* font = new Font;
        font->font = CreateFontIndirect(&lf);
        font->underline = lf.lfUnderline;
        font->strikeOut = lf.lfStrikeOut;
        TEXTMETRIC tm{};
        if (measure && font->font) {
            HGDIOBJ old = SelectObject(measure, font->font);
            GetTextMetrics(measure, &tm);
            SelectObject(measure, old);
        }
        font->ascent = tm.tmAscent;
        if (fm) {
            fm->height = tm.tmHeight;
            fm->ascent = tm.tmAscent;
            fm->descent = tm.tmDescent;
            fm->x_height = tm.tmAscent / 2;
            // An underline runs on under the spaces between words.
            fm->draw_spaces = font->underline || font->strikeOut;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }

    void delete_font(litehtml::uint_ptr handle) override {
        Font* font = FontOf(handle);
        if (!font) return;
        if (font->font) DeleteObject(font->font);
        delete font;
    }

    int TextWidth(const std::u16string& text, Font* font) {
        if (!measure || !font || text.empty()) return 0;
        HGDIOBJ old = SelectObject(measure, font->font);
        SIZE size{};
        GetTextExtentPoint32(measure, text.c_str(), (int)text.size(), &size);
        SelectObject(measure, old);
        return size.cx;
    }

    int text_width(const char* text, litehtml::uint_ptr handle) override {
        return TextWidth(PlatformUtf8ToUtf16(text ? text : ""), FontOf(handle));
    }

    void draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr handle, litehtml::web_color color,
                   const litehtml::position& pos) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        Font* font = FontOf(handle);
        if (!font || !text) return;
        const RECT& clip = drawClip;
        const RECT box = RectOf(pos);
        if (box.left >= clip.right || box.bottom <= clip.top || box.top >= clip.bottom) return;
        std::u16string wide = PlatformUtf8ToUtf16(text);
        // A word far wider than the page is cut where it leaves the window, so that drawing it
        // costs no more than what shows.
        int width = box.right - box.left;
        if (box.right > clip.right && wide.size() > 64) {
            size_t keep = 0;
            int x = box.left;
            while (keep < wide.size() && x < clip.right) {
                const size_t step = std::min<size_t>(32, wide.size() - keep);
                x += TextWidth(wide.substr(keep, step), font);
                keep += step;
            }
            wide.resize(keep);
            width = x - box.left;
        }
        HGDIOBJ old = SelectObject(dc, font->font);
        SetTextColor(dc, ToColorRef(color));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, box.left, box.top, wide.c_str(), (int)wide.size());
        SelectObject(dc, old);
        if (font->underline || font->strikeOut) {
            HBRUSH brush = CreateSolidBrush(ToColorRef(color));
            if (font->underline) {
                RECT line{box.left, box.top + font->ascent + 1, box.left + width, box.top + font->ascent + 2};
                FillRect(dc, &line, brush);
            }
            if (font->strikeOut) {
                const int y = box.top + font->ascent - font->ascent / 3;
                RECT line{box.left, y, box.left + width, y + 1};
                FillRect(dc, &line, brush);
            }
            DeleteObject(brush);
        }
    }

    int pt_to_px(int pt) const override { return Bounded(((long long)pt * GdiGetScreenDpi() + 36) / 72); }
    int get_default_font_size() const override { return pt_to_px(9); }
    const char* get_default_font_name() const override { return "Tahoma"; }

    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        const RECT box = RectOf(marker.pos);
        const COLORREF colour = ToColorRef(marker.color);
        switch (marker.marker_type) {
        case litehtml::list_style_type_none: return;
        case litehtml::list_style_type_circle:
        case litehtml::list_style_type_disc: {
            HBRUSH brush = CreateSolidBrush(colour);
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HGDIOBJ oldBrush = SelectObject(dc, marker.marker_type == litehtml::list_style_type_disc
                                                    ? (HGDIOBJ)brush : GetStockObject(NULL_BRUSH));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            RoundRect(dc, box.left, box.top, box.right, box.bottom, box.right - box.left, box.bottom - box.top);
            SelectObject(dc, oldBrush);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            DeleteObject(brush);
            return;
        }
        default: {
            // Numbered and other kinds: a small square.
            HBRUSH brush = CreateSolidBrush(colour);
            FillRect(dc, &box, brush);
            DeleteObject(brush);
            return;
        }
        }
    }

    // Nothing is fetched: pictures have no size and are never drawn.
    void load_image(const char*, const char*, bool) override {}
    void get_image_size(const char*, const char*, litehtml::size& sz) override { sz = litehtml::size(); }

    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override {
        if (bg.color.alpha == 0) return;
        HDC dc = reinterpret_cast<HDC>(hdc);
        HBRUSH brush = CreateSolidBrush(ToColorRef(bg.color));
        const RECT box = RectOf(bg.clip_box);
        FillRect(dc, &box, brush);
        DeleteObject(brush);
    }

    static bool Drawn(const litehtml::border& b) {
        return b.width > 0 && b.style != litehtml::border_style_none && b.style != litehtml::border_style_hidden;
    }

    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override {
        HDC dc = reinterpret_cast<HDC>(hdc);
        auto side = [dc](const litehtml::border& b, RECT r) {
            if (!Drawn(b)) return;
            HBRUSH brush = CreateSolidBrush(ToColorRef(b.color));
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        };
        const RECT r = RectOf(pos);
        auto at = [](int edge, long long width) { return Bounded(edge + width); };
        side(borders.top, RECT{r.left, r.top, r.right, at(r.top, borders.top.width)});
        side(borders.bottom, RECT{r.left, at(r.bottom, -borders.bottom.width), r.right, r.bottom});
        side(borders.left, RECT{r.left, r.top, at(r.left, borders.left.width), r.bottom});
        side(borders.right, RECT{at(r.right, -borders.right.width), r.top, r.right, r.bottom});
    }

    void set_caption(const char* caption_) override { caption = PlatformUtf8ToUtf16(caption_ ? caption_ : ""); }
    void set_base_url(const char*) override {}
    // Linked style sheets are not fetched.
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) override { text.clear(); }
    // Links are found and activated by the control itself.
    void on_anchor_click(const char*, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}

    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override {
        if (tt == litehtml::text_transform_uppercase)
            for (char& c : text) c = (char)std::toupper((unsigned char)c);
        else if (tt == litehtml::text_transform_lowercase)
            for (char& c : text) c = (char)std::tolower((unsigned char)c);
    }

    // Drawing is clipped to the window's paint area by the device context.
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}

    void get_client_rect(litehtml::position& client) const override {
        client = litehtml::position(0, 0, width, viewHeight);
    }

    // The body's BGCOLOR, which the engine's own parsing ignores, becomes a style of the page.
    std::shared_ptr<litehtml::element> create_element(const char* tag, const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc) override {
        if (tag && litehtml::t_strcasecmp(tag, "body") == 0) {
            auto it = attributes.find("bgcolor");
            if (it != attributes.end() && PlainColour(it->second.c_str()))
                doc->add_stylesheet(("body { background-color: " + it->second + "; }").c_str(), nullptr, nullptr);
        }
        return nullptr;
    }

    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = width;
        media.height = viewHeight;
        media.device_width = GetSystemMetrics(SM_CXSCREEN);
        media.device_height = GetSystemMetrics(SM_CYSCREEN);
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = GdiGetScreenDpi();
    }

    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture.clear();
    }
};

HtmlDocument::HtmlDocument() : m_engine(std::make_unique<Engine>()), m_background(GetSysColor(COLOR_WINDOW)) {}

HtmlDocument::~HtmlDocument() = default;

void HtmlDocument::Clear() {
    m_engine->document.reset();
    m_engine->caption.clear();
    m_title.clear();
    m_links.clear();
    m_anchors.clear();
    m_engine->words.clear();
    m_engine->lines.clear();
    m_engine->boxes.clear();
    m_background = GetSysColor(COLOR_WINDOW);
}

bool HtmlDocument::Empty() const { return !m_engine->document; }

void HtmlDocument::Load(const std::u16string& html, int width, int viewHeight) {
    Clear();
    if (html.empty()) return;
    const std::string utf8 = PlatformUtf16ToUtf8(html.c_str());
    m_engine->width = std::max(width, 1);
    m_engine->viewHeight = std::max(viewHeight, 1);
    m_engine->document = litehtml::document::createFromUTF8(utf8.c_str(), m_engine.get(), &m_engine->context);
    if (!m_engine->document) return;
    m_title = m_engine->caption;
    if (litehtml::element::ptr root = m_engine->document->root()) {
        if (litehtml::element::ptr body = root->select_one("body")) {
            const litehtml::background* bg = body->get_background(true);
            if (bg && bg->m_color.alpha != 0) m_background = ToColorRef(bg->m_color);
        }
    }
    Relayout(width, viewHeight);
}

void HtmlDocument::Relayout(int width, int viewHeight) {
    m_engine->width = std::max(width, 1);
    m_engine->viewHeight = std::max(viewHeight, 1);
    if (!m_engine->document) return;
    m_engine->document->render(m_engine->width);
    // A line of body text, as the engine measures the default font.
    litehtml::font_metrics fm;
    m_engine->document->get_font(nullptr, 0, "normal", "normal", "", &fm);
    m_lineHeight = std::max(fm.height, 8);
    CollectTargets();
}

int HtmlDocument::Height() const { return m_engine->document ? std::clamp(m_engine->document->height(), 0, kFar) : 0; }

namespace {

bool TagIs(const litehtml::element::ptr& el, const char* name) {
    const char* tag = el->get_tagName();
    return tag && litehtml::t_strcasecmp(tag, name) == 0;
}

// The page rectangles of an element: an inline element's boxes lie relative to the block that
// holds its lines, whose page position is the element's own placement.
std::vector<RECT> PageBoxes(const litehtml::element::ptr& el) {
    const litehtml::position origin = el->get_placement();
    litehtml::position::vector boxes;
    el->get_inline_boxes(boxes);
    std::vector<RECT> rects;
    for (const litehtml::position& b : boxes)
        if (b.width > 0 && b.height > 0)
            rects.push_back(RectOf(b, origin.x, origin.y));
    if (rects.empty() && origin.width > 0 && origin.height > 0) rects.push_back(RectOf(origin));
    return rects;
}

// Elements that the engine places as a box of their own. Inline elements, and table rows and
// their groups, which the engine leaves at their parent's origin, are only what they hold.
bool OwnBox(litehtml::style_display display) {
    switch (display) {
    case litehtml::display_block:
    case litehtml::display_inline_block:
    case litehtml::display_inline_table:
    case litehtml::display_list_item:
    case litehtml::display_table:
    case litehtml::display_table_caption:
    case litehtml::display_table_cell: return true;
    default: return false;
    }
}

// Something that shows, in page order: a word or a box.
struct Mark {
    const litehtml::element* el;
    const litehtml::element* block;  // the nearest box around it
    int top;
    bool onLine;  // a word or an inline box: it sits on a line of `block`
};

int ContentBottom(const litehtml::element* el) {
    const litehtml::position content = el->get_placement();
    return Bounded((long long)content.y + content.height);
}

bool Inside(const litehtml::element* el, const litehtml::element* block) {
    if (!block) return true;
    for (litehtml::element::ptr up = el->parent(); up; up = up->parent())
        if (up.get() == block) return true;
    return false;
}

}  // namespace

// One walk after each layout: the links with their rectangles, the anchors with their tops, the
// words with their lines. Positions are summed on the way down rather than asked of each element.
void HtmlDocument::CollectTargets() {
    m_links.clear();
    m_anchors.clear();
    std::vector<Engine::Word>& words = m_engine->words;
    std::vector<Engine::Line>& lines = m_engine->lines;
    words.clear();
    lines.clear();
    std::vector<Engine::Box>& boxes = m_engine->boxes;
    boxes.clear();
    m_engine->positioned = false;
    if (!m_engine->document) return;

    struct Frame {
        litehtml::element::ptr el;
        long long x = 0, y = 0;                    // the page position its own is relative to
        const litehtml::element* block = nullptr;  // the nearest box around it that shows
        bool hidden = false;
        int anchor = -1;        // >= 0: the end of this anchor's content, not an element
        size_t marksBefore = 0;
        int box = -1;           // its parent's box (Engine::kRoot for the root); -1: never painted
    };
    // An anchor with nothing of its own to show, placed once the whole page has been walked.
    struct Empty {
        size_t anchor;
        const litehtml::element* block;
        size_t marksBefore;
    };
    std::vector<Mark> marks;
    std::vector<Empty> empties;
    int order = 0;
    bool space = false;
    // An explicit stack: a page may nest hundreds of levels deep.
    std::vector<Frame> stack{Frame{m_engine->document->root(), 0, 0, nullptr, false, -1, 0, Engine::kRoot}};
    while (!stack.empty()) {
        Frame f = std::move(stack.back());
        stack.pop_back();
        if (f.anchor >= 0) {
            if (marks.size() > f.marksBefore) m_anchors[(size_t)f.anchor].top = marks[f.marksBefore].top;
            else empties.push_back(Empty{(size_t)f.anchor, f.block, f.marksBefore});
            continue;
        }
        const litehtml::element::ptr el = std::move(f.el);
        if (!el || el->is_comment()) continue;
        const litehtml::position& pos = el->get_position();
        const long long x = f.x + pos.x, y = f.y + pos.y;
        const litehtml::style_display display = el->get_display();
        const bool hidden = f.hidden || display == litehtml::display_none || el->skip();

        const int painted = m_engine->AddBox(el.get(), f.box, y, f.y);

        if (display == litehtml::display_inline_text) {
            const int piece = order++;
            if (el->is_white_space()) {
                space = true;
            } else if (!hidden && pos.height > 0) {
                const int top = Bounded(y);
                marks.push_back(Mark{el.get(), f.block, top, true});
                words.push_back(Engine::Word{el.get(), f.block, piece, top, Bounded(y + pos.height), space, 0});
                space = false;
            }
            continue;
        }

        const bool box = !hidden && OwnBox(display);
        const int ownTop = Bounded(y - el->padding_top() - el->border_top());
        if (box)
            marks.push_back(Mark{el.get(), f.block, ownTop,
                                 display == litehtml::display_inline_block ||
                                     display == litehtml::display_inline_table});

        const bool anchorTag = TagIs(el, "a");
        const char* href = anchorTag ? el->get_attr("href") : nullptr;
        const char* name = anchorTag ? el->get_attr("name") : nullptr;
        if (!name) name = el->get_attr("id");
        if (name) {
            m_anchors.push_back(Anchor{PlatformUtf8ToUtf16(name), box ? ownTop : -1});
            // Any other anchor takes its top from its content, known once its content is walked.
            if (!box) stack.push_back(Frame{nullptr, 0, 0, f.block, hidden, (int)m_anchors.size() - 1, marks.size(), -1});
        }
        if (href) {
            const std::vector<RECT> boxes = PageBoxes(el);
            if (!boxes.empty()) {  // a link of which nothing shows cannot be reached
                Link link{PlatformUtf8ToUtf16(href), boxes, boxes.front()};
                for (const RECT& r : link.boxes) UnionRect(&link.bounds, &link.bounds, &r);
                m_links.push_back(std::move(link));
            }
        }
        const litehtml::element* block = box ? el.get() : f.block;
        for (size_t i = el->get_children_count(); i > 0; --i)
            stack.push_back(Frame{el->get_child((int)i - 1), x, y, block, hidden, -1, 0, painted});
    }
    m_engine->IndexBoxes();

    // An empty anchor stands where what follows it in its block begins; at the end of its block,
    // on the block's last line when that line is of text beside it, else where the next thing
    // begins (the block after a block's last block, say).
    for (const Empty& e : empties) {
        const Mark* next = e.marksBefore < marks.size() ? &marks[e.marksBefore] : nullptr;
        const Mark* prev = e.marksBefore > 0 ? &marks[e.marksBefore - 1] : nullptr;
        int top = Height();
        if (next && Inside(next->el, e.block)) top = next->top;
        else if (prev && prev->onLine && prev->block == e.block) top = prev->top;
        else if (next) top = next->top;
        else if (e.block) top = ContentBottom(e.block);
        m_anchors[e.anchor].top = std::clamp(top, 0, kFar);
    }

    // Words of one block make a line while they overlap it from top to bottom.
    for (size_t i = 0; i < words.size(); ++i) {
        Engine::Word& w = words[i];
        if (lines.empty() || words[i - 1].block != w.block || w.top >= lines.back().bottom ||
            w.bottom <= lines.back().top) {
            lines.push_back(Engine::Line{w.top, w.bottom, i, i});
        } else {
            Engine::Line& line = lines.back();
            line.top = std::min(line.top, w.top);
            line.bottom = std::max(line.bottom, w.bottom);
            line.last = i;
        }
        w.line = lines.size() - 1;
    }
}

int HtmlDocument::AnchorTop(const std::u16string& name) const {
    for (const Anchor& anchor : m_anchors)
        if (anchor.name == name) return anchor.top;
    return -1;
}

namespace {

// The highest line of which at least half lies at or below `y`; null when none does.
const HtmlDocument::Engine::Line* LineAt(const std::vector<HtmlDocument::Engine::Line>& lines, int y) {
    const HtmlDocument::Engine::Line* best = nullptr;
    for (const auto& line : lines)
        if (line.top + (line.bottom - line.top) / 2 >= y && (!best || line.top < best->top)) best = &line;
    return best;
}

}  // namespace

HtmlDocument::Place HtmlDocument::PlaceAt(int scrollY) const {
    Place place;
    place.scrollY = scrollY;
    if (const Engine::Line* line = LineAt(m_engine->lines, scrollY)) {
        place.word = m_engine->words[line->first].order;
        place.offset = line->top - scrollY;
    }
    return place;
}

int HtmlDocument::ScrollFor(const Place& place) const {
    if (place.word < 0) return place.scrollY;
    const auto& words = m_engine->words;
    // The same word, or the first one after it that still shows.
    auto word = std::lower_bound(words.begin(), words.end(), place.word,
                                 [](const Engine::Word& w, int order) { return w.order < order; });
    if (word == words.end()) return place.scrollY;
    return std::max(m_engine->lines[word->line].top - place.offset, 0);
}

std::u16string HtmlDocument::TopLine(int scrollY) const {
    const Engine::Line* line = LineAt(m_engine->lines, scrollY);
    if (!line) return u"";
    std::string text;
    for (size_t i = line->first; i <= line->last; ++i) {
        const Engine::Word& w = m_engine->words[i];
        if (i > line->first && w.spaceBefore) text += ' ';
        w.text->get_text(text);
    }
    return PlatformUtf8ToUtf16(text);
}

void HtmlDocument::Draw(HDC dc, int scrollY, const RECT& clip) {
    Engine& engine = *m_engine;
    if (!engine.document) return;
    if (engine.positioned || engine.boxes.empty()) {
        DrawWhole(dc, scrollY, clip);
        return;
    }
    engine.drawClip = clip;
    const litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    const Engine::Paint paint{reinterpret_cast<litehtml::uint_ptr>(dc), &area, (long long)clip.top + scrollY,
                              (long long)clip.bottom + scrollY};
    engine.PaintPage(paint, scrollY);
}

void HtmlDocument::DrawWhole(HDC dc, int scrollY, const RECT& clip) {
    if (!m_engine->document) return;
    m_engine->drawClip = clip;
    litehtml::position area(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    m_engine->document->draw(reinterpret_cast<litehtml::uint_ptr>(dc), 0, -scrollY, &area);
}
