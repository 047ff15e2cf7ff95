// One laid-out HTML page of the HTML view: parsing, layout and drawing through the HTML engine,
// the page's links and anchors. The engine stays behind this class; the control sees only
// rectangles, texts and a draw call.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../core/User.h"

class HtmlDocument {
public:
    struct Link {
        std::u16string target;
        std::vector<RECT> boxes;  // page coordinates, one per line the link covers
        RECT bounds;              // union of the boxes
    };

    HtmlDocument();
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // Parses the page and lays it out `width` pixels wide; `viewHeight` is the height shown at
    // once. Replaces the page held before. An empty text is an empty page.
    void Load(const std::u16string& html, int width, int viewHeight);
    // Lays the page out again at a new size (the links, anchors and lines move with it).
    void Relayout(int width, int viewHeight);
    void Clear();
    bool Empty() const;

    int Height() const;
    const std::u16string& Title() const { return m_title; }
    // The page's background (the body's), or the window colour when it sets none.
    COLORREF Background() const { return m_background; }
    // Height of one line of body text: the step of a line scroll.
    int LineHeight() const { return m_lineHeight; }
    const std::vector<Link>& Links() const { return m_links; }
    // The top of the anchor with exactly this name (an <a name> or an element's id); -1 when the
    // page has none. A block's anchor is its own top, an inline anchor the top of the first
    // thing it holds; an anchor with nothing of its own to show stands where what follows it
    // begins (or, at the end of its block, on the line before it).
    int AnchorTop(const std::u16string& name) const;

    // Where a reader is: the line at the top of the view and how far below the view's top it
    // lies (negative when it is cut), in terms that outlast a new layout.
    struct Place {
        int word = -1;   // the line's first word by its place in the page's text; -1: no line
        int offset = 0;
        int scrollY = 0; // kept when no line shows
    };
    // The place of a view scrolled to `scrollY`: its top line is the highest line of which at
    // least half shows.
    Place PlaceAt(int scrollY) const;
    // The scroll position that shows the place's line as far from the view's top as it was.
    int ScrollFor(const Place& place) const;
    // The text of the top line of a view scrolled to `scrollY`; empty when no line shows.
    std::u16string TopLine(int scrollY) const;

    // Draws the part of the page that lies in `clip` (client coordinates), the page scrolled up
    // by `scrollY` pixels. It visits only what lies in the rows of the clip: its cost follows
    // what shows, not the size of the page.
    void Draw(HDC dc, int scrollY, const RECT& clip);
    // The same through every element of the page, whatever the clip: what Draw must match
    // within the clip.
    void DrawWhole(HDC dc, int scrollY, const RECT& clip);

    struct Engine;

private:
    struct Anchor {
        std::u16string name;
        int top;
    };
    void CollectTargets();

    std::unique_ptr<Engine> m_engine;
    std::u16string m_title;
    COLORREF m_background;
    int m_lineHeight = 16;
    std::vector<Link> m_links;
    std::vector<Anchor> m_anchors;  // in page order; the first of a name counts
};
