// Reading the drawing commands: each command has a signature of argument kinds, and every
// argument is checked before anything is drawn.
#include "DrawCommands.h"

#include "bwSys.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace guide::draw {

namespace {

// One piece of a command line; quoted records whether it was written in double quotes, so a quoted
// word is never taken for a command name, a number or a colour.
struct Token {
    std::string text;
    bool quoted = false;
};

// Argument kinds: n number, i whole number 1 and up, c colour, C colour or none, q quoted text,
// a alignment, k key, s kind of stop, P<d> the rest are points, at least d of them.
struct Signature {
    // The command word matched against the first token; each name appears once per table, so one
    // token finds at most one entry.
    const char* name;
    Op op;
    // The argument kinds in order: the letters before any P are fixed arguments. The digit after P
    // is read as a single character, so a minimum of points runs from 0 to 9.
    const char* args;
    // Appended to count errors and to unexpected quoted text, as in "wrong number of arguments;
    // expected: size W H".
    const char* usage;
};

// The commands a picture may use; ParsePicture also requires size first, or mapview alone.
const Signature kPictureCommands[] = {
    {"size", Op::Size, "ii", "size W H"},
    {"fill", Op::Fill, "c", "fill COLOUR"},
    {"rect", Op::Rect, "nnnnCC", "rect X0 Y0 X1 Y1 FILL OUTLINE"},
    {"ellipse", Op::Ellipse, "nnnnCC", "ellipse CX CY RX RY FILL OUTLINE"},
    {"polygon", Op::Polygon, "CCP3", "polygon FILL OUTLINE X,Y X,Y X,Y ..."},
    {"line", Op::Line, "ncP2", "line WIDTH COLOUR X,Y X,Y ..."},
    {"dots", Op::Dots, "ncP1", "dots RADIUS COLOUR X,Y ..."},
    {"text", Op::Text, "nnicaq", "text X Y HEIGHT COLOUR ALIGN \"TEXT\""},
    {"mapview", Op::MapView, "knnii", "mapview CITY X Y W H"},
};

// The commands a map may use; "line" here is MapLine, a separate Op from the picture's line, so
// DrawMap and DrawPicture each see only their own.
const Signature kMapCommands[] = {
    {"land", Op::Land, "c", "land COLOUR"},
    {"area", Op::Area, "CCP3", "area FILL OUTLINE X,Y X,Y X,Y ..."},
    {"river", Op::River, "ncP2", "river WIDTH COLOUR X,Y X,Y ..."},
    {"line", Op::MapLine, "ncP2", "line WIDTH COLOUR X,Y X,Y ..."},
    {"lane", Op::Lane, "nP2", "lane WIDTH X,Y X,Y ..."},
    {"street", Op::Street, "nqP2", "street WIDTH \"NAME\" X,Y X,Y ..."},
    {"station", Op::Station, "snnq", "station KIND X Y \"NAME\""},
    {"label", Op::Label, "nnicq", "label X Y HEIGHT COLOUR \"TEXT\""},
};

// Coordinates and sizes beyond this are typing mistakes, and would overflow pixel arithmetic.
constexpr double kMaxMagnitude = 1e6;

// Records where and why reading stopped and returns false, so a caller can report and stop in one
// return statement.
bool Fail(DrawError& error, int line, const std::string& message)
{
    error.line = line;
    error.message = message;
    return false;
}

// Only space and tab separate tokens; any other character, a carriage return included, stays
// inside a token.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits at blanks; a token that starts with a double quote runs to the next one.
bool Tokenize(const std::string& s, std::vector<Token>& out, std::string& message)
{
    // Example: text 10 20 12 #000000 left "Hi there" gives seven tokens, the last being Hi there
    // with quoted set. A quote inside a bare token, as in ab"c, is kept as a plain character.
    size_t i = 0;
    while (i < s.size()) {
        if (IsBlank(s[i])) {
            ++i;
            continue;
        }
        Token t;
        if (s[i] == '"') {
            const size_t close = s.find('"', i + 1);
            if (close == std::string::npos) {
                message = "the text has no closing double quote";
                return false;
            }
            // A closing quote must end the line or be followed by a blank, so "a"b is refused
            // rather than split into two tokens.
            if (close + 1 < s.size() && !IsBlank(s[close + 1])) {
                message = "a blank must follow the closing double quote";
                return false;
            }
            // The text between the quotes, which may be empty; an empty quoted token is refused
            // later for q arguments. A quoted text cannot hold a double quote, since the first one
            // closes it.
            t.text = s.substr(i + 1, close - i - 1);
            t.quoted = true;
            i = close + 1;
        } else {
            const size_t start = i;
            while (i < s.size() && !IsBlank(s[i]))
                ++i;
            t.text = s.substr(start, i - start);
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Decimal numbers only: an optional minus, digits, an optional fraction.
bool ParseNumber(const std::string& s, double& value)
{
    // Accepts 12, -3 and 0.25; refuses +1, .5, 1., 1e3, an empty string and a lone minus. strtod
    // therefore only ever sees text it can read completely.
    size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits)
        return false;
    if (i < s.size() && s[i] == '.') {
        // At least one digit must follow the point.
        const size_t fraction = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == fraction)
            return false;
    }
    if (i != s.size())
        return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

bool InRange(double v)
{
    // Both signs are bounded: -1e6 and 1e6 pass, 1000000.5 fails.
    return std::fabs(v) <= kMaxMagnitude;
}

bool ParseColour(const std::string& s, bool noneAllowed, Colour& colour)
{
    // none is marked on the colour even where it is not allowed; the false return then makes the
    // caller report the error.
    if (s == "none") {
        colour.none = true;
        return noneAllowed;
    }
    // Only #rrggbb with lowercase hex digits is accepted; #FFFFFF and #fff are refused.
    if (s.size() != 7 || s[0] != '#')
        return false;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        // Each hex digit adds four bits: #1a2b3c builds 0x1A2B3C, and the alpha byte is then set
        // to 0xFF, giving 0xFF1A2B3C.
        v = (v << 4) | uint32_t(d);
    }
    colour.none = false;
    colour.argb = 0xFF000000u | v;
    return true;
}

bool ParsePoint(const std::string& s, raster::PointF& p)
{
    // Splits at the first comma, with no blanks, since the tokenizer has already cut at them.
    // "3,-4.5" gives (3, -4.5), while "3,4,5" fails because "4,5" is not a number.
    const size_t comma = s.find(',');
    if (comma == std::string::npos)
        return false;
    return ParseNumber(s.substr(0, comma), p.x) && ParseNumber(s.substr(comma + 1), p.y);
}

bool IsKey(const std::string& s)
{
    // Lowercase letters, digits and single inner hyphens: new-york and a1 pass, while -a, a-, a--b
    // and Paris fail.
    if (s.empty() || s.front() == '-' || s.back() == '-' || s.find("--") != std::string::npos)
        return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    return true;
}

bool ToUtf16(const std::string& s, std::u16string& out)
{
    // A null result counts as invalid; the converted buffer is released with free once it is
    // copied.
    char16_t* wide = bwUtf8ToUtf16(s.c_str());
    if (!wide)
        return false;
    out = wide;
    std::free(wide);
    // Any U+FFFD in the converted text makes it invalid.
    return out.find(u'\xFFFD') == std::u16string::npos;
}

std::string Quote(const Token& t)
{
    // Wraps the token in single quotes for messages, keeping the double quotes of a quoted token:
    // 'rect' or '"Hi"'.
    return t.quoted ? "'\"" + t.text + "\"'" : "'" + t.text + "'";
}

// Reads one command against its signature.
bool ParseCommand(const DrawCommand& dc, const Signature* table, size_t tableSize, Command& cmd,
                  DrawError& error)
{
    const int line = dc.line;
    std::vector<Token> tokens;
    std::string message;
    if (!Tokenize(dc.text, tokens, message))
        return Fail(error, line, message);
    if (tokens.empty())
        return Fail(error, line, "empty draw command");
    const Signature* sig = nullptr;
    // A quoted first token never names a command.
    for (size_t i = 0; i < tableSize; ++i)
        if (!tokens[0].quoted && tokens[0].text == table[i].name)
            sig = &table[i];
    if (!sig)
        return Fail(error, line, "unknown command " + Quote(tokens[0]));

    cmd = Command{};
    cmd.op = sig->op;
    cmd.line = line;
    const std::string expected = std::string("; expected: ") + sig->usage;
    const char* kinds = sig->args;
    const size_t fixed = std::strcspn(kinds, "P");
    const bool hasPoints = kinds[fixed] == 'P';
    const size_t minPoints = hasPoints ? size_t(kinds[fixed + 1] - '0') : 0;
    // tokens is non-empty here, so this cannot wrap below zero.
    const size_t args = tokens.size() - 1;
    if (args < fixed || (!hasPoints && args != fixed))
        return Fail(error, line, "wrong number of arguments" + expected);
    if (hasPoints && args - fixed < minPoints)
        return Fail(error, line, "too few points (at least " + std::to_string(minPoints) + ")" + expected);

    // Fixed arguments start at token 1. Numbers, colours and text are appended in written order,
    // which the signature fixes, so later code reads them by index.
    for (size_t k = 0; k < fixed; ++k) {
        const Token& t = tokens[k + 1];
        const char kind = kinds[k];
        // Quoted text is handled first because it is the only kind that must be quoted; every
        // other kind refuses quotes below.
        if (kind == 'q') {
            if (!t.quoted)
                return Fail(error, line, "the text " + Quote(t) + " must be in double quotes");
            if (t.text.empty())
                return Fail(error, line, "the text is empty");
            if (!ToUtf16(t.text, cmd.text))
                return Fail(error, line, "the text is not valid UTF-8");
            continue;
        }
        if (t.quoted)
            return Fail(error, line, "unexpected text " + Quote(t) + expected);
        switch (kind) {
        case 'n': {
            double v;
            if (!ParseNumber(t.text, v))
                return Fail(error, line, Quote(t) + " is not a number");
            if (!InRange(v))
                return Fail(error, line, Quote(t) + " is out of range");
            cmd.numbers.push_back(v);
            break;
        }
        case 'i': {
            double v;
            // Whole means no fractional value: 3 and 3.0 pass, while 0, -2 and 2.5 fail. There is
            // no upper bound here; CheckValues caps every i argument as a size or text height.
            if (!ParseNumber(t.text, v) || v != std::floor(v) || v < 1)
                return Fail(error, line, Quote(t) + " is not a whole number of 1 or more");
            cmd.numbers.push_back(v);
            break;
        }
        case 'c':
        case 'C': {
            Colour c;
            // For c the word none fails; for C it yields a Colour with none set.
            if (!ParseColour(t.text, kind == 'C', c))
                return Fail(error, line,
                            Quote(t) + (kind == 'C' ? " is not a colour (#rrggbb or none)" : " is not a colour (#rrggbb)"));
            cmd.colours.push_back(c);
            break;
        }
        case 'a':
            if (t.text == "left")
                cmd.align = Align::Left;
            else if (t.text == "center")
                cmd.align = Align::Center;
            else if (t.text == "right")
                cmd.align = Align::Right;
            else
                return Fail(error, line, Quote(t) + " is not an alignment (left, center or right)");
            break;
        case 'k':
            if (!IsKey(t.text))
                return Fail(error, line, Quote(t) + " is not a key");
            cmd.word = t.text;
            break;
        case 's':
            if (t.text != "metro" && t.text != "tram")
                return Fail(error, line, Quote(t) + " is not a kind of stop (metro or tram)");
            cmd.word = t.text;
            break;
        // A kind letter the switch does not know stops reading rather than being skipped.
        default:
            return Fail(error, line, "bad signature");
        }
    }
    // Every token after the fixed ones must be an unquoted x,y point inside the magnitude limit.
    for (size_t k = fixed + 1; k < tokens.size(); ++k) {
        raster::PointF p;
        if (tokens[k].quoted || !ParsePoint(tokens[k].text, p))
            return Fail(error, line, Quote(tokens[k]) + " is not a point (x,y)");
        if (!InRange(p.x) || !InRange(p.y))
            return Fail(error, line, Quote(tokens[k]) + " is out of range");
        cmd.points.push_back(p);
    }
    return true;
}

// What the numbers of a command must satisfy beyond being numbers.
bool CheckValues(const Command& c, DrawError& error)
{
    // The indices follow each signature's number order. For rect, X0 Y0 X1 Y1 are n[0..3]; for
    // text and label n[2] is the height; for mapview n[2] and n[3] are W and H; for lines and
    // streets n[0] is the width. ParseCommand has already checked the counts, so these indices
    // exist.
    const std::vector<double>& n = c.numbers;
    switch (c.op) {
    case Op::Size:
        if (n[0] > kMaxSide || n[1] > kMaxSide)
            return Fail(error, c.line, "a picture is at most " + std::to_string(kMaxSide) + " pixels a side");
        break;
    case Op::Rect:
        // X1 must exceed X0 and Y1 must exceed Y0: rect 0 0 10 5 passes, while rect 10 0 10 5
        // fails.
        if (!(n[2] > n[0] && n[3] > n[1]))
            return Fail(error, c.line, "the rectangle is empty (X1 must be above X0 and Y1 above Y0)");
        break;
    case Op::Ellipse:
        if (!(n[2] > 0 && n[3] > 0))
            return Fail(error, c.line, "the radii must be above 0");
        break;
    case Op::Dots:
        if (!(n[0] > 0))
            return Fail(error, c.line, "the radius must be above 0");
        break;
    case Op::Line:
    case Op::River:
    case Op::MapLine:
    case Op::Lane:
    case Op::Street:
        if (!(n[0] > 0))
            return Fail(error, c.line, "the width must be above 0");
        break;
    case Op::Text:
        if (n[2] > kMaxTextHeight)
            return Fail(error, c.line, "a text is at most " + std::to_string(kMaxTextHeight) + " pixels high");
        break;
    case Op::Label:
        if (n[2] > kMaxTextHeight)
            return Fail(error, c.line, "a label is at most " + std::to_string(kMaxTextHeight) + " pixels high");
        break;
    case Op::MapView:
        // A map view's W and H are capped like size's; whether they fit the city's map is checked
        // only when that map is looked up.
        if (n[2] > kMaxSide || n[3] > kMaxSide)
            return Fail(error, c.line, "a picture is at most " + std::to_string(kMaxSide) + " pixels a side");
        break;
    default:
        break;
    }
    return true;
}

bool ParseAll(const std::vector<DrawCommand>& draw, const Signature* table, size_t tableSize,
              std::vector<Command>& out, DrawError& error)
{
    // out is cleared first; on an error it holds only the commands before the failing one.
    out.clear();
    if (draw.empty())
        return Fail(error, 0, "no draw commands");
    // Each command is read and then value-checked before the next; the first failure stops with
    // that command's line.
    for (const DrawCommand& dc : draw) {
        Command cmd;
        if (!ParseCommand(dc, table, tableSize, cmd, error) || !CheckValues(cmd, error))
            return false;
        out.push_back(std::move(cmd));
    }
    return true;
}

}  // namespace

bool ParseMap(const MapSpec& map, std::vector<Command>& out, DrawError& error)
{
    out.clear();
    // The extent must strictly grow on both axes.
    if (!(map.x1 > map.x0 && map.y1 > map.y0))
        return Fail(error, 0, "the extent is empty (x1 must be above x0 and y1 above y0)");
    if (map.width < 1 || map.height < 1 || map.width > kMaxSide || map.height > kMaxSide)
        return Fail(error, 0, "a map is 1 to " + std::to_string(kMaxSide) + " pixels a side");
    // One scale for both axes: the height the width's scale gives is the height, to a pixel.
    const double scale = map.width / (map.x1 - map.x0);
    if (std::fabs((map.y1 - map.y0) * scale - map.height) >= 1.0)
        return Fail(error, 0, "the size does not have the extent's proportions (one scale for both axes)");
    if (!ParseAll(map.draw, kMapCommands, std::size(kMapCommands), out, error))
        return false;
    // out is non-empty here because ParseAll refuses an empty list.
    if (out[0].op != Op::Land)
        return Fail(error, out[0].line, "'land' must be the first command");
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].op == Op::Land)
            return Fail(error, out[i].line, "'land' may only be the first command");
    return true;
}

bool ParsePicture(const PictureSpec& picture, std::vector<Command>& out, DrawError& error)
{
    if (!ParseAll(picture.draw, kPictureCommands, std::size(kPictureCommands), out, error))
        return false;
    for (size_t i = 0; i < out.size(); ++i) {
        // A mapview in a list of two or more commands fails at its own line.
        if (out[i].op == Op::MapView && out.size() != 1)
            return Fail(error, out[i].line, "'mapview' must be the only command of its picture");
    }
    // A lone mapview needs no size; its picture takes its size from its own W and H.
    if (out[0].op == Op::MapView)
        return true;
    if (out[0].op != Op::Size)
        return Fail(error, out[0].line, "'size' must be the first command");
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].op == Op::Size)
            return Fail(error, out[i].line, "'size' may only be the first command");
    return true;
}

}  // namespace guide::draw
