// The paths of the data files.
#include "bwDataPaths.h"

#include "bwSys.h"

// Builds three paths from the module folder. With folder "/a/b/", base "x" and separator '/',
// docFolder is "/a/b/doc/", dbFile is "/a/b/doc/x.db" and picFolder is "/a/b/doc/pic/". With no
// sys or no folder, the paths are relative and start at "doc/".
bwDataPaths::bwDataPaths(const bwSys* sys, const char16_t* base) : baseName(base) {
    const char16_t separator[2] = {bwPathSeparator, 0};
    bwString working(sys ? sys->moduleFolder : nullptr);
    FixTrailingBackslash(working, 0);
    working.Append(u"doc").Append(separator);
    docFolder = working;
    bwString dbName(baseName);
    dbName.Append(u".db");
    working.Append(dbName.GetText());
    dbFile = working;
    // Restarts from docFolder, since working now ends in the database file name.
    working = docFolder;
    working.Append(u"pic").Append(separator);
    picFolder = working;
}

bwDataPaths::~bwDataPaths() {
    picFolder.Empty();
    dbFile.Empty();
    docFolder.Empty();
    baseName.Empty();
}

// Mode 0 adds a missing trailing separator and mode 1 removes one; any other mode, or an empty
// path, changes nothing.
void bwDataPaths::FixTrailingBackslash(bwString& path, int mode) {
    if (path.length == 0) return;
    bool trailing = path.text[path.length - 1] == bwPathSeparator;
    if (mode == 0 && !trailing) {
        path.AppendChar(bwPathSeparator);
    } else if (mode == 1 && trailing) {
        path = path.Mid(0, path.length - 1);
    }
}

const char16_t* bwDataPaths::GetPictureFilePath(const char16_t* folder, const char16_t* file) const {
    // With neither part given, the picture folder itself is returned and the shared result is left
    // as it was.
    if (!folder && !file) return picFolder.GetText();
    // Function-static: the text returned stays valid until the next call.
    static bwString result;
    const char16_t separator[2] = {bwPathSeparator, 0};
    bwString working(picFolder);
    if (folder) working.Append(folder).Append(separator);
    if (file) working.Append(file);
    result = working;
    return result.GetText();
}
