// The paths of the data files, derived once from the program's folder and a base name.
#pragma once

#include "bwString.h"

class bwSys;

class bwDataPaths {
public:
    bwDataPaths(const bwSys* sys, const char16_t* baseName);
    ~bwDataPaths();
    bwDataPaths(const bwDataPaths&) = delete;
    bwDataPaths& operator=(const bwDataPaths&) = delete;

    const char16_t* GetDbFile() const { return dbFile.GetText(); }
    // mode 0 adds a trailing separator, mode 1 removes one; other modes do nothing.
    static void FixTrailingBackslash(bwString& path, int mode);
    // picFolder + folder + separator + file; valid until the next call with a folder or file.
    const char16_t* GetPictureFilePath(const char16_t* folder, const char16_t* file) const;

    bwString baseName;
    bwString docFolder;
    bwString dbFile;
    bwString picFolder;
};
