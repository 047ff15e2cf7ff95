// Runs the built program under the headless host in a folder of its own: a copy of the program
// beside a guide (the fixture's or the sample's), a script, and the trace, dumps and shots it
// leaves behind.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GuideFixture.h"

struct AppResult {
    bool exited = false;
    int exitCode = -1;
    std::vector<std::string> trace;
    std::string stderrText;

    bool TraceHas(const std::string& part) const;
    // Index of the first trace line holding `part` at or after `from`; -1 when none.
    int TraceFind(const std::string& part, int from = 0) const;
    int TraceCount(const std::string& part) const;
};

class AppFolder {
public:
    // A small guide made with the fixture, and the program copied beside it.
    AppFolder();
    // The same with a guide of the caller's: `fill` adds the records (and picture files) that
    // the builder then writes; it returns false when something could not be added.
    explicit AppFolder(const std::function<bool(GuideFixture&)>& fill);
    ~AppFolder();

    const std::string& Folder() const { return m_fixture->FolderUtf8(); }
    std::string DocFolder() const { return m_fixture->DocFolder(); }
    // Puts the sample guide that the build writes beside the program in place of the fixture's;
    // "" when done, else what went wrong.
    std::string UseSampleGuide();
    bool ready = false;

    // Runs the program once with the script (lines joined with line breaks) on a screen of the
    // given size. Extra environment settings are NAME=VALUE.
    AppResult Run(const std::string& script, const std::string& screen = "240x320",
                  const std::vector<std::string>& extraEnv = {}, bool headless = true);
    // Starts the program without waiting for it; Finish collects it.
    int Start(const std::string& script, const std::string& name, const std::vector<std::string>& env,
              bool headless);
    AppResult Finish(int pid, const std::string& name);

    // A file the last run wrote, relative to the folder ("" when missing).
    std::string ReadFile(const std::string& name) const;
    bool Exists(const std::string& name) const;

private:
    std::unique_ptr<GuideFixture> m_fixture;
    std::string m_runtime;
};

// The line of a window dump that holds `part` ("" when none).
std::string DumpLine(const std::string& dump, const std::string& part);
// Whether a dump line carries a marker word ("visible", "focus", "active").
bool HasMarker(const std::string& line, const std::string& marker);
// The screen rectangle of a dump line: left, top, right, bottom.
std::vector<int> DumpRect(const std::string& line);
