// Writing the guide: the three data files through the store's table writers,
// the catalogue, and the drawn pictures and maps. Everything is written into a
// temporary folder beside the output folder and moves into place only when all
// of it succeeded, so a failed build leaves the previous guide as it was.
#pragma once

#include <string>

#include "GuideSources.h"

namespace guide {

// The base name of the data files (varlo.db, varlo.db_xml, varlo.db_food).
inline constexpr const char16_t* kGuideBaseName = u"varlo";

// Writes the checked sources into docFolder (made when missing). On failure
// returns false with a message in `error` and leaves docFolder untouched.
bool WriteGuide(const GuideSources& sources, const std::string& docFolder, std::string& error);

// One line of what a guide holds and where it was written: "wrote 2 foods, 2 phrases, 2 pages,
// 1 restaurant, 3 pictures and 1 map into doc".
std::string DescribeGuide(const GuideSources& sources, const std::string& docFolder);

// Reads the sources of dataFolder and writes the guide into docFolder. On success, `summary`
// (when given) receives the line of DescribeGuide.
bool BuildGuide(const std::string& dataFolder, const std::string& docFolder, std::string& error,
                std::string* summary = nullptr);

}  // namespace guide
