/*
 * Copies a guide's three data files into a fresh folder under /tmp, once per process, and removes
 * that folder at exit. SampleGuideCopy takes the files from doc/ beside the running program,
 * SeedGuideCopy from the seed folders. Each caches its answer in a static, and MakeCopy makes no
 * second copy once g_folder is set, so whichever of the two is called second gets an empty folder.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace {

std::string g_folder;  // the one copy a process makes

void RemoveCopy() {
    std::error_code error;
    if (!g_folder.empty()) std::filesystem::remove_all(g_folder, error);
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    // readlink writes no terminating 0, so one byte is left free for the one set below.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    path[n] = 0;
    return std::filesystem::path(path).parent_path().string();
}

// Copies the main, XML and content files into <scratch>/doc/; empty when one is missing.
std::string MakeCopy(const std::string (&sources)[3]) {
    char templ[] = "/tmp/nomva-fuzz-XXXXXX";
    // mkdtemp rewrites the X's in templ in place, so templ then names the new folder.
    if (!g_folder.empty() || !mkdtemp(templ)) return "";
    std::string folder = templ;
    std::error_code error;
    std::filesystem::create_directories(folder + "/doc", error);
    const char* names[] = {"varlo.db", "varlo.db_xml", "varlo.db_food"};
    for (int i = 0; i < 3; i++) {
        std::filesystem::copy_file(sources[i], folder + "/doc/" + names[i], error);
        // A failed copy removes the half-made folder, leaving g_folder empty and no exit handler
        // registered.
        if (error) {
            std::filesystem::remove_all(folder, error);
            return "";
        }
    }
    g_folder = folder;
    atexit(RemoveCopy);
    return g_folder;
}

}  // namespace

const std::string& SampleGuideCopy() {
    static const std::string doc = ProgramFolder() + "/doc/";
    static const std::string sources[3] = {doc + "varlo.db", doc + "varlo.db_xml", doc + "varlo.db_food"};
    static const std::string folder = MakeCopy(sources);
    return folder;
}

const std::string& SeedGuideCopy() {
    static const std::string seeds = NOMVA_FUZZ_SEEDS;
    static const std::string sources[3] = {seeds + "/fuzz_store_main/varlo.db", seeds + "/fuzz_store_xml/varlo.db_xml",
                                           seeds + "/fuzz_store_food/varlo.db_food"};
    static const std::string folder = MakeCopy(sources);
    return folder;
}
