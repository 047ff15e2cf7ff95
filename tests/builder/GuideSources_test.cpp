// The builder on small source folders: keywords, the stored page text, the
// refusal of every kind of bad source, and that a refused build writes nothing.
#include "GuideSources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "BuilderTestSupport.h"
#include "ChildProcess.h"
#include "GuideBuild.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "U16.h"

namespace {

// Each case lists the rows DeriveKeywords should return in order, as folded word and index, and
// the word count it reports through its second argument. The index is the word's position among
// all words of the text, not among the rows. In "Soup, soup and more soup!" the words are soup 0,
// soup 1, and 2, more 3, soup 4: the repeats at 1 and 4 add no row, so "and" keeps index 2 and the
// count is 5.
TEST(GuideKeywords, FoldingSplittingAndFirstOccurrence) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, int>> keywords;
        int wordCount;
    };
    // Accented capitals fold to plain lower-case letters, so "Ýÿ" becomes "yy". The last two cases
    // hold no foldable letter, so they give no rows and a count of 0.
    const Case cases[] = {
        {"Kelo kalo pikán", {{"kelo", 0}, {"kalo", 1}, {"pikan", 2}}, 3},
        {"Ñoka kerés", {{"noka", 0}, {"keres", 1}}, 2},
        {"ÀÉÎÕÜ Ç Ýÿ", {{"aeiou", 0}, {"c", 1}, {"yy", 2}}, 3},
        // A repeated word gives no second row but still counts as a word.
        {"Soup, soup and more soup!", {{"soup", 0}, {"and", 2}, {"more", 3}}, 5},
        {"Where is the toilet?", {{"where", 0}, {"is", 1}, {"the", 2}, {"toilet", 3}}, 4},
        // Characters outside the folding table split words.
        {"café-crème2go", {{"cafe", 0}, {"creme", 1}, {"go", 2}}, 3},
        {"ßø ж", {}, 0},
        {"123 ?!", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting at -1 rather than 0 means the zero-word cases still fail if DeriveKeywords
        // never writes the count.
        int count = -1;
        std::vector<guide::KeywordSource> keywords = guide::DeriveKeywords(c.text, count);
        std::vector<std::pair<std::string, int>> got;
        // Only word and index are compared, so the pairs can be matched directly against the
        // table.
        for (const auto& k : keywords) got.push_back({k.word, k.index});
        EXPECT_EQ(got, c.keywords);
        EXPECT_EQ(count, c.wordCount);
    }
}

// A complete guide in a few lines per file. Line numbers matter to the cases below.
const std::map<std::string, std::string> kSmallGuide = {
    {"country.txt", "# The country\nVarlo\n"},
    {"topics.txt", "phrase-greet | Greetings | phrase\nfood-soup | Soups | food\n"},
    {"regions.txt", "north | Norta | region-north.xml\n"},
    {"meals.txt", "supper | A supper | kelo-gaba | meal-supper.xml\n"},
    {"foods.txt",
     "key: kelo-gaba\n"
     "name: Kelo gaba\n"
     "region: north\n"
     "kind: soup\n"
     "rate: 4\n"
     "word: Literally: hen soup\n"
     "picture: kelo-gaba\n"
     "explain: A clear broth of hen.\n"
     "  It comes with noodles.\n"
     "\n"
     "key: kelo-pikan\n"
     "name: Kelo kalo pikán\n"
     "region: north\n"
     "kind: soup\n"
     "rate: 3\n"
     "word: Literally: hot soup\n"
     "explain: A hot soup. It is red.\n"},
    {"phrases.txt", "greet | Hello | Ñarlimer\r\ngreet | Where is the table? | Vesa tabla ka?\r\n"},
    {"pictures.txt",
     "key: kelo-gaba\n"
     "file: kelo-gaba.jpg\n"
     "folder: food\n"
     "credit: Drawing: Ilsa Moravén\n"
     "draw: size 40 30\n"
     "draw: fill #eef2e4\n"
     "draw: ellipse 20 15 12 9 #ffffff #a8a195\n"
     "\n"
     "key: kasa\n"
     "file: kasa.png\n"
     "folder: restaurant\n"
     "credit: Drawing: Teo Brandal\n"
     "draw: size 40 30\n"
     "draw: rect 5 5 35 25 #c04040 none\n"
     "\n"
     "key: kasa-map\n"
     "file: kasa-map.png\n"
     "folder: restaurant\n"
     "credit: Drawing: Teo Brandal\n"
     "draw: mapview velbora 100 100 30 20\n"},
    {"maps.txt",
     "key: velbora\n"
     "file: velbora.png\n"
     "extent: 0 0 400 300\n"
     "size: 80 60\n"
     "credit: Drawing: Teo Brandal\n"
     "draw: land #f2efe6\n"
     "draw: street 10 \"Vena Festa\" 0,150 400,150\n"
     "draw: label 100 200 9 #404040 \"Barlanta\"\n"},
    {"cities.txt", "key: velbora\nname: Velbora\nregion: north\nmap: velbora\nphone: 021\n"},
    {"districts.txt",
     "key: barlanta\n"
     "name: Barlanta\n"
     "city: velbora\n"
     "rect: 0 0 200 300\n"
     "transit: Barlanta (line 1)\n"
     "\n"
     "key: solvira\n"
     "name: Solvira\n"
     "city: velbora\n"
     "rect: 200 0 400 300\n"
     "transit: Solvira (line 2); Kasa (line 1)\n"},
    {"restaurants.txt",
     "key: kasa\n"
     "name: Kasa Nona\n"
     "city: velbora\n"
     "district: barlanta\n"
     "position: 100 100\n"
     "rate: 5\n"
     "price: 3\n"
     "picture: kasa\n"
     "locate: kasa-map\n"
     "address: Vena Festa 12, Barlanta, Velbora\n"
     "tel: 021 837 5185\n"
     "fax: 021 837 5186\n"
     "open: 11:30-15:00\n"
     "closed: Mondays\n"
     "cuisine: Capital classics\n"
     "dishes: kelo-gaba, kelo-pikan\n"
     "feature: Family restaurant\n"
     "info: Reservations needed\n"
     "metro: Barlanta (line 1)\n"
     "sight: The cathedral\n"
     "web: www.example-varlo.test/kasa\n"},
    {"pages/region-north.xml",
     "<!-- Region page. -->\n"
     "<page>\n"
     "<regiontitle>The north &amp; its food</regiontitle>\n"
     "<dofchapter>Every dish of the region</dofchapter>\n"
     "<dfilist>\n"
     "<dfditem><dishid>kelo-gaba</dishid><dishname>Kelo gaba</dishname></dfditem>\n"
     "<dfditem><dishid>kelo-pikan</dishid><dishname>Kelo kalo pikán</dishname></dfditem>\n"
     "</dfilist>\n"
     "</page>\n"},
    {"pages/meal-supper.xml",
     "<meal>\n"
     "<ttitle>A supper</ttitle>\n"
     "<dithead>Soup</dithead>\n"
     "Start with <dishid>kelo-gaba</dishid><dishname>Kelo gaba</dishname> and bread.\n"
     "</meal>\n"},
};

// Writes the small guide into folder/data, with one file changed: the first
// `from` replaced by `to`; a null `to` removes the file.
bool WriteSources(const std::string& data, const std::string& file = "", const std::string& from = "",
                  const char* to = "") {
    // The structured binding copies each pair, so the replace below edits a local string and
    // kSmallGuide stays whole for the next case. With the default empty `file`, no name matches
    // and every file is written unchanged.
    for (auto [name, content] : kSmallGuide) {
        if (name == file) {
            // A null `to` leaves this file out of the data folder, which gives the "cannot read
            // the file" case.
            if (!to) continue;
            size_t at = content.find(from);
            // A `from` that is not in the file makes the whole call fail. A case whose text no
            // longer matches the guide then stops at its ASSERT instead of quietly building an
            // unchanged guide.
            if (at == std::string::npos) return false;
            // Only the first occurrence is replaced. `from` can be empty with a non-empty `to`,
            // which then inserts at the start of the file.
            content.replace(at, from.size(), to);
        }
        // WriteFile creates missing parent folders, so the "pages/..." entries land in data/pages.
        if (!WriteFile(data + "/" + name, content)) return false;
    }
    return true;
}

// Builds the small guide into doc/ and reads it back through GuideDB_C. Every id checked below
// follows from the order of rows in the source files.
TEST(GuideBuilder, SmallGuideIsWrittenAsItsSourcesSay) {
    TempFolder folder;
    ASSERT_TRUE(WriteSources(folder.path + "/data"));
    std::string error;
    ASSERT_TRUE(guide::BuildGuide(folder.path + "/data", folder.path + "/doc", error)) << error;

    // DB_OPEN_EXISTING makes the test read the store the build wrote rather than start a new one.
    GuideDB_C store(ToUtf16(folder.path).c_str(), u"varlo", DB_OPEN_EXISTING);
    ASSERT_TRUE(store.Open());
    // The counts follow from kSmallGuide. There are 2 topics. There are 4 tags, one per food and
    // one per phrase. There are 10 keywords: "Kelo gaba" gives 2, "Kelo kalo pikán" 3, "Hello" 1
    // and "Where is the table?" 4. There are 2 pages, the region page and the meal page, and 2
    // districts.
    const std::pair<uint32_t, uint32_t> counts[] = {
        {TABLE_TAGTYPE, 2}, {TABLE_TAG, 4},     {TABLE_KEYWORD, 10},   {TABLE_PICTURE, 3}, {TABLE_MAP, 1},
        {TABLE_XMLTXT, 2},  {TABLE_COUNTRY, 1}, {TABLE_REGION, 1},     {TABLE_CITY, 1},    {TABLE_DISTRICT, 2},
        {TABLE_FOOD, 2},    {TABLE_PHRASE, 2},  {TABLE_RESTAURANT, 1},
    };
    // The table number goes into the failure message, so a wrong count shows which table it came
    // from.
    for (auto [table, count] : counts) EXPECT_EQ(store.RecordCount(table), count) << table;

    // Continuation lines join with one space.
    auto* food = static_cast<FoodRecord*>(store.GetRecord(TABLE_FOOD, 1));
    ASSERT_NE(food, nullptr);
    // The continuation line "  It comes with noodles." loses its leading spaces and is joined to
    // the field with one space.
    EXPECT_EQ(U16(food->explain), u"A clear broth of hen. It comes with noodles.");
    // The picture id is 1 because kelo-gaba is the first entry of pictures.txt.
    EXPECT_EQ(food->pictureId, 1);
    auto* second = static_cast<FoodRecord*>(store.GetRecord(TABLE_FOOD, 2));
    ASSERT_NE(second, nullptr);
    // keyNo is the word count of "Kelo kalo pikán", which is 3.
    EXPECT_EQ(second->keyNo, 3);
    EXPECT_EQ(second->keyId, 3);  // after the two keywords of "Kelo gaba"
    // The first food's keywords take ids 1 and 2, so ids 3 to 5 are kelo, kalo and pikan of the
    // second food. Row 5 is "pikán" folded to "pikan", at word index 2.
    auto* keyword = static_cast<KeywordRecord*>(store.GetRecord(TABLE_KEYWORD, 5));
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(U16(keyword->name), u"pikan");
    EXPECT_EQ(keyword->index, 2);
    EXPECT_EQ(keyword->parentType, TABLE_FOOD);
    EXPECT_EQ(keyword->parentId, 2);
    // Carriage returns before line feeds are dropped.
    auto* phrase = static_cast<PhraseRecord*>(store.GetRecord(TABLE_PHRASE, 2));
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(U16(phrase->express), u"Vesa tabla ka?");
    // The foods' keywords take ids 1 to 5 and "hello" takes 6, so this phrase's keywords start at
    // 7. This also shows that food keywords come before phrase keywords.
    EXPECT_EQ(phrase->keyId, 7);

    // Page text: food keys become ids, nothing else changes.
    auto* page = static_cast<XmlTextRecord*>(store.GetRecord(TABLE_XMLTXT, 1));
    ASSERT_NE(page, nullptr);
    const char16_t* content = nullptr;
    // GetContent returns the length and sets the pointer. The text is compared as exactly `length`
    // characters, so no terminating zero is assumed.
    uint32_t length = page->GetContent(&content);
    std::string expected = kSmallGuide.at("pages/region-north.xml");
    // The search for "kelo-gaba<" only matches inside <dishid>, because <dishname> holds "Kelo
    // gaba". The 9 characters of the key are replaced by "1", the food's id in foods.txt order.
    // The comment and "&amp;" must stay exactly as written.
    expected.replace(expected.find("kelo-gaba<"), 9, "1");
    expected.replace(expected.find("kelo-pikan<"), 10, "2");
    EXPECT_EQ(std::u16string(content, length), ToUtf16(expected));
    auto* meal = static_cast<XmlTextRecord*>(store.GetRecord(TABLE_XMLTXT, 2));
    ASSERT_NE(meal, nullptr);
    // meals.txt names kelo-gaba as the owner of the supper page, so the page belongs to food 1.
    EXPECT_EQ(meal->parentType, TABLE_FOOD);
    EXPECT_EQ(meal->parentId, 1);

    auto* restaurant = static_cast<RestaurantRecord*>(store.GetRecord(TABLE_RESTAURANT, 1));
    ASSERT_NE(restaurant, nullptr);
    // The dish keys of restaurants.txt are stored as the foods' names, joined with ", ".
    EXPECT_EQ(U16(restaurant->recommendDish), u"Kelo gaba, Kelo kalo pikán");
    // kasa is the second picture of pictures.txt and kasa-map the third, which gives ids 2 and 3.
    EXPECT_EQ(restaurant->pictureId, 2);
    EXPECT_EQ(restaurant->locatePicId, 3);

    for (const char* file :
         {"pic/food/kelo-gaba.jpg", "pic/restaurant/kasa.png", "pic/restaurant/kasa-map.png", "pic/map/velbora.png"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.path + "/doc/" + file)) << file;
    }
}

// A guide already present in doc/ must be replaced as a whole: the store is rewritten, and a
// picture with no source row disappears.
TEST(GuideBuilder, ARebuildReplacesTheOldGuide) {
    TempFolder folder;
    ASSERT_TRUE(WriteSources(folder.path + "/data"));
    ASSERT_TRUE(WriteFile(folder.path + "/doc/varlo.db", "old"));
    ASSERT_TRUE(WriteFile(folder.path + "/doc/pic/food/gone.jpg", "old"));
    std::string error;
    ASSERT_TRUE(guide::BuildGuide(folder.path + "/data", folder.path + "/doc", error)) << error;
    EXPECT_NE(ReadFile(folder.path + "/doc/varlo.db"), "old");
    // gone.jpg has no row in pictures.txt. Its removal shows that the pictures are replaced, not
    // merged with the old ones.
    EXPECT_FALSE(std::filesystem::exists(folder.path + "/doc/pic/food/gone.jpg"));
    EXPECT_TRUE(std::filesystem::exists(folder.path + "/doc/pic/food/kelo-gaba.jpg"));
    // No work folder is left beside the output.
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder.path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Only the two folders the test made remain in the temporary folder.
    EXPECT_EQ(names, (std::vector<std::string>{"data", "doc"}));
}

// One refused source: which data file to edit, the first text to replace, its replacement, and the
// error expected after the data folder's path and "/".
struct BadSource {
    const char* file;
    const char* from;
    const char* to;  // null: the file is missing
    const char* message;
};

const BadSource kBadSources[] = {
    // Fields and lines
    {"foods.txt", "rate: 3\n", "", "foods.txt:11: missing field \"rate\""},
    {"foods.txt", "word: Literally: hot", "wort: Literally: hot", "foods.txt:16: unknown field \"wort\""},
    {"foods.txt", "rate: 3", "rate:", "foods.txt:15: field \"rate\" has no value"},
    {"foods.txt", "rate: 3", "rate: 3\nrate: 2", "foods.txt:16: field \"rate\" given twice"},
    {"foods.txt", "explain: A hot", "explain A hot", "foods.txt:17: expected \"field: value\""},
    {"foods.txt", "\n\nkey: kelo-pikan", "\n\n  stray\nkey: kelo-pikan",
     "foods.txt:11: continuation line without a field to continue"},
    {"phrases.txt", "greet | Hello | Ñarlimer", "greet | Hello",
     "phrases.txt:1: expected 3 non-empty fields separated by \"|\""},
    {"phrases.txt", "greet | Hello | Ñarlimer", "greet |  | Ñarlimer",
     "phrases.txt:1: expected 3 non-empty fields separated by \"|\""},
    {"country.txt", "Varlo", "Varlo\nVarla", "country.txt:3: expected exactly one line with the country's name"},
    {"cities.txt", "", nullptr, "cities.txt: cannot read the file"},
    {"regions.txt", "Norta", "Nor\xff", "regions.txt:1: not valid UTF-8 text"},
    {"topics.txt", "phrase-greet", "\xEF\xBB\xBFphrase-greet", "topics.txt:1: the file begins with a byte-order mark"},
    // Keys
    {"foods.txt", "key: kelo-pikan", "key: kelo-gaba", "foods.txt:11: key \"kelo-gaba\" already used on line 1"},
    {"foods.txt", "key: kelo-pikan", "key: kelo--pikan",
     "foods.txt:11: key \"kelo--pikan\" is not made of a to z, 0 to 9 and single hyphens"},
    {"topics.txt", "food-soup | Soups | food", "food-soup | Soups | phrase",
     "topics.txt:2: use must be \"phrase\" or \"food\" and the key must start with it and a hyphen"},
    // References
    {"foods.txt", "region: north", "region: xyz", "foods.txt:3: unknown region \"xyz\""},
    {"foods.txt", "kind: soup", "kind: greet", "foods.txt:4: unknown kind \"greet\""},
    {"phrases.txt", "greet | Hello", "soup | Hello", "phrases.txt:1: unknown topic \"soup\""},
    {"foods.txt", "picture: kelo-gaba", "picture: nothing",
     "foods.txt:7: picture \"nothing\" is no food picture of pictures.txt"},
    {"foods.txt", "picture: kelo-gaba", "picture: kasa",
     "foods.txt:7: picture \"kasa\" is no food picture of pictures.txt"},
    {"meals.txt", "| kelo-gaba |", "| kelo-nono |", "meals.txt:1: unknown owner food \"kelo-nono\""},
    {"cities.txt", "region: north", "region: south", "cities.txt:3: unknown region \"south\""},
    {"cities.txt", "map: velbora", "map: tolsa", "cities.txt:4: unknown map \"tolsa\""},
    {"districts.txt", "city: velbora", "city: tolsa", "districts.txt:3: unknown city \"tolsa\""},
    {"restaurants.txt", "city: velbora", "city: tolsa", "restaurants.txt:3: unknown city \"tolsa\""},
    {"restaurants.txt", "district: barlanta", "district: nowhere", "restaurants.txt:4: unknown district \"nowhere\""},
    {"restaurants.txt", "picture: kasa", "picture: kelo-gaba",
     "restaurants.txt:8: picture \"kelo-gaba\" is no restaurant picture of pictures.txt"},
    {"restaurants.txt", "locate: kasa-map", "locate: kasa",
     "restaurants.txt:9: a locating picture is a mapview of the restaurant's city"},
    {"restaurants.txt", "dishes: kelo-gaba, kelo-pikan", "dishes: kelo-gaba, kelo-nono",
     "restaurants.txt:16: unknown dish \"kelo-nono\""},
    {"restaurants.txt", "metro: Barlanta (line 1)", "metro: Kasa (line 1)",
     "restaurants.txt:19: metro \"Kasa (line 1)\" is no transit stop of its district"},
    {"pictures.txt", "mapview velbora", "mapview tolsa", "pictures.txt:20: mapview of unknown city \"tolsa\""},
    // Numbers and places
    {"foods.txt", "rate: 4", "rate: 6", "foods.txt:5: rate 6 is outside 0 to 5"},
    {"foods.txt", "rate: 4", "rate: four", "foods.txt:5: rate \"four\" is not a whole number"},
    {"restaurants.txt", "rate: 5", "rate: 0", "restaurants.txt:6: rate 0 is outside 1 to 5"},
    {"restaurants.txt", "price: 3", "price: 6", "restaurants.txt:7: price 6 is outside 1 to 5"},
    {"restaurants.txt", "position: 100 100", "position: 300 100",
     "restaurants.txt:5: the position lies in the districts [solvira], not in exactly its own"},
    {"restaurants.txt", "position: 100 100", "position: 200 100",
     "restaurants.txt:5: the position lies in the districts [barlanta, solvira], not in exactly its own"},
    {"restaurants.txt", "position: 100 100", "position: -50 100",
     "restaurants.txt:5: the position lies outside the city's map"},
    {"districts.txt", "rect: 200 0 400 300", "rect: 200 0 450 300",
     "districts.txt:10: the district does not lie inside its city's map"},
    {"districts.txt", "rect: 200 0 400 300", "rect: 150 0 400 300",
     "districts.txt:10: the district overlaps the district \"barlanta\""},
    {"maps.txt", "size: 80 60", "size: 80 80", "maps.txt:4: the picture must have the same scale on both axes"},
    // Keywords
    {"foods.txt", "name: Kelo kalo pikán", "name: 123", "foods.txt:12: the name \"123\" gives no keyword"},
    {"phrases.txt", "greet | Hello |", "greet | ?! |", "phrases.txt:1: the English text \"?!\" gives no keyword"},
    // Pictures and maps
    {"pictures.txt", "draw: size 40 30\ndraw: rect", "draw: rect",
     "pictures.txt:13: the first draw command must be size or mapview"},
    {"pictures.txt", "draw: size 40 30\ndraw: rect 5 5 35 25 #c04040 none\n", "",
     "pictures.txt:9: picture \"kasa\" has no draw commands"},
    {"pictures.txt", "draw: fill #eef2e4", "draw: paint #eef2e4", "pictures.txt:6: unknown drawing command \"paint\""},
    {"maps.txt", "draw: label", "draw: lable", "maps.txt:8: unknown map command \"lable\""},
    {"pictures.txt", "file: kasa.png", "file: ../kasa.png",
     "pictures.txt:10: file must be a lower-case name ending in .png or .jpg"},
    {"pictures.txt", "folder: restaurant", "folder: drinks", "pictures.txt:11: folder must be food or restaurant"},
    {"maps.txt", "file: velbora.png", "file: velbora.jpg",
     "maps.txt:2: a map file is a lower-case name ending in .png"},
    // Pages
    {"regions.txt", "region-north.xml", "region-south.xml",
     "regions.txt:1: page file \"pages/region-south.xml\" is missing"},
    {"meals.txt", "meal-supper.xml", "../meals.txt",
     "meals.txt:1: page \"../meals.txt\" is not a lower-case file name ending in .xml"},
    {"pages/region-north.xml", "<dishid>kelo-pikan</dishid>", "<dishid>kelo-nono</dishid>",
     "pages/region-north.xml:7: food link to unknown food \"kelo-nono\""},
    {"pages/region-north.xml", "</dfilist>", "</dflist>",
     "pages/region-north.xml:8: not well-formed XML: mismatched tag"},
    {"pages/region-north.xml", "<!--", "<?xml version=\"1.0\"?>\n<!--",
     "pages/region-north.xml:1: a page begins with \"<\" and has no XML declaration or byte-order mark"},
    {"pages/meal-supper.xml", "<dithead>Soup</dithead>", "<ciepara>Soup</ciepara>",
     "pages/meal-supper.xml:3: element <ciepara> is not part of the page vocabulary"},
    {"pages/meal-supper.xml", "<meal>", "<page>", "pages/meal-supper.xml:1: the root element must be <meal>"},
    {"pages/meal-supper.xml", "<dithead>Soup", "<dithead class=\"x\">Soup",
     "pages/meal-supper.xml:3: <dithead> has attributes"},
    {"pages/meal-supper.xml", "<dithead>Soup", "<dithead>A supper",
     "pages/meal-supper.xml:3: heading \"A supper\" used twice"},
    {"pages/meal-supper.xml", "<dithead>Soup", "<dithead>Soup?",
     "pages/meal-supper.xml:3: heading \"Soup?\" must be plain text (letters, digits, spaces, , : -)"},
    {"pages/meal-supper.xml", "<dishname>Kelo gaba</dishname>", "",
     "pages/meal-supper.xml:4: <dishid>kelo-gaba</dishid> must be followed by its <dishname>"},
    {"pages/meal-supper.xml", "<dishname>Kelo gaba<", "<dishname>Kelo<",
     "pages/meal-supper.xml:4: <dishname> of \"kelo-gaba\" is not the food's name \"Kelo gaba\""},
};

// Every refused build must leave an earlier guide in doc/ exactly as it was, and must leave
// nothing else in the temporary folder.
TEST(GuideBuilder, BadSourcesAreRefusedAndNothingIsWritten) {
    for (const BadSource& c : kBadSources) {
        SCOPED_TRACE(c.message);
        // Each case gets its own temporary folder, so no case sees another case's output.
        TempFolder folder;
        ASSERT_TRUE(WriteSources(folder.path + "/data", c.file, c.from, c.to));
        // An earlier guide in the output folder must survive the failed build.
        ASSERT_TRUE(WriteFile(folder.path + "/doc/varlo.db", "old guide"));
        ASSERT_TRUE(WriteFile(folder.path + "/doc/pic/food/old.jpg", "old picture"));
        // The snapshot holds every path below doc/ with its bytes, for comparison after the build.
        auto before = Snapshot(folder.path + "/doc");

        std::string error;
        EXPECT_FALSE(guide::BuildGuide(folder.path + "/data", folder.path + "/doc", error));
        // The whole message is compared. It begins with the data folder as passed in, then the
        // file's path relative to it.
        EXPECT_EQ(error, folder.path + "/data/" + c.message);
        // The old store and old picture must still be there, byte for byte.
        EXPECT_EQ(Snapshot(folder.path + "/doc"), before);
        size_t entries = 0;
        // Only "data" and "doc" should exist, so anything else counts as a leftover work folder.
        for (auto& entry : std::filesystem::directory_iterator(folder.path)) entries += entry.exists();
        EXPECT_EQ(entries, 2u) << "a work folder was left behind";
    }
}

// The program itself: one line on standard output of what it wrote where, and on a fault only
// the fault, on standard error.
TEST(GuideBuilderProgram, SaysWhatItWroteOnlyOnSuccess) {
    // Runs the built program as a child twice: once on a good copy of the small guide, once on a
    // copy with an empty rate.
    TempFolder folder;
    ASSERT_TRUE(WriteSources(folder.path + "/good"));
    ASSERT_TRUE(WriteSources(folder.path + "/bad", "foods.txt", "rate: 3", "rate:"));
    // For each case: the data folder's name, the expected exit code, the exact standard output,
    // and a text that standard error must contain.
    const struct {
        const char* data;
        int exitCode;
        std::string output;
        const char* error;  // a part of standard error
    } kCases[] = {
        {"good", 0,
         "guide-builder: wrote 2 foods, 2 phrases, 2 pages, 1 restaurant, 3 pictures and 1 map into " + folder.path +
             "/good-doc\n",
         ""},
        {"bad", 1, "", "/bad/foods.txt:15: field \"rate\" has no value\n"},
    };
    // Each case writes into "<data>-doc" and sends standard error into "<data>.err".
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.data);
        const std::string data = folder.path + "/" + c.data, doc = data + "-doc", err = data + ".err";
        // The child sends its standard error into the .err file and then replaces itself with the
        // program. Exit codes 125 and 126 mark a failed redirect or exec, so they differ from the
        // 0 and 1 the cases expect.
        ChildResult r = RunInChild([&] {
            if (!freopen(err.c_str(), "w", stderr)) _exit(125);
            // NOMVA_GUIDE_BUILDER is a macro holding the program's path. The path is also passed
            // as argv[0], followed by the data and output folders.
            execl(NOMVA_GUIDE_BUILDER, NOMVA_GUIDE_BUILDER, data.c_str(), doc.c_str(), (char*)nullptr);
            _exit(126);
        });
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.exitCode, c.exitCode);
        // The success line uses the singular for counts of one ("1 restaurant", "1 map"). On
        // failure, standard output must be empty.
        EXPECT_EQ(r.output, c.output);
        const std::string errors = ReadFile(err);
        // A failure is matched as a substring, because the message begins with the temporary path.
        // On success, standard error must be completely empty.
        if (*c.error)
            EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
    }
}

}  // namespace
