// Text calls: single lines, measured and formatted text.
#include "GdiInternal.h"

#include <algorithm>
#include <string>

using namespace gdi;

namespace {

bool IsBreakSpace(char16_t c)
{
    return c == u' ' || c == u'\t';
}

struct Line {
    int start;
    int end;  // exclusive; spaces at a wrap are not part of the line
    int width;
};

// The end of the character that starts at `i`: a surrogate pair is one character.
int CharEnd(const std::u16string& s, int i, int b)
{
    return IsSurrogatePair(s.data(), b, i) ? i + 2 : i + 1;
}

// Splits one paragraph (no line breaks inside) at spaces so that each line fits `maxWidth`.
// Spaces where a line wraps are dropped. A word wider than a line stays whole on a line of its own,
// or with `breakWords` goes on over as many lines as it needs, as many characters on each as fit
// and at least one.
void WrapParagraph(const std::vector<int>& adv, const std::u16string& s, int a, int b, int maxWidth,
                   bool breakWords, std::vector<Line>& lines)
{
    if (a == b) {
        lines.push_back(Line{a, a, 0});
        return;
    }
    int pos = a;
    while (pos < b) {
        const int lineStart = pos;
        int lineEnd = pos;
        int width = 0;
        int i = pos;
        while (i < b) {
            int j = i;
            int spaceWidth = 0;
            while (j < b && IsBreakSpace(s[size_t(j)]))
                spaceWidth += adv[size_t(j++)];
            int k = j;
            int wordWidth = 0;
            while (k < b && !IsBreakSpace(s[size_t(k)]))
                wordWidth += adv[size_t(k++)];
            if (k == j) {  // only spaces are left
                i = k;
                break;
            }
            if (width + spaceWidth + wordWidth <= maxWidth || (lineEnd == lineStart && !breakWords)) {
                width += spaceWidth + wordWidth;
                lineEnd = k;
                i = k;
            } else if (lineEnd == lineStart) {
                // Too wide even alone: the line takes what fits of the word.
                width += spaceWidth;
                int cut = j;
                do {
                    const int next = CharEnd(s, cut, k);
                    for (int c = cut; c < next; ++c)
                        width += adv[size_t(c)];
                    cut = next;
                } while (cut < k && width + adv[size_t(cut)] <= maxWidth);
                lineEnd = cut;
                i = cut;
                break;
            } else {
                i = j;
                break;
            }
        }
        lines.push_back(Line{lineStart, lineEnd, width});
        pos = i;
        while (pos < b && IsBreakSpace(s[size_t(pos)]))
            ++pos;
    }
}

}  // namespace

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const INT* dx)
{
    DC* p = ToDC(dc);
    Target t;
    if (!p || (count > 0 && !text) || count > 0x7FFFFFFFu || !MakeTarget(p, t))
        return FALSE;
    // Filling the rectangle alone is how a solid rectangle is painted in the background colour.
    if ((options & ETO_OPAQUE) && rect)
        t.FillRect(*rect, ToArgb(p->bkColor));
    if (count == 0)
        return TRUE;
    if ((options & ETO_CLIPPED) && rect)
        t.IntersectClip(*rect);
    TEXTMETRIC tm;
    FontMetrics(p->font, tm);
    if (p->bkMode == OPAQUE) {
        int width = 0;
        if (dx) {
            for (UINT i = 0; i < count; ++i)
                width += dx[i];
        } else {
            width = FontTextWidth(p->font, text, int(count));
        }
        t.FillRect(RECT{x, y, x + width, y + tm.tmHeight}, ToArgb(p->bkColor));
    }
    FontDrawGlyphs(p->font, t, x, y, text, int(count), dx, p->textColor);
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (count < 0)
        return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

BOOL GetTextExtentPoint32(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    DC* p = ToDC(dc);
    if (!p || !size || count < 0 || (count > 0 && !text))
        return FALSE;
    TEXTMETRIC tm;
    FontMetrics(p->font, tm);
    size->cx = count > 0 ? FontTextWidth(p->font, text, count) : 0;
    size->cy = tm.tmHeight;
    return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics)
{
    DC* p = ToDC(dc);
    if (!p || !metrics)
        return FALSE;
    return FontMetrics(p->font, *metrics) ? TRUE : FALSE;
}

int DrawText(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format)
{
    DC* p = ToDC(dc);
    if (!p || !rect || (!text && count != 0))
        return 0;
    if (count < 0) {
        count = 0;
        while (text[count])
            ++count;
    }
    const bool singleLine = (format & DT_SINGLELINE) != 0;

    // '&' marks the next character as underlined and "&&" is a plain '&', unless DT_NOPREFIX.
    // A single line shows no line breaks.
    std::u16string s;
    int underlined = -1;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i];
        if (singleLine && (c == u'\r' || c == u'\n'))
            continue;
        if (c == u'&' && !(format & DT_NOPREFIX)) {
            if (i + 1 < count && text[i + 1] == u'&') {
                s += u'&';
                ++i;
            } else if (i + 1 < count) {
                underlined = int(s.size());
            }
            continue;
        }
        s += c;
    }

    TEXTMETRIC tm;
    FontMetrics(p->font, tm);
    const int lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    std::vector<int> adv;
    FontAdvances(p->font, s.data(), int(s.size()), adv);

    // Lines: paragraphs split at line breaks, each wrapped when asked.
    std::vector<Line> lines;
    const int n = int(s.size());
    const int maxWidth = rect->right - rect->left;
    int a = 0;
    while (a < n) {
        int b = a;
        if (!singleLine)
            while (b < n && s[size_t(b)] != u'\r' && s[size_t(b)] != u'\n')
                ++b;
        else
            b = n;
        if ((format & DT_WORDBREAK) && !singleLine) {
            WrapParagraph(adv, s, a, b, maxWidth, (format & DT_EDITCONTROL) != 0, lines);
        } else {
            int width = 0;
            for (int i = a; i < b; ++i)
                width += adv[size_t(i)];
            lines.push_back(Line{a, b, width});
        }
        if (b < n && s[size_t(b)] == u'\r' && b + 1 < n && s[size_t(b + 1)] == u'\n')
            ++b;
        a = b + 1;
    }

    const int total = int(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }

    // Vertical placement applies to text that makes one line.
    int y = rect->top;
    if (lines.size() == 1 && (format & DT_VCENTER))
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (lines.size() == 1 && (format & DT_BOTTOM))
        y = rect->bottom - lineHeight;
    const int offset = y - rect->top;

    Target t;
    if (!MakeTarget(p, t))
        return 0;
    if (!(format & DT_NOCLIP))
        t.IntersectClip(*rect);
    for (const Line& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (maxWidth - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        if (l.end > l.start) {
            if (p->bkMode == OPAQUE)
                t.FillRect(RECT{x, y, x + l.width, y + tm.tmHeight}, ToArgb(p->bkColor));
            FontDrawGlyphs(p->font, t, x, y, s.data() + l.start, l.end - l.start, nullptr, p->textColor);
            if (underlined >= l.start && underlined < l.end) {
                int ux = x;
                for (int i = l.start; i < underlined; ++i)
                    ux += adv[size_t(i)];
                const int uy = y + tm.tmAscent + 1;
                t.FillRect(RECT{ux, uy, ux + adv[size_t(underlined)], uy + 1}, ToArgb(p->textColor));
            }
        }
        y += lineHeight;
    }
    return offset + total;
}
