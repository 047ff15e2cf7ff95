// The page conversion on arbitrary UTF-16 text: the input's bytes, two per unit, as a page's
// XML text; the first byte chooses a food page or a region page (with its contents).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "GuideRecords.h"
#include "XmlHtmlPage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    bool region = data[0] & 1;
    std::u16string text((size - 1) / 2, u'\0');
    std::memcpy(text.data(), data + 1, text.size() * 2);
    XmlTextRecord record{};
    record.length = static_cast<int32_t>(text.size());
    record.content = text.c_str();
    if (region) {
        RegionXmlPage_C page(u"Region", &record);
        page.GetHtml();
    } else {
        FoodXmlPage_C page(u"Meal", &record);
        page.GetHtml();
    }
    return 0;
}
