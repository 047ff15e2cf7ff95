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

// Reads the sources of dataFolder and writes the guide into docFolder.
bool BuildGuide(const std::string& dataFolder, const std::string& docFolder, std::string& error);

}  // namespace guide
