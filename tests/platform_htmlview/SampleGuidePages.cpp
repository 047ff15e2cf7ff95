/*
 * Opens the guide store "varlo" in the given folder and turns each record of its XML text table
 * into an HTML page. Records whose parent is a region go through the region page class and all
 * others through the food page class. The pages come back longest HTML first. ProgramFolder finds
 * the folder from the running executable's own path.
 */
#include "SampleGuidePages.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "GuideDB.h"
#include "GuideRecords.h"
#include "PlatformText.h"
#include "XmlHtmlPage.h"

std::vector<SampleGuidePage> ReadSampleGuidePages(const std::string& programFolder) {
    std::vector<SampleGuidePage> pages;
    GuideDB_C store(PlatformUtf8ToUtf16(programFolder).c_str(), u"varlo", DB_OPEN_EXISTING);
    // A store that cannot be opened gives an empty vector rather than an error.
    if (!store.Open()) return pages;
    const uint32_t count = store.RecordCount(TABLE_XMLTXT);
    // Ids run from 1 to the table's count inclusive, and an id with no record is skipped instead
    // of ending the loop.
    for (uint32_t id = 1; id <= count; ++id) {
        auto* record = static_cast<XmlTextRecord*>(store.GetRecord(TABLE_XMLTXT, id));
        if (!record) continue;
        const bool region = record->parentType == TABLE_REGION;
        std::unique_ptr<XmlHtmlPage_V> page;
        if (region) page = std::make_unique<RegionXmlPage_C>(record->name, record);
        else page = std::make_unique<FoodXmlPage_C>(record->name, record);
        // A page whose conversion returns no HTML is left out, and a record with no name gets an
        // empty title.
        if (const char16_t* html = page->GetHtml())
            pages.push_back(SampleGuidePage{record->name ? record->name : u"", html, region});
    }
    // The sort is stable, so pages of equal HTML length keep their id order. Because the longest
    // come first, the first region page found by a caller is the largest one.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const SampleGuidePage& a, const SampleGuidePage& b) { return a.html.size() > b.html.size(); });
    return pages;
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length. A
    // failure (-1) or an empty result falls back to the current folder.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string folder(path, (size_t)n);
    return folder.substr(0, folder.rfind('/'));
}
