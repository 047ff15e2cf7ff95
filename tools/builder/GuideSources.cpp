/*
 * Reads and checks the guide's source folder into GuideSources. There are line files split on "|",
 * block files of "field: value" lines, and the XML pages of regions and meals. Reader runs each
 * file's reader in a fixed order, so every key a file refers to already has an id; ids are 1-based
 * positions in the matching vector of GuideSources, and 0 means unknown. The first fault stops the
 * run and becomes the error "folder/file:line: message". Pages are parsed with Expat through the
 * PageCheck handlers, which check the element vocabulary and food links and record where each food
 * key is replaced by its id. FoldForSearch and DeriveKeywords, outside the unnamed namespace, turn
 * text into search words, and the reader uses them to check food names and English phrases.
 */
#include "GuideSources.h"

#include <expat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "bwSys.h"
#include "bwUtfString.h"

namespace guide {

namespace {

// ---- text helpers ----

std::string Trim(const std::string& text) {
    // Trims only spaces and tabs; a text made only of them gives "".
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Splits at every separator and trims each part, keeping empty parts: "a | |b" gives "a", "" and
// "b", and a trailing separator adds an empty last part, which the callers treat as a fault.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        parts.push_back(Trim(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

// Splits at any run of whitespace, so empty or blank text gives no words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Decodes one UTF-8 sequence at text[at]; 0 and no advance for a bad one.
char32_t NextCodePoint(const std::string& text, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // The lead byte gives the count of continuation bytes: 0 for a single-byte character, 1 to 3
    // for the multi-byte forms, and -1 for a stray continuation byte or a lead byte of no allowed
    // form.
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    // For a multi-byte sequence, its last byte must lie inside the text.
    if (extra < 0 || at + extra >= text.size() + (extra == 0 ? 1 : 0)) return 0;
    // The lead byte keeps 7 payload bits for one byte and 5, 4 or 3 bits for the two-, three- and
    // four-byte forms: for the bytes C3 A9, c starts as 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    static const char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms (a value that a shorter sequence could hold), values past 0x10FFFF and
    // surrogate values are all bad.
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    // The position advances only on success, so a caller can tell a bad sequence by an unmoved at.
    at += extra + 1;
    return c;
}

// Well-formed UTF-8 without a NUL, which no source text holds.
bool IsValidUtf8(const std::string& text) {
    return text.find('\0') == std::string::npos && bwIsValidUtf8(text.data(), text.size());
}

// A key is lower-case letters and digits with single inner hyphens: "food-soup" passes, while
// "-a", "a-", "a--b" and "" fail.
bool IsKey(const std::string& key) {
    if (key.empty() || key.front() == '-' || key.back() == '-') return false;
    for (size_t i = 0; i < key.size(); i++) {
        char c = key[i];
        // key[i - 1] is read only for a hyphen, and after the check above a hyphen never stands at
        // index 0, so the index never goes below zero.
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c == '-' && key[i - 1] != '-');
        if (!ok) return false;
    }
    return true;
}

// A file name made of lower-case letters, digits and hyphens, with one of the
// given extensions: such a name can only ever name a file inside its folder.
bool IsPlainFileName(const std::string& name, std::initializer_list<const char*> extensions) {
    size_t dot = name.rfind('.');
    // The last dot starts the extension; a name that is only an extension, such as ".png", has no
    // base and fails.
    if (dot == std::string::npos || dot == 0) return false;
    // Every character before the dot is checked, so the base cannot hold another dot, a slash or
    // an upper-case letter.
    for (size_t i = 0; i < dot; i++) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    for (const char* extension : extensions) {
        // The extension is matched exactly, dot included and case-sensitive: "a.PNG" fails.
        if (name.compare(dot, std::string::npos, extension) == 0) return true;
    }
    return false;
}

bool ParseInt(const std::string& text, int& value) {
    // At most nine characters keep every accepted text within int, so atoi cannot overflow; the
    // largest is 999999999. Only an optional leading '-' and digits pass: "+5", "-" and " 5" fail,
    // while "-0" and "007" pass.
    if (text.empty() || text.size() > 9) return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); k++) {
        if (text[k] < '0' || text[k] > '9') return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

bool ParseDouble(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // Accepted only when strtod consumed every character and the value is finite, so "1.5x" fails
    // and "inf" or "nan" parse but are refused.
    return end && *end == 0 && std::isfinite(value);
}

// n numbers separated by spaces.
bool ParseDoubles(const std::string& text, size_t n, double* values) {
    // Exactly n words, each a number: with n = 4, "0 0 10 5" passes and "0 0 10" fails.
    std::vector<std::string> words = Words(text);
    if (words.size() != n) return false;
    for (size_t i = 0; i < n; i++) {
        if (!ParseDouble(words[i], values[i])) return false;
    }
    return true;
}

std::u16string ToUtf16(const std::string& text) { return bwToUtf16(text); }

std::string ToUtf8(const char16_t* text, size_t length) {
    // Only a pointer is passed on, so the copy supplies the terminating NUL that Expat's text
    // pieces lack; a null result becomes an empty string.
    std::u16string copy(text, length);
    char* converted = bwUtf16ToUtf8(copy.c_str());
    std::string result = converted ? converted : "";
    free(converted);
    return result;
}

// The first word of a draw line.
std::string CommandOf(const std::string& draw) {
    // Empty when the line has no words.
    std::vector<std::string> words = Words(draw);
    return words.empty() ? "" : words[0];
}

// ---- the reader ----

// Fields of one block with the line of each.
struct Block {
    // line is the line of the block's first field and stays 0 until one is read; ReadBlocks takes
    // 0 to mean no block is open.
    int line = 0;
    // values and lines are keyed by field name; draw holds the draw lines in order, each with its
    // own line.
    std::map<std::string, std::string> values;
    std::map<std::string, int> lines;
    std::vector<DrawCommand> draw;

    // A missing field reads as an empty string, which is how a left-out optional field such as
    // picture arrives.
    const std::string& operator[](const std::string& field) const {
        static const std::string none;
        auto found = values.find(field);
        return found == values.end() ? none : found->second;
    }
    bool Has(const std::string& field) const { return values.count(field) != 0; }
    // A missing field falls back to the block's first line, so messages still point into the
    // block.
    int LineOf(const std::string& field) const {
        auto found = lines.find(field);
        return found == lines.end() ? line : found->second;
    }
};

struct LineRecord {
    // line counts every line of the file from 1, comments and blanks included.
    int line = 0;
    std::vector<std::string> fields;
};

class Reader {
public:
    // Reads every source file of folder into out, filling it in place; after Run returns false,
    // error holds the first fault.
    Reader(const std::string& folder, GuideSources& out) : folder(folder), out(out) {}

    bool Run();

    std::string error;

private:
    // Records the first fault only; always false, to be returned.
    bool Fail(const std::string& file, int line, const std::string& message) {
        if (error.empty()) {
            error = folder + "/" + file;
            if (line > 0) error += ":" + std::to_string(line);
            error += ": " + message;
        }
        return false;
    }

    bool ReadText(const std::string& file, std::vector<std::string>& lines);
    bool ReadLines(const std::string& file, size_t fieldCount, std::vector<LineRecord>& records);
    bool ReadBlocks(const std::string& file, const std::vector<std::string>& required,
                    const std::vector<std::string>& optional, bool withDraw, std::vector<Block>& blocks);
    bool AddKey(const std::string& file, int line, const std::string& key, std::map<std::string, int>& ids,
                std::map<std::string, int>& keyLines, int id);

    bool ReadTopics();
    bool ReadCountry();
    bool ReadRegions();
    bool ReadFoods();
    bool ReadPhrases();
    bool ReadPictures();
    bool ReadMaps();
    bool ReadCities();
    bool ReadDistricts();
    bool ReadRestaurants();
    bool ReadMeals();
    bool CheckFoodReferences();
    bool CheckPictureDrawing();
    bool ReadPage(const std::string& listFile, int listLine, PageSource& page, bool regionPage);
    bool Keywords(const std::string& file, int line, const std::string& text, const char* what);
    bool Number(const std::string& file, int line, const std::string& field, const std::string& text, int low, int high,
                int& value);

    std::string folder;
    GuideSources& out;
};

bool Reader::ReadText(const std::string& file, std::vector<std::string>& lines) {
    // Binary mode keeps line endings as they are; the carriage return dropped below lets CRLF
    // files read like LF files.
    std::ifstream in(folder + "/" + file, std::ios::binary);
    if (!in) return Fail(file, 0, "cannot read the file");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A byte-order mark is refused rather than skipped.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0)
            return Fail(file, 1, "the file begins with a byte-order mark");
        // Each line is checked on its own, so the fault carries its line number.
        if (!IsValidUtf8(line)) return Fail(file, number, "not valid UTF-8 text");
        lines.push_back(line);
    }
    return true;
}

// A line whose first non-blank character is '#' is a comment; a '#' after data on the same line
// stays part of that line.
bool IsCommentOrBlank(const std::string& line) {
    std::string trimmed = Trim(line);
    return trimmed.empty() || trimmed[0] == '#';
}

bool Reader::ReadLines(const std::string& file, size_t fieldCount, std::vector<LineRecord>& records) {
    std::vector<std::string> lines;
    if (!ReadText(file, lines)) return false;
    for (size_t i = 0; i < lines.size(); i++) {
        if (IsCommentOrBlank(lines[i])) continue;
        // The record keeps the file's line number, not its index among the data lines.
        LineRecord record{static_cast<int>(i + 1), Split(lines[i], '|')};
        bool empty = false;
        for (const std::string& field : record.fields) empty |= field.empty();
        // With fieldCount 3, "a|b|c" passes, and "a|b" or "a||c" fails.
        if (record.fields.size() != fieldCount || empty) {
            return Fail(file, record.line,
                        "expected " + std::to_string(fieldCount) + " non-empty fields separated by \"|\"");
        }
        records.push_back(record);
    }
    return true;
}

bool Reader::ReadBlocks(const std::string& file, const std::vector<std::string>& required,
                        const std::vector<std::string>& optional, bool withDraw, std::vector<Block>& blocks) {
    std::vector<std::string> lines;
    if (!ReadText(file, lines)) return false;
    // A field is known when it is required or optional; "draw" is handled apart when withDraw is
    // set.
    auto known = [&](const std::string& field) {
        for (const std::string& name : required) {
            if (name == field) return true;
        }
        for (const std::string& name : optional) {
            if (name == field) return true;
        }
        return false;
    };
    // Checks the required fields, stores the block and resets it for the next one; a left-out
    // optional field is simply absent.
    auto finish = [&](Block& block) {
        for (const std::string& field : required) {
            if (!block.Has(field)) return Fail(file, block.line, "missing field \"" + field + "\"");
        }
        blocks.push_back(block);
        block = Block();
        return true;
    };
    Block block;
    std::string last;  // the field that a continuation line continues
    for (size_t i = 0; i < lines.size(); i++) {
        int number = static_cast<int>(i + 1);
        const std::string& line = lines[i];
        std::string trimmed = Trim(line);
        // Comment lines neither end a block nor break a continuation, so a field can continue past
        // a comment.
        if (!trimmed.empty() && trimmed[0] == '#') continue;
        // A blank or all-blank line closes the open block, if any, and ends continuation.
        if (trimmed.empty()) {
            if (block.line && !finish(block)) return false;
            last.clear();
            continue;
        }
        // A line that begins with a space or tab continues the last field, joined by one space:
        // "explain: A" followed by "  stew" gives "A stew".
        if (line[0] == ' ' || line[0] == '\t') {
            if (last.empty()) return Fail(file, number, "continuation line without a field to continue");
            // A continued draw line extends the latest draw command.
            if (last == "draw") {
                block.draw.back().text += " " + trimmed;
            } else {
                block.values[last] += " " + trimmed;
            }
            continue;
        }
        // Only the first colon splits, so a value may itself hold colons.
        size_t colon = line.find(':');
        if (colon == std::string::npos) return Fail(file, number, "expected \"field: value\"");
        std::string field = Trim(line.substr(0, colon));
        std::string value = Trim(line.substr(colon + 1));
        // The first field line opens the block and gives it its line.
        if (!block.line) block.line = number;
        // draw may repeat and keeps its order; without withDraw it is looked up like any other
        // field and, unless listed, is unknown.
        if (field == "draw" && withDraw) {
            if (value.empty()) return Fail(file, number, "field \"draw\" has no value");
            block.draw.push_back({number, value});
        } else {
            if (!known(field)) return Fail(file, number, "unknown field \"" + field + "\"");
            if (value.empty()) return Fail(file, number, "field \"" + field + "\" has no value");
            if (block.Has(field)) return Fail(file, number, "field \"" + field + "\" given twice");
            block.values[field] = value;
            block.lines[field] = number;
        }
        // Remembered for any continuation lines that follow.
        last = field;
    }
    // The last block needs no blank line after it.
    if (block.line && !finish(block)) return false;
    return true;
}

bool Reader::AddKey(const std::string& file, int line, const std::string& key, std::map<std::string, int>& ids,
                    std::map<std::string, int>& keyLines, int id) {
    // Checks the key's form and that this file has not used it before, then stores id, which
    // callers set to the 1-based position the record will take in its vector.
    if (!IsKey(key)) return Fail(file, line, "key \"" + key + "\" is not made of a to z, 0 to 9 and single hyphens");
    // keyLines is local to one file's reader, so it only catches repeats within that file.
    auto used = keyLines.find(key);
    if (used != keyLines.end()) {
        return Fail(file, line, "key \"" + key + "\" already used on line " + std::to_string(used->second));
    }
    keyLines[key] = line;
    ids[key] = id;
    return true;
}

bool Reader::Number(const std::string& file, int line, const std::string& field, const std::string& text, int low,
                    int high, int& value) {
    // Bounds are inclusive: with 0 to 5, "5" passes and "6" fails.
    if (!ParseInt(text, value)) return Fail(file, line, field + " \"" + text + "\" is not a whole number");
    if (value < low || value > high) {
        return Fail(file, line,
                    field + " " + text + " is outside " + std::to_string(low) + " to " + std::to_string(high));
    }
    return true;
}

bool Reader::Keywords(const std::string& file, int line, const std::string& text, const char* what) {
    int count = 0;
    // A text with no letters folds to spaces and gives no keyword, which is refused.
    std::vector<KeywordSource> keywords = DeriveKeywords(text, count);
    if (keywords.empty()) return Fail(file, line, std::string(what) + " \"" + text + "\" gives no keyword");
    // Word positions and counts are stored in single bytes.
    if (count > 255) return Fail(file, line, std::string(what) + " has more than 255 words");
    return true;
}

bool Reader::ReadTopics() {
    std::vector<LineRecord> records;
    if (!ReadLines("topics.txt", 3, records)) return false;
    std::map<std::string, int> lines;
    for (const LineRecord& r : records) {
        TopicSource topic{r.line, r.fields[0], r.fields[1], r.fields[2]};
        // The key must start with its use and a hyphen: use food with key "food-soup" passes, use
        // food with "phrase-hi" fails. Foods and phrases later look topics up by adding that
        // prefix.
        if ((topic.use != "phrase" && topic.use != "food") || topic.key.rfind(topic.use + "-", 0) != 0) {
            return Fail("topics.txt", r.line,
                        "use must be \"phrase\" or \"food\" and the key must start with it and a hyphen");
        }
        // The id is the position the topic will take in out.topics, counted from 1.
        if (!AddKey("topics.txt", r.line, topic.key, out.topicIds, lines, static_cast<int>(out.topics.size() + 1))) {
            return false;
        }
        out.topics.push_back(topic);
    }
    return true;
}

bool Reader::ReadCountry() {
    std::vector<LineRecord> records;
    if (!ReadLines("country.txt", 1, records)) return false;
    if (records.size() != 1) {
        return Fail("country.txt", records.size() > 1 ? records[1].line : 0,
                    "expected exactly one line with the country's name");
    }
    out.country = records[0].fields[0];
    return true;
}

bool Reader::ReadRegions() {
    std::vector<LineRecord> records;
    if (!ReadLines("regions.txt", 3, records)) return false;
    std::map<std::string, int> lines;
    for (const LineRecord& r : records) {
        PageSource region;
        region.line = r.line;
        region.key = r.fields[0];
        region.name = r.fields[1];
        // The page file is only named here; ReadPage checks and reads it once every food is known.
        region.page = r.fields[2];
        if (!AddKey("regions.txt", r.line, region.key, out.regionIds, lines,
                    static_cast<int>(out.regions.size() + 1))) {
            return false;
        }
        out.regions.push_back(region);
    }
    return true;
}

bool Reader::ReadMeals() {
    std::vector<LineRecord> records;
    if (!ReadLines("meals.txt", 4, records)) return false;
    // Meal keys only need to be distinct, so their ids stay local to this reader.
    std::map<std::string, int> ids, lines;
    for (const LineRecord& r : records) {
        PageSource meal;
        meal.line = r.line;
        meal.key = r.fields[0];
        meal.name = r.fields[1];
        meal.owner = r.fields[2];
        meal.page = r.fields[3];
        if (!AddKey("meals.txt", r.line, meal.key, ids, lines, static_cast<int>(out.meals.size() + 1))) return false;
        // The owner must be a food key, so foods must be read before meals.
        if (!GuideSources::IdOf(out.foodIds, meal.owner)) {
            return Fail("meals.txt", r.line, "unknown owner food \"" + meal.owner + "\"");
        }
        out.meals.push_back(meal);
    }
    return true;
}

bool Reader::ReadFoods() {
    const char* file = "foods.txt";
    std::vector<Block> blocks;
    // picture is optional; its key is checked by CheckFoodReferences once pictures are read.
    if (!ReadBlocks(file, {"key", "name", "region", "kind", "rate", "word", "explain"}, {"picture"}, false, blocks)) {
        return false;
    }
    std::map<std::string, int> lines;
    for (const Block& b : blocks) {
        FoodSource food;
        food.line = b.line;
        food.key = b["key"];
        food.name = b["name"];
        food.region = b["region"];
        food.kind = b["kind"];
        food.word = b["word"];
        food.explain = b["explain"];
        food.picture = b["picture"];
        // Without a picture this is the block's line and goes unused, since the later check skips
        // empty pictures.
        food.pictureLine = b.LineOf("picture");
        if (!AddKey(file, b.LineOf("key"), food.key, out.foodIds, lines, static_cast<int>(out.foods.size() + 1))) {
            return false;
        }
        // Regions are read before foods, so the region key can be checked here.
        if (!GuideSources::IdOf(out.regionIds, food.region)) {
            return Fail(file, b.LineOf("region"), "unknown region \"" + food.region + "\"");
        }
        // The kind names a food topic without its prefix: kind "soup" looks up topic "food-soup".
        int kind = GuideSources::IdOf(out.topicIds, "food-" + food.kind);
        if (!kind || out.topics[kind - 1].use != "food") {
            return Fail(file, b.LineOf("kind"), "unknown kind \"" + food.kind + "\"");
        }
        if (!Number(file, b.LineOf("rate"), "rate", b["rate"], 0, 5, food.rate)) return false;
        // The name must give keywords and hold fewer than 256 words.
        if (!Keywords(file, b.LineOf("name"), food.name, "the name")) return false;
        out.foods.push_back(food);
    }
    return true;
}

bool Reader::ReadPhrases() {
    std::vector<LineRecord> records;
    if (!ReadLines("phrases.txt", 3, records)) return false;
    for (const LineRecord& r : records) {
        PhraseSource phrase{r.line, r.fields[0], r.fields[1], r.fields[2]};
        // As with food kinds, the topic is given without "phrase-".
        int topic = GuideSources::IdOf(out.topicIds, "phrase-" + phrase.topic);
        if (!topic || out.topics[topic - 1].use != "phrase") {
            return Fail("phrases.txt", r.line, "unknown topic \"" + phrase.topic + "\"");
        }
        if (!Keywords("phrases.txt", r.line, phrase.english, "the English text")) return false;
        out.phrases.push_back(phrase);
    }
    return true;
}

bool Reader::ReadPictures() {
    const char* file = "pictures.txt";
    std::vector<Block> blocks;
    if (!ReadBlocks(file, {"key", "file", "folder", "credit"}, {}, true, blocks)) return false;
    std::map<std::string, int> lines;
    std::set<std::string> files;
    // Any other first word of a draw line is refused below.
    static const std::set<std::string> kCommands = {"size", "fill", "rect", "ellipse", "polygon",
                                                    "line", "dots", "text", "mapview"};
    for (const Block& b : blocks) {
        PictureSource picture;
        picture.line = b.line;
        picture.key = b["key"];
        picture.file = b["file"];
        picture.folder = b["folder"];
        picture.credit = b["credit"];
        picture.draw = b.draw;
        if (!AddKey(file, b.LineOf("key"), picture.key, out.pictureIds, lines,
                    static_cast<int>(out.pictures.size() + 1))) {
            return false;
        }
        if (picture.folder != "food" && picture.folder != "restaurant") {
            return Fail(file, b.LineOf("folder"), "folder must be food or restaurant");
        }
        if (!IsPlainFileName(picture.file, {".png", ".jpg"})) {
            return Fail(file, b.LineOf("file"), "file must be a lower-case name ending in .png or .jpg");
        }
        // Files must be distinct within a folder; the same name may appear once under food and
        // once under restaurant.
        if (!files.insert(picture.folder + "/" + picture.file).second) {
            return Fail(file, b.LineOf("file"), "file \"" + picture.file + "\" used twice in its folder");
        }
        if (picture.draw.empty()) return Fail(file, b.line, "picture \"" + picture.key + "\" has no draw commands");
        // Each draw value is non-empty and trimmed, so its first word always exists.
        std::string first = CommandOf(picture.draw[0].text);
        if (first != "size" && first != "mapview") {
            return Fail(file, picture.draw[0].line, "the first draw command must be size or mapview");
        }
        for (const DrawCommand& command : picture.draw) {
            std::string name = CommandOf(command.text);
            if (!kCommands.count(name)) return Fail(file, command.line, "unknown drawing command \"" + name + "\"");
            // A mapview picture has exactly one draw line, the mapview itself.
            if (name == "mapview" && picture.draw.size() != 1) {
                return Fail(file, command.line, "a mapview picture has no other draw command");
            }
        }
        out.pictures.push_back(picture);
    }
    return true;
}

bool Reader::ReadMaps() {
    const char* file = "maps.txt";
    std::vector<Block> blocks;
    if (!ReadBlocks(file, {"key", "file", "extent", "size", "credit"}, {}, true, blocks)) return false;
    std::map<std::string, int> lines;
    static const std::set<std::string> kCommands = {"land", "area",   "river",   "line",
                                                    "lane", "street", "station", "label"};
    for (const Block& b : blocks) {
        MapSource map;
        map.line = b.line;
        map.key = b["key"];
        map.file = b["file"];
        map.credit = b["credit"];
        map.draw = b.draw;
        if (!AddKey(file, b.LineOf("key"), map.key, out.mapIds, lines, static_cast<int>(out.maps.size() + 1))) {
            return false;
        }
        if (!IsPlainFileName(map.file, {".png"})) {
            return Fail(file, b.LineOf("file"), "a map file is a lower-case name ending in .png");
        }
        // Map files must all be distinct; each new one is checked against the maps already stored.
        for (const MapSource& other : out.maps) {
            if (other.file == map.file) return Fail(file, b.LineOf("file"), "file \"" + map.file + "\" used twice");
        }
        double extent[4];
        // extent is x0 y0 x1 y1 in map units, with a positive width and height.
        if (!ParseDoubles(b["extent"], 4, extent) || extent[0] >= extent[2] || extent[1] >= extent[3]) {
            return Fail(file, b.LineOf("extent"), "extent must be x0 y0 x1 y1 with x0 < x1 and y0 < y1");
        }
        map.x0 = extent[0];
        map.y0 = extent[1];
        map.x1 = extent[2];
        map.y1 = extent[3];
        std::vector<std::string> size = Words(b["size"]);
        if (size.size() != 2 || !ParseInt(size[0], map.width) || !ParseInt(size[1], map.height) || map.width < 1 ||
            map.height < 1 || map.width > 4096 || map.height > 4096) {
            return Fail(file, b.LineOf("size"), "size must be a width and a height of 1 to 4096 pixels");
        }
        // Pixels per map unit on the two axes must agree within a millionth: extent 0 0 100 50
        // with size 800 400 gives 8 and 8 and passes, and size 800 500 gives 8 and 10 and fails.
        double scaleX = map.width / (map.x1 - map.x0);
        double scaleY = map.height / (map.y1 - map.y0);
        if (std::fabs(scaleX - scaleY) > 1e-6 * scaleX) {
            return Fail(file, b.LineOf("size"), "the picture must have the same scale on both axes");
        }
        if (map.draw.empty()) return Fail(file, b.line, "map \"" + map.key + "\" has no draw commands");
        if (CommandOf(map.draw[0].text) != "land") {
            return Fail(file, map.draw[0].line, "the first draw command must be land");
        }
        for (const DrawCommand& command : map.draw) {
            std::string name = CommandOf(command.text);
            if (!kCommands.count(name)) return Fail(file, command.line, "unknown map command \"" + name + "\"");
        }
        DrawError drawError;
        // CheckMapCommands checks the commands' arguments and reports the line of the faulty one.
        if (!CheckMapCommands(map, drawError)) return Fail(file, drawError.line, drawError.message);
        out.maps.push_back(map);
    }
    return true;
}

bool Reader::ReadCities() {
    const char* file = "cities.txt";
    std::vector<Block> blocks;
    if (!ReadBlocks(file, {"key", "name", "region", "map", "phone"}, {}, false, blocks)) return false;
    std::map<std::string, int> lines;
    for (const Block& b : blocks) {
        // Cities come after regions and maps, so both references can be checked here; every
        // accepted city therefore has a map, which later readers rely on through CityMap.
        CitySource city{b.line, b["key"], b["name"], b["region"], b["map"], b["phone"]};
        if (!AddKey(file, b.LineOf("key"), city.key, out.cityIds, lines, static_cast<int>(out.cities.size() + 1))) {
            return false;
        }
        if (!GuideSources::IdOf(out.regionIds, city.region)) {
            return Fail(file, b.LineOf("region"), "unknown region \"" + city.region + "\"");
        }
        if (!GuideSources::IdOf(out.mapIds, city.map)) {
            return Fail(file, b.LineOf("map"), "unknown map \"" + city.map + "\"");
        }
        out.cities.push_back(city);
    }
    return true;
}

bool Reader::ReadDistricts() {
    const char* file = "districts.txt";
    std::vector<Block> blocks;
    if (!ReadBlocks(file, {"key", "name", "city", "rect", "transit"}, {}, false, blocks)) return false;
    std::map<std::string, int> lines;
    for (const Block& b : blocks) {
        DistrictSource district;
        district.line = b.line;
        district.key = b["key"];
        district.name = b["name"];
        district.city = b["city"];
        if (!AddKey(file, b.LineOf("key"), district.key, out.districtIds, lines,
                    static_cast<int>(out.districts.size() + 1))) {
            return false;
        }
        int city = GuideSources::IdOf(out.cityIds, district.city);
        if (!city) return Fail(file, b.LineOf("city"), "unknown city \"" + district.city + "\"");
        double r[4];
        if (!ParseDoubles(b["rect"], 4, r) || r[0] >= r[2] || r[1] >= r[3]) {
            return Fail(file, b.LineOf("rect"), "rect must be x0 y0 x1 y1 with x0 < x1 and y0 < y1");
        }
        district.x0 = r[0];
        district.y0 = r[1];
        district.x1 = r[2];
        district.y1 = r[3];
        // The city was found above and each city's map exists, so map is never null here.
        const MapSpec* map = out.CityMap(district.city);
        if (r[0] < map->x0 || r[1] < map->y0 || r[2] > map->x1 || r[3] > map->y1) {
            return Fail(file, b.LineOf("rect"), "the district does not lie inside its city's map");
        }
        // Two districts of one city may share an edge but not overlap: x 0 to 10 and x 10 to 20
        // touch and pass, since the test is strict.
        for (const DistrictSource& other : out.districts) {
            if (other.city == district.city && r[0] < other.x1 && other.x0 < r[2] && r[1] < other.y1 &&
                other.y0 < r[3]) {
                return Fail(file, b.LineOf("rect"), "the district overlaps the district \"" + other.key + "\"");
            }
        }
        // transit is a ';'-separated list of stops; an empty stop, as from "a;;b" or a trailing
        // ';', is refused.
        for (const std::string& stop : Split(b["transit"], ';')) {
            if (stop.empty()) return Fail(file, b.LineOf("transit"), "an empty stop in transit");
            district.transit.push_back(stop);
        }
        out.districts.push_back(district);
    }
    return true;
}

bool Reader::ReadRestaurants() {
    const char* file = "restaurants.txt";
    std::vector<Block> blocks;
    if (!ReadBlocks(file,
                    {"key", "name", "city", "district", "position", "rate", "price", "address", "tel", "fax", "open",
                     "closed", "cuisine", "dishes", "feature", "info", "metro", "sight", "web"},
                    {"picture", "locate"}, false, blocks)) {
        return false;
    }
    std::map<std::string, int> ids, lines;
    for (const Block& b : blocks) {
        RestaurantSource r;
        r.line = b.line;
        r.key = b["key"];
        r.name = b["name"];
        r.city = b["city"];
        r.district = b["district"];
        r.picture = b["picture"];
        r.locate = b["locate"];
        r.address = b["address"];
        r.tel = b["tel"];
        r.fax = b["fax"];
        r.open = b["open"];
        r.closed = b["closed"];
        r.cuisine = b["cuisine"];
        r.feature = b["feature"];
        r.info = b["info"];
        r.metro = b["metro"];
        r.sight = b["sight"];
        r.web = b["web"];
        if (!AddKey(file, b.LineOf("key"), r.key, ids, lines, static_cast<int>(out.restaurants.size() + 1))) {
            return false;
        }
        if (!GuideSources::IdOf(out.cityIds, r.city)) {
            return Fail(file, b.LineOf("city"), "unknown city \"" + r.city + "\"");
        }
        int district = GuideSources::IdOf(out.districtIds, r.district);
        if (!district) return Fail(file, b.LineOf("district"), "unknown district \"" + r.district + "\"");
        // District ids are positions in out.districts, so the district is found directly.
        const DistrictSource& own = out.districts[district - 1];
        if (own.city != r.city) {
            return Fail(file, b.LineOf("district"), "the district \"" + r.district + "\" is not in the city");
        }
        double position[2];
        if (!ParseDoubles(b["position"], 2, position)) return Fail(file, b.LineOf("position"), "position must be x y");
        r.x = position[0];
        r.y = position[1];
        const MapSpec* map = out.CityMap(r.city);
        // The position may lie on the map's edge, since the bounds are inclusive.
        if (r.x < map->x0 || r.x > map->x1 || r.y < map->y0 || r.y > map->y1) {
            return Fail(file, b.LineOf("position"), "the position lies outside the city's map");
        }
        std::vector<std::string> inside;
        for (const DistrictSource& d : out.districts) {
            // Bounds are inclusive here too, so a point on an edge that two districts share lies
            // in both and fails; the position must fall in its own district and in no other.
            if (d.city == r.city && d.x0 <= r.x && r.x <= d.x1 && d.y0 <= r.y && r.y <= d.y1) inside.push_back(d.key);
        }
        if (inside.size() != 1 || inside[0] != r.district) {
            std::string list;
            for (const std::string& key : inside) list += (list.empty() ? "" : ", ") + key;
            return Fail(file, b.LineOf("position"),
                        "the position lies in the districts [" + list + "], not in exactly its own");
        }
        if (!Number(file, b.LineOf("rate"), "rate", b["rate"], 1, 5, r.rate)) return false;
        if (!Number(file, b.LineOf("price"), "price", b["price"], 1, 5, r.price)) return false;
        // Each given picture must be a restaurant picture; a locate picture must also be a mapview
        // of this restaurant's city, such as "mapview c" for city c.
        for (const char* field : {"picture", "locate"}) {
            if (!b.Has(field)) continue;
            int picture = GuideSources::IdOf(out.pictureIds, b[field]);
            if (!picture || out.pictures[picture - 1].folder != "restaurant") {
                return Fail(file, b.LineOf(field),
                            std::string(field) + " \"" + b[field] + "\" is no restaurant picture of pictures.txt");
            }
            // Every picture has a first draw command with a first word, as ReadPictures checked.
            std::vector<std::string> first = Words(out.pictures[picture - 1].draw[0].text);
            bool locating = first[0] == "mapview";
            if (field == std::string("locate") && (!locating || first.size() < 2 || first[1] != r.city)) {
                return Fail(file, b.LineOf(field), "a locating picture is a mapview of the restaurant's city");
            }
        }
        // dishes is a ','-separated list of food keys; an empty entry never matches a key and is
        // refused as unknown.
        for (const std::string& dish : Split(b["dishes"], ',')) {
            if (!GuideSources::IdOf(out.foodIds, dish)) {
                return Fail(file, b.LineOf("dishes"), "unknown dish \"" + dish + "\"");
            }
            r.dishes.push_back(dish);
        }
        bool stop = false;
        // metro must equal one of the district's stops exactly, after trimming.
        for (const std::string& entry : own.transit) stop |= entry == r.metro;
        if (!stop) return Fail(file, b.LineOf("metro"), "metro \"" + r.metro + "\" is no transit stop of its district");
        out.restaurants.push_back(r);
    }
    return true;
}

bool Reader::CheckFoodReferences() {
    // Runs after ReadPictures, since foods are read before any picture is known.
    for (const FoodSource& food : out.foods) {
        if (food.picture.empty()) continue;
        int picture = GuideSources::IdOf(out.pictureIds, food.picture);
        if (!picture || out.pictures[picture - 1].folder != "food") {
            return Fail("foods.txt", food.pictureLine,
                        "picture \"" + food.picture + "\" is no food picture of pictures.txt");
        }
    }
    return true;
}

bool Reader::CheckPictureDrawing() {
    // CheckPictureCommands finds city maps through this lookup.
    CityMapLookup lookup = [this](const std::string& city) { return out.CityMap(city); };
    for (const PictureSource& picture : out.pictures) {
        std::vector<std::string> first = Words(picture.draw[0].text);
        // A mapview must name a city whose map exists.
        if (first[0] == "mapview" && (first.size() < 2 || !out.CityMap(first[1]))) {
            return Fail("pictures.txt", picture.draw[0].line,
                        "mapview of unknown city \"" + (first.size() < 2 ? std::string() : first[1]) + "\"");
        }
        DrawError drawError;
        if (!CheckPictureCommands(picture, lookup, drawError)) {
            return Fail("pictures.txt", drawError.line, drawError.message);
        }
    }
    return true;
}

// ---- pages ----

struct PageCheck {
    // State of one page parse, reached from every Expat handler through the user data; parser is
    // kept to read positions and to stop on a fault.
    XML_Parser parser = nullptr;
    const GuideSources* sources = nullptr;
    bool regionPage = true;
    // depth is 0 only until the root element opens.
    int depth = 0;
    std::string error;
    int errorLine = 0;

    std::string open;  // the heading, food id or food name element being read, with its text
    std::string text;
    // headings collects every heading text of the page, titles included, to refuse repeats.
    std::set<std::string> headings;
    bool expectName = false;  // a food id was read; its name must follow at once
    // linkedKey is the food key of the latest dishid, used to check the dishname after it.
    std::string linkedKey;
    // contentStart is the byte offset in the page where the open dishid's text begins.
    long contentStart = 0;
    // Byte ranges of food keys in the source and the id that replaces each.
    std::vector<std::pair<std::pair<long, long>, int>> replacements;

    // Keeps the first fault with its line and stops the parser, so XML_Parse then fails and
    // ReadPage keeps this message.
    void Fault(const std::string& message) {
        if (!error.empty()) return;
        error = message;
        errorLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
        XML_StopParser(parser, XML_FALSE);
    }
};

bool IsHeading(const std::string& name) {
    // Each of these elements holds one heading text.
    return name == "regiontitle" || name == "ttitle" || name == "dofchapter" || name == "dftopic" || name == "dithead";
}

bool InVocabulary(const std::string& name, bool regionPage) {
    // Region pages and meal pages each allow a fixed set of elements; meal pages lack dofchapter,
    // dftopic and ciepara.
    static const std::set<std::string> kRegion = {"page",    "regiontitle", "dofchapter", "dftopic", "dithead",
                                                  "ciepara", "dfilist",     "dfditem",    "dishid",  "dishname"};
    static const std::set<std::string> kMeal = {"meal",    "ttitle", "dithead", "dfilist",
                                                "dfditem", "dishid", "dishname"};
    return (regionPage ? kRegion : kMeal).count(name) != 0;
}

// Anchor names are the heading texts, so they keep to characters that a link can name.
bool IsPlainHeading(const std::string& text) {
    // Other headings pass with letters, digits, spaces, commas, colons and hyphens only: "Soups,
    // Stews" passes and "Soup & Bread" fails.
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == ',' ||
                  c == ':' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void XMLCALL OnStart(void* data, const XML_Char* rawName, const XML_Char** attributes) {
    auto* check = static_cast<PageCheck*>(data);
    // Names arrive as 16-bit text and are compared in UTF-8.
    std::u16string name16(reinterpret_cast<const char16_t*>(rawName));
    std::string name = ToUtf8(name16.c_str(), name16.size());
    // Only the first element is at depth 0, and it must match the page type.
    if (check->depth == 0) {
        const char* root = check->regionPage ? "page" : "meal";
        if (name != root) return check->Fault(std::string("the root element must be <") + root + ">");
    }
    // depth rises before the checks below, to match its decrease in OnEnd.
    check->depth++;
    if (!InVocabulary(name, check->regionPage)) {
        return check->Fault("element <" + name + "> is not part of the page vocabulary");
    }
    if (attributes && attributes[0]) return check->Fault("<" + name + "> has attributes");
    // Heading, dishid and dishname elements hold text only.
    if (!check->open.empty()) return check->Fault("<" + check->open + "> holds text only, not <" + name + ">");
    // A dishid must be followed directly by its dishname element.
    if (check->expectName && name != "dishname") {
        return check->Fault("<dishid>" + check->linkedKey + "</dishid> must be followed by its <dishname>");
    }
    if (!check->expectName && name == "dishname") return check->Fault("<dishname> without a <dishid> before it");
    if (IsHeading(name) || name == "dishid" || name == "dishname") {
        check->open = name;
        check->text.clear();
        if (name == "dishid") {
            // The start tag's offset plus its length is where the key text starts: for <dishid> at
            // byte 100, the key begins at byte 108.
            check->contentStart = XML_GetCurrentByteIndex(check->parser) + XML_GetCurrentByteCount(check->parser);
        }
    }
}

void XMLCALL OnEnd(void* data, const XML_Char* rawName) {
    auto* check = static_cast<PageCheck*>(data);
    std::u16string name16(reinterpret_cast<const char16_t*>(rawName));
    std::string name = ToUtf8(name16.c_str(), name16.size());
    check->depth--;
    // Only the end of the open text element needs checking; other ends just lower depth.
    if (name != check->open) return;
    check->open.clear();
    const std::string& text = check->text;
    if (name == "dishid") {
        // The key text is taken as read, spaces included, so it must be exactly a food key.
        int id = GuideSources::IdOf(check->sources->foodIds, text);
        if (!id) return check->Fault("food link to unknown food \"" + text + "\"");
        // The end tag's offset is where the key ends: with "soup" from byte 108, the range is 108
        // to 112.
        long contentEnd = XML_GetCurrentByteIndex(check->parser);
        check->replacements.push_back({{check->contentStart, contentEnd}, id});
        check->expectName = true;
        check->linkedKey = text;
    } else if (name == "dishname") {
        check->expectName = false;
        // linkedKey was found as a food when its dishid closed, so this lookup always has an id.
        const FoodSource& food =
            check->sources->foods[GuideSources::IdOf(check->sources->foodIds, check->linkedKey) - 1];
        // The name must match the food's name exactly, spaces included.
        if (text != food.name) {
            return check->Fault("<dishname> of \"" + food.key + "\" is not the food's name \"" + food.name + "\"");
        }
    } else {
        // Titles may hold any text, but every heading must be non-empty and none may repeat within
        // the page.
        bool title = name == "regiontitle" || name == "ttitle";
        if (text.empty() || (!title && !IsPlainHeading(text))) {
            return check->Fault("heading \"" + text + "\" must be plain text (letters, digits, spaces, , : -)");
        }
        if (!check->headings.insert(text).second) return check->Fault("heading \"" + text + "\" used twice");
    }
}

void XMLCALL OnText(void* data, const XML_Char* raw, int length) {
    auto* check = static_cast<PageCheck*>(data);
    std::string text = ToUtf8(reinterpret_cast<const char16_t*>(raw), static_cast<size_t>(length));
    // Expat can deliver one text in several pieces, so the pieces are joined while an element is
    // open.
    if (!check->open.empty()) {
        check->text += text;
    } else if (check->expectName && !Trim(text).empty()) {
        check->Fault("<dishid>" + check->linkedKey + "</dishid> must be followed by its <dishname>");
    }
}

bool Reader::ReadPage(const std::string& listFile, int listLine, PageSource& page, bool regionPage) {
    // The page name must be a plain file name, so it can only name a file inside pages.
    if (!IsPlainFileName(page.page, {".xml"})) {
        return Fail(listFile, listLine, "page \"" + page.page + "\" is not a lower-case file name ending in .xml");
    }
    std::string file = "pages/" + page.page;
    std::ifstream in(folder + "/" + file, std::ios::binary);
    if (!in) return Fail(listFile, listLine, "page file \"" + file + "\" is missing");
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program tells the stored text's byte order from its first character.
    if (raw.empty() || raw[0] != '<' || raw.rfind("<?xml", 0) == 0) {
        return Fail(file, 1, "a page begins with \"<\" and has no XML declaration or byte-order mark");
    }
    // A NUL anywhere in the page also fails here.
    if (!IsValidUtf8(raw)) return Fail(file, 0, "not valid UTF-8 text");

    PageCheck check;
    check.sources = &out;
    check.regionPage = regionPage;
    // The parser is told the input is UTF-8, and a page has no declaration to say otherwise.
    check.parser = XML_ParserCreate(reinterpret_cast<const XML_Char*>(u"UTF-8"));
    if (!check.parser) return Fail(file, 0, "out of memory");
    XML_SetUserData(check.parser, &check);
    XML_SetElementHandler(check.parser, OnStart, OnEnd);
    XML_SetCharacterDataHandler(check.parser, OnText);
    // The whole page is parsed in one final call.
    XML_Status status = XML_Parse(check.parser, raw.data(), static_cast<int>(raw.size()), XML_TRUE);
    // A handler fault already holds its own message and line, so only Expat's own faults are set
    // here.
    if (status != XML_STATUS_OK && check.error.empty()) {
        check.errorLine = static_cast<int>(XML_GetCurrentLineNumber(check.parser));
        check.error = std::string("not well-formed XML: ") + XML_ErrorString(XML_GetErrorCode(check.parser));
    }
    // A page may not end with a dishid still waiting for its dishname.
    if (check.error.empty() && check.expectName) {
        check.error = "<dishid>" + check.linkedKey + "</dishid> must be followed by its <dishname>";
    }
    // The parser is freed before either outcome returns.
    XML_ParserFree(check.parser);
    if (!check.error.empty()) return Fail(file, check.errorLine, check.error);

    // The stored text is the file's text with every food key replaced by the food's id.
    std::string content;
    // Replacements arrive in document order and never overlap, so one pass copies the text between
    // them: "<dishid>soup</dishid>" with soup as food 3 becomes "<dishid>3</dishid>".
    long done = 0;
    for (auto& [range, id] : check.replacements) {
        content.append(raw, done, range.first - done);
        content += std::to_string(id);
        done = range.second;
    }
    content.append(raw, done, std::string::npos);
    page.content = ToUtf16(content);
    return true;
}

bool Reader::Run() {
    // Files that others refer to come first, so that every reference can be
    // checked where it stands.
    if (!ReadTopics() || !ReadCountry() || !ReadRegions() || !ReadFoods() || !ReadPhrases() || !ReadMaps() ||
        !ReadCities() || !ReadPictures() || !CheckFoodReferences() || !CheckPictureDrawing() || !ReadDistricts() ||
        !ReadRestaurants() || !ReadMeals()) {
        return false;
    }
    // Pages come last because their dishid links need every food.
    for (PageSource& region : out.regions) {
        if (!ReadPage("regions.txt", region.line, region, true)) return false;
    }
    for (PageSource& meal : out.meals) {
        if (!ReadPage("meals.txt", meal.line, meal, false)) return false;
    }
    return true;
}

}  // namespace

// Ids start at 1, so 0 always means the key is unknown.
int GuideSources::IdOf(const std::map<std::string, int>& ids, const std::string& key) {
    auto found = ids.find(key);
    return found == ids.end() ? 0 : found->second;
}

// Null when the city or its map is unknown; the pointer is into maps and stays valid only while
// maps keeps its size.
const MapSpec* GuideSources::CityMap(const std::string& cityKey) const {
    int city = IdOf(cityIds, cityKey);
    if (!city) return nullptr;
    int map = IdOf(mapIds, cities[city - 1].map);
    return map ? &maps[map - 1] : nullptr;
}

// Folds each code point to one character: a to z as they are, A to Z lowered, each listed range to
// its plain letter, and anything else, digits included, to a space. "Fish & Chips 2" gives "fish
// chips  ".
std::string FoldForSearch(const std::string& utf8) {
    struct Fold {
        char32_t first, last;
        char plain;
    };
    // The ranges do not overlap, so at most one of them matches any code point.
    static const Fold kFolds[] = {
        {0xC0, 0xC5, 'a'}, {0xE0, 0xE5, 'a'}, {0xC7, 0xC7, 'c'}, {0xE7, 0xE7, 'c'}, {0xC8, 0xCB, 'e'},
        {0xE8, 0xEB, 'e'}, {0xCC, 0xCF, 'i'}, {0xEC, 0xEF, 'i'}, {0xD1, 0xD1, 'n'}, {0xF1, 0xF1, 'n'},
        {0xD2, 0xD6, 'o'}, {0xF2, 0xF6, 'o'}, {0xD9, 0xDC, 'u'}, {0xF9, 0xFC, 'u'}, {0xDD, 0xDD, 'y'},
        {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'},
    };
    std::string folded;
    for (size_t at = 0; at < utf8.size();) {
        size_t before = at;
        char32_t c = NextCodePoint(utf8, at);
        if (at == before) at++;  // a broken byte folds like any other character
        char plain = ' ';
        if (c >= 'a' && c <= 'z') plain = static_cast<char>(c);
        if (c >= 'A' && c <= 'Z') plain = static_cast<char>(c - 'A' + 'a');
        for (const Fold& fold : kFolds) {
            if (c >= fold.first && c <= fold.last) plain = fold.plain;
        }
        folded += plain;
    }
    return folded;
}

// Each distinct folded word is kept once with the position of its first use, while wordCount
// counts every word: "Fish and fish pie" gives fish 0, and 1, pie 3 and a count of 4.
std::vector<KeywordSource> DeriveKeywords(const std::string& utf8, int& wordCount) {
    std::vector<std::string> words = Words(FoldForSearch(utf8));
    std::vector<KeywordSource> keywords;
    std::set<std::string> seen;
    for (size_t i = 0; i < words.size(); i++) {
        if (seen.insert(words[i]).second) keywords.push_back({words[i], static_cast<int>(i)});
    }
    wordCount = static_cast<int>(words.size());
    return keywords;
}

// out is reset first, so after a failure it holds only what was read before the fault.
bool ReadGuideSources(const std::string& folder, GuideSources& out, std::string& error) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    out = GuideSources();
    Reader reader(name, out);
    if (reader.Run()) return true;
    error = reader.error;
    return false;
}

}  // namespace guide
