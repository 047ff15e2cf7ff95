// The keyword search on arbitrary queries, over the sample guide: the input's bytes, two per unit,
// as the UTF-16 text of the input box; the first byte chooses foods or phrases.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzSupport.h"
#include "GuideData.h"
#include "GuideRecords.h"
#include "PtrList.h"

namespace {

GuideData_C* Guide() {
    static GuideData_C* data = [] {
        const std::string& folder = SampleGuideCopy();
        auto* opened = new GuideData_C;
        std::u16string folder16(folder.begin(), folder.end());
        if (folder.empty() || !opened->OpenFolder(folder16.c_str(), u"varlo")) abort();
        return opened;
    }();
    return data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    GuideData_C* guide = Guide();
    std::u16string query((size - 1) / 2, u'\0');
    std::memcpy(query.data(), data + 1, query.size() * 2);
    bwPtrList out;
    int found = (data[0] & 1) ? guide->SearchPhrases(query.c_str(), &out) : guide->SearchFoods(query.c_str(), &out);
    if (found != static_cast<int>(out.count)) __builtin_trap();
    for (bwPtrListNode* node = out.head; node; node = node->next) {
        // Every result is a record of the table searched.
        auto* record = static_cast<DbRecord*>(node->item);
        if (!record || record->tableId != ((data[0] & 1) ? TABLE_PHRASE : TABLE_FOOD)) __builtin_trap();
    }
    return 0;
}
