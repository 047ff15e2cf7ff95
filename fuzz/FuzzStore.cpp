// The data store on arbitrary bytes as one of its three files (NOMVA_FUZZ_FILE: 0 the main
// file, 1 the XML file, 2 the content file), the other two from the seeds' small guide: open,
// load every table, search, and convert every page.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzSupport.h"
#include "GuideData.h"
#include "GuideDB.h"
#include "GuideRecords.h"
#include "PtrList.h"
#include "XmlHtmlPage.h"

namespace {

const char* const kFiles[] = {"varlo.db", "varlo.db_xml", "varlo.db_food"};
const uint32_t kTables[] = {TABLE_TAGTYPE, TABLE_TAG,    TABLE_KEYWORD,  TABLE_PICTURE, TABLE_MAP,
                            TABLE_XMLTXT,  TABLE_COUNTRY, TABLE_REGION,  TABLE_CITY,    TABLE_DISTRICT,
                            TABLE_FOOD,    TABLE_PHRASE,  TABLE_RESTAURANT};

void ReadPages(bwPtrList* pages) {
    for (bwPtrListNode* node = pages->head; node; node = node->next) static_cast<XmlHtmlPage_V*>(node->item)->GetHtml();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = SeedGuideCopy();
    static const std::u16string folder16(folder.begin(), folder.end());
    if (folder.empty()) __builtin_trap();
    std::string path = folder + "/doc/" + kFiles[NOMVA_FUZZ_FILE];
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) __builtin_trap();
    if (size) fwrite(data, 1, size, file);
    fclose(file);

    GuideData_C guide;
    if (!guide.OpenFolder(folder16.c_str(), u"varlo")) return 0;
    for (uint32_t table : kTables) {
        uint32_t n = 0;
        for (DbRecord* r = guide.db->FirstRecord(table); r; r = r->next) n++;
        // The records are those the store counted, no more and no fewer.
        if (n != guide.db->RecordCount(table)) __builtin_trap();
    }
    bwPtrList found;
    guide.SearchFoods(u"soup", &found);
    guide.SearchPhrases(u"water", &found);
    ReadPages(guide.GetFoodPages());
    ReadPages(guide.GetRegionPages());
    return 0;
}
