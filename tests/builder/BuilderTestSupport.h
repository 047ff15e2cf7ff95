// Temporary folders and UTF-8/UTF-16 helpers for the builder's tests.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bwUtfString.h"
#include "bwSys.h"

// A fresh folder under TMPDIR, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/nomva-builder-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back(0);
        if (mkdtemp(buffer.data())) path = buffer.data();
    }
    ~TempFolder() {
        std::error_code error;
        if (!path.empty()) std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path;
};

inline std::string ToUtf8(const char16_t* text) { return bwToUtf8(text); }
inline std::u16string ToUtf16(const std::string& text) { return bwToUtf16(text); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return out.good();
}

// Every file below a folder with its content, by relative path: a snapshot to
// show that a folder did not change.
inline std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code error;
    for (auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        std::string relative = std::filesystem::relative(entry.path(), folder).string();
        files.push_back({relative, entry.is_regular_file() ? ReadFile(entry.path().string()) : "<folder>"});
    }
    std::sort(files.begin(), files.end());
    return files;
}
