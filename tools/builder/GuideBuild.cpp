/*
 * Builds the guide from its source files: ReadGuideSources loads them, then WriteGuide makes a
 * hidden work folder beside the output. It adds every record to a store created there, writes the
 * tables and catalogue, renders maps and pictures to image files, and renames the finished files
 * into the output. The old guide files step aside into the work folder during the move and come
 * back if any rename fails. The work folder, and with it those old files, is removed at the end
 * either way. Records refer to each other by 1-based positions in the source lists, so the add
 * order in AddRecords matters.
 */
#include "GuideBuild.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "GuideDB.h"
#include "GuideWriter.h"
#include "bwSys.h"

namespace fs = std::filesystem;

namespace guide {

namespace {

constexpr uint32_t kMapType = 1;

// The converted buffer is copied into the string and released with free; a null conversion becomes
// an empty string.
std::u16string U16(const std::string& text) {
    char16_t* converted = bwUtf8ToUtf16(text.c_str());
    std::u16string result = converted ? converted : u"";
    free(converted);
    return result;
}

// Converted texts stay alive for the add operations, which copy them.
class Texts {
public:
    const char16_t* operator()(const std::string& text) {
        texts.push_back(U16(text));
        return texts.back().c_str();
    }

private:
    std::vector<std::u16string> texts;
};

// The store has no add operation for tags (a tag has no name): append a blank
// record to the tag cache and fill its three fields.
bool AddTag(GuideDBBase_C* store, uint32_t tagTypeId, uint32_t elemType, uint32_t elemId) {
    // A missing tag table, a missing cache or a failed new record all make the add fail, and the
    // caller then reports the tag table.
    TableDesc* desc = store->GetTableDesc(TABLE_TAG);
    auto* tag = desc && desc->cache ? static_cast<TagRecord*>(desc->cache->AddRecord(nullptr)) : nullptr;
    if (!tag) return false;
    // The values are cast to 16, 8 and 16 bits, so larger ones are cut: an element id of 70000
    // would become 4464.
    tag->tagTypeId = static_cast<uint16_t>(tagTypeId);
    tag->elemType = static_cast<uint8_t>(elemType);
    tag->elemId = static_cast<uint16_t>(elemId);
    return true;
}

int Id(const std::map<std::string, int>& ids, const std::string& key) { return GuideSources::IdOf(ids, key); }

// Adds every record in id order, table by table. The first failing add names its table.
bool AddRecords(GuideDBBase_C* store, const GuideSources& s, std::string& error) {
    // One Texts object serves the whole build and holds every converted string until this function
    // returns.
    Texts t;
    auto fail = [&](const char* table) {
        error = std::string("cannot add a record to the table ") + table;
        return false;
    };

    // Tag types are added in topic order, before any record that names a topic by id.
    for (const TopicSource& topic : s.topics) {
        if (!store->AddTagType(t(topic.name))) return fail("tagtype");
    }

    // Keyword rows: foods first, then phrases; each record remembers its first row.
    std::vector<int> foodKeyIds, foodKeyCounts, phraseKeyIds, phraseKeyCounts;
    // Keyword rows are numbered from 1 across foods and phrases together. If food 1 yields 3 rows
    // and food 2 yields 2, their first ids are 1 and 4, and the first phrase's is 6.
    int keywordId = 1;
    auto addKeywords = [&](const std::string& text, uint32_t parentType, int parentId, std::vector<int>& firstIds,
                           std::vector<int>& counts) {
        int wordCount = 0;
        std::vector<KeywordSource> keywords = DeriveKeywords(text, wordCount);
        // The first id is recorded before any row is added, so an entry with no rows gets the id
        // the next row will take. The stored count is the word count DeriveKeywords reports, not
        // the number of rows.
        firstIds.push_back(keywordId);
        counts.push_back(wordCount);
        for (const KeywordSource& keyword : keywords) {
            if (!store->AddKeyword(t(keyword.word), keyword.index, parentType, parentId)) return false;
            keywordId++;
        }
        return true;
    };
    for (size_t i = 0; i < s.foods.size(); i++) {
        // The keyword's parent is named by the food's 1-based position in the list.
        if (!addKeywords(s.foods[i].name, TABLE_FOOD, static_cast<int>(i + 1), foodKeyIds, foodKeyCounts)) {
            return fail("keyword");
        }
    }
    for (size_t i = 0; i < s.phrases.size(); i++) {
        if (!addKeywords(s.phrases[i].english, TABLE_PHRASE, static_cast<int>(i + 1), phraseKeyIds, phraseKeyCounts)) {
            return fail("keyword");
        }
    }

    for (const PictureSource& picture : s.pictures) {
        // Pictures from the food folder belong to foods; pictures from any other folder are typed
        // as restaurant pictures.
        uint32_t type = picture.folder == "food" ? TABLE_FOOD : TABLE_RESTAURANT;
        if (!store->AddPicture(t(picture.file), type, t(picture.credit), 0, nullptr)) return fail("picture");
    }
    for (const MapSource& map : s.maps) {
        if (!store->AddMap(t(map.file), kMapType, map.x0, map.y0, map.x1, map.y1, 0, nullptr)) return fail("map");
    }

    // Region pages first, then the typical meals.
    for (size_t i = 0; i < s.regions.size(); i++) {
        const PageSource& page = s.regions[i];
        // Region pages take the first xmltxt rows, 1 to n in region order, which AddRegion relies
        // on below; the meal pages follow them.
        if (!store->AddXmlText(t(page.name), TABLE_REGION, static_cast<uint32_t>(i + 1),
                               static_cast<int32_t>(page.content.size()), page.content.c_str())) {
            return fail("xmltxt");
        }
    }
    for (const PageSource& page : s.meals) {
        // A meal page is attached to its owning food, found by the owner's key.
        if (!store->AddXmlText(t(page.name), TABLE_FOOD, Id(s.foodIds, page.owner),
                               static_cast<int32_t>(page.content.size()), page.content.c_str())) {
            return fail("xmltxt");
        }
    }

    if (!store->AddCountry(t(s.country))) return fail("country");
    for (size_t i = 0; i < s.regions.size(); i++) {
        // The region's page is the xmltxt row of the same position.
        if (!store->AddRegion(t(s.regions[i].name), 0, 0.0, 0.0, 0.0, 0.0, static_cast<uint32_t>(i + 1), 1)) {
            return fail("region");
        }
    }
    for (const CitySource& city : s.cities) {
        // The city's map is found by its 1-based id minus one, so mapIds must number the maps in
        // list order. The city takes that map's corners as its bounds.
        const MapSource& map = s.maps[Id(s.mapIds, city.map) - 1];
        if (!store->AddCity(t(city.name), Id(s.mapIds, city.map), map.x0, map.y0, map.x1, map.y1, 0,
                            Id(s.regionIds, city.region))) {
            return fail("city");
        }
    }
    for (const DistrictSource& district : s.districts) {
        // A district has no map of its own and uses its city's map.
        const CitySource& city = s.cities[Id(s.cityIds, district.city) - 1];
        if (!store->AddDistrict(t(district.name), Id(s.mapIds, city.map), district.x0, district.y0, district.x1,
                                district.y1, 0, Id(s.cityIds, district.city))) {
            return fail("district");
        }
    }

    for (size_t i = 0; i < s.foods.size(); i++) {
        const FoodSource& food = s.foods[i];
        // foodKeyCounts and foodKeyIds share index i with s.foods, filled in the keyword pass; a
        // food with no picture gets 0.
        if (!store->AddFood(t(food.name), foodKeyCounts[i], foodKeyIds[i], food.rate,
                            food.picture.empty() ? 0 : Id(s.pictureIds, food.picture), Id(s.regionIds, food.region),
                            Id(s.topicIds, "food-" + food.kind), t(food.explain), t(food.word), nullptr, nullptr)) {
            return fail("food");
        }
    }
    for (size_t i = 0; i < s.phrases.size(); i++) {
        const PhraseSource& phrase = s.phrases[i];
        int topic = Id(s.topicIds, "phrase-" + phrase.topic);
        if (!store->AddPhrase(t(phrase.english), phraseKeyCounts[i], phraseKeyIds[i], topic, 0, topic,
                              t(phrase.varlan))) {
            return fail("phrase");
        }
    }
    for (const RestaurantSource& r : s.restaurants) {
        std::string dishes;
        // The dish keys become one text of food names joined by a comma and a blank: two keys give
        // "A, B", and no keys give an empty text.
        for (const std::string& key : r.dishes) {
            dishes += (dishes.empty() ? "" : ", ") + s.foods[Id(s.foodIds, key) - 1].name;
        }
        if (!store->AddRestaurant(t(r.name), 0, 0, r.rate, r.price, Id(s.cityIds, r.city),
                                  r.picture.empty() ? 0 : Id(s.pictureIds, r.picture),
                                  r.locate.empty() ? 0 : Id(s.pictureIds, r.locate), r.x, r.y, t(r.address), t(r.tel),
                                  t(r.fax), t(r.open), t(r.closed), t(r.cuisine), t(dishes), t(r.feature), t(r.info),
                                  t(r.metro), t(r.sight), t(r.web))) {
            return fail("restaurant");
        }
    }

    // The tag table links every food to its kind and every phrase to its topic.
    for (size_t i = 0; i < s.foods.size(); i++) {
        // Tags come last; each links the food at position i+1 to the tag type of its kind, looked
        // up under the key food-<kind>.
        if (!AddTag(store, Id(s.topicIds, "food-" + s.foods[i].kind), TABLE_FOOD, static_cast<uint32_t>(i + 1))) {
            return fail("tag");
        }
    }
    for (size_t i = 0; i < s.phrases.size(); i++) {
        if (!AddTag(store, Id(s.topicIds, "phrase-" + s.phrases[i].topic), TABLE_PHRASE,
                    static_cast<uint32_t>(i + 1))) {
            return fail("tag");
        }
    }
    return true;
}

bool WriteTables(const GuideSources& sources, const std::string& programFolder, std::string& error) {
    std::u16string folder = U16(programFolder);
    // The store is created for the work folder; its files are expected in doc beneath it, where
    // MoveIntoPlace takes them from.
    auto store = std::make_unique<GuideDBBase_C>(folder.c_str(), kGuideBaseName, DB_OPEN_CREATE);
    if (!store->Open()) {
        error = "cannot create the data files in " + programFolder + "/doc";
        return false;
    }
    // Records go into the store first, then are written out as tables, and then the catalogue is
    // built from the store; a failed add keeps the message AddRecords set.
    if (!AddRecords(store.get(), sources, error)) return false;
    if (!WriteGuideTables(store.get())) {
        error = "writing the tables failed";
        return false;
    }
    // There is room for one row per table; count says how many rows GetCatalogueRows filled.
    CatalogueRow rows[GuideDBBase_C::kTableCount];
    size_t count = GetCatalogueRows(store.get(), rows);
    if (!WriteCatalogue(store.get(), rows, count)) {
        error = "writing the catalogue failed";
        return false;
    }
    return true;
}

bool WritePictures(const GuideSources& sources, const std::string& picFolder, std::string& error) {
    std::error_code code;
    for (const char* sub : {"food", "restaurant", "map"}) {
        // create_directories returns false with no error code when the folder already exists, so
        // only a set code counts as failure.
        if (!fs::create_directories(picFolder + "/" + sub, code) && code) {
            error = "cannot make the folder " + picFolder + "/" + sub;
            return false;
        }
    }
    for (const MapSource& map : sources.maps) {
        Image image;
        DrawError drawError;
        if (!RenderMap(map, image, drawError)) {
            // A drawing error carries its source line, reported as maps.txt:<line>.
            error = "maps.txt:" + std::to_string(drawError.line) + ": " + drawError.message;
            return false;
        }
        std::string path = picFolder + "/map/" + map.file;
        if (!WriteImagePng(image, path)) {
            error = "cannot write " + path;
            return false;
        }
    }
    // This lets drawing a picture fetch a city's map from the sources.
    CityMapLookup lookup = [&sources](const std::string& city) { return sources.CityMap(city); };
    for (const PictureSource& picture : sources.pictures) {
        Image image;
        DrawError drawError;
        if (!RenderPicture(picture, lookup, image, drawError)) {
            error = "pictures.txt:" + std::to_string(drawError.line) + ": " + drawError.message;
            return false;
        }
        std::string path = picFolder + "/" + picture.folder + "/" + picture.file;
        // Only a lower-case .jpg ending gives a JPEG at quality 90; anything else, .JPG included,
        // is written as PNG.
        bool jpeg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
        if (!(jpeg ? WriteImageJpeg(image, path, 90) : WriteImagePng(image, path))) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

// Moves the finished guide into the output folder by renaming: the old files
// and picture folder step aside into the work folder first, and come back if
// anything fails, so the output holds either the old guide or the new one.
bool MoveIntoPlace(const std::string& built, const std::string& docFolder, const std::string& work,
                   std::string& error) {
    // The three data files and the picture folder move together as one unit.
    const char* names[] = {"varlo.db", "varlo.db_xml", "varlo.db_food", "pic"};
    std::string old = work + "/old";
    std::error_code code;
    fs::create_directories(old, code);
    std::vector<std::string> movedAside, movedIn;
    bool ok = !code;
    if (!ok) error = "cannot make the folder " + old;
    for (const char* name : names) {
        if (!ok) break;
        // An old file that is not there is skipped, as on a first build.
        if (!fs::exists(docFolder + "/" + name, code)) continue;
        fs::rename(docFolder + "/" + name, old + "/" + name, code);
        if (code) {
            error = std::string("cannot move the old ") + name + " aside: " + code.message();
            ok = false;
        } else {
            movedAside.push_back(name);
        }
    }
    for (const char* name : names) {
        if (!ok) break;
        // Every built name must exist; a missing one is a failure and undoes the whole move.
        fs::rename(built + "/" + name, docFolder + "/" + name, code);
        if (code) {
            error = std::string("cannot move ") + name + " into " + docFolder + ": " + code.message();
            ok = false;
        } else {
            movedIn.push_back(name);
        }
    }
    // On failure, whatever moved in is removed and whatever stepped aside is renamed back. Errors
    // during this undo are ignored, so error keeps the first message.
    if (ok) return true;
    std::error_code ignored;
    for (const std::string& name : movedIn) fs::remove_all(docFolder + "/" + name, ignored);
    for (const std::string& name : movedAside) fs::rename(old + "/" + name, docFolder + "/" + name, ignored);
    return false;
}

}  // namespace

bool WriteGuide(const GuideSources& sources, const std::string& docFolder, std::string& error) {
    std::error_code code;
    // Normalizing "doc/" leaves a path with an empty filename, and its parent is then "doc"
    // itself.
    fs::path output = fs::path(docFolder).lexically_normal();
    if (output.has_filename() == false) output = output.parent_path();
    fs::create_directories(output, code);
    if (!fs::is_directory(output, code)) {
        error = "cannot make the output folder " + output.string();
        return false;
    }
    // The work folder lies beside the output, on the same file system, so that
    // the finished files move in by renaming.
    fs::path parent = fs::absolute(output, code).parent_path();
    // For the output guide/doc the pattern is guide/.doc-build-XXXXXX; mkdtemp replaces the X's
    // and creates the folder.
    std::string pattern = (parent / ("." + output.filename().string() + "-build-XXXXXX")).string();
    // mkdtemp writes into its argument, so it is given a modifiable, nul-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    if (!mkdtemp(buffer.data())) {
        error = "cannot make a work folder in " + parent.string();
        return false;
    }
    std::string work = buffer.data();
    std::string built = work + "/doc";
    bool ok = fs::create_directories(built, code);
    if (!ok) error = "cannot make the folder " + built;
    // Each step runs only if every step before it succeeded, so error holds the message of the
    // first failure.
    ok = ok && WriteTables(sources, work, error) && WritePictures(sources, built + "/pic", error) &&
         MoveIntoPlace(built, output.string(), work, error);
    // The work folder is removed on success as well, which deletes the previous guide left in
    // work/old.
    fs::remove_all(work, code);
    return ok;
}

std::string DescribeGuide(const GuideSources& sources, const std::string& docFolder) {
    // A count of exactly one takes the singular name and every other count the plural: 1 map, 0
    // maps.
    auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // The page count adds region pages and meal pages, the same rows added to xmltxt.
    return "wrote " + count(sources.foods.size(), "food", "foods") + ", " +
           count(sources.phrases.size(), "phrase", "phrases") + ", " +
           count(sources.regions.size() + sources.meals.size(), "page", "pages") + ", " +
           count(sources.restaurants.size(), "restaurant", "restaurants") + ", " +
           count(sources.pictures.size(), "picture", "pictures") + " and " +
           count(sources.maps.size(), "map", "maps") + " into " + docFolder;
}

bool BuildGuide(const std::string& dataFolder, const std::string& docFolder, std::string& error,
                std::string* summary) {
    GuideSources sources;
    // Nothing is written when reading fails; the summary is filled only after success and only
    // when a pointer is given.
    if (!ReadGuideSources(dataFolder, sources, error) || !WriteGuide(sources, docFolder, error)) return false;
    if (summary) *summary = DescribeGuide(sources, docFolder);
    return true;
}

}  // namespace guide
