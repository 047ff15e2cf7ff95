// guide-builder DATA_FOLDER OUTPUT_DOC_FOLDER
//
// Reads the guide's sources, checks them and writes the data files and the
// pictures into the output folder, and says in one line what it wrote where; on
// any fault it names the file and line, writes nothing and exits with 1.
#include <cstdio>
#include <string>

#include "GuideBuild.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: guide-builder DATA_FOLDER OUTPUT_DOC_FOLDER\n");
        return 2;
    }
    std::string error, summary;
    if (!guide::BuildGuide(argv[1], argv[2], error, &summary)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("guide-builder: %s\n", summary.c_str());
    return 0;
}
