// Shared by the fuzz targets that read a guide: a guide copied once into a scratch folder of the
// process's own.
#pragma once

#include <string>

// The folder that holds the copy's doc/ (the "program folder"); empty when the guide is not
// there. Made on the first call, removed at exit; a process makes one of the two. The whole
// sample guide, built beside the fuzz targets in doc/, or the small guide of the data-file seeds (a few rows per table, so that each
// input is read quickly).
const std::string& SampleGuideCopy();
const std::string& SeedGuideCopy();
