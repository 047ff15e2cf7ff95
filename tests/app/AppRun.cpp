/*
 * Gives each test a folder of its own, holding a guide written by the fixture, a copy of the built
 * program and a private runtime folder, and runs the program there as a child process. Start
 * writes the script, forks and sets the environment the host reads; Finish waits for the child and
 * reads back its trace and standard error. Run joins the two under the name "run", so each Run
 * overwrites the files of the one before. The free functions pick apart window dumps: a line, its
 * marker words, its rectangle.
 */
#include "AppRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

bool AppResult::TraceHas(const std::string& part) const { return TraceFind(part) >= 0; }

int AppResult::TraceFind(const std::string& part, int from) const {
    // A negative `from` counts as 0; for trace {"a", "ab"}, TraceFind("b") gives 1.
    for (int i = from < 0 ? 0 : from; i < (int)trace.size(); ++i)
        if (trace[(size_t)i].find(part) != std::string::npos) return i;
    return -1;
}

int AppResult::TraceCount(const std::string& part) const {
    int n = 0;
    for (const std::string& line : trace)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

AppFolder::AppFolder()
    : AppFolder([](GuideFixture& fixture) {
          GuideDBBase_C* builder = fixture.Builder();
          if (!builder) return false;
          builder->AddRegion(u"Orvela", 0, 0, 0, 0, 0, 0, 0);
          builder->AddFood(u"korbana", 1, 0, 4, 0, 1, 0, u"A bean stew.", u"kor-ba-na", nullptr, nullptr);
          return true;
      }) {}

// Each failing step returns early, so `ready` is true only when the guide, the program copy and
// the runtime folder all exist.
AppFolder::AppFolder(const std::function<bool(GuideFixture&)>& fill) : m_fixture(std::make_unique<GuideFixture>()) {
    if (!fill(*m_fixture) || !m_fixture->Write()) return;
    std::error_code ec;
    std::filesystem::copy_file(NOMVA_PROGRAM, Folder() + "/nomva", ec);
    if (ec) return;
    // Makes the copy executable by its owner so that execl in Start can run it.
    chmod((Folder() + "/nomva").c_str(), 0700);
    // The single-instance rule works in the runtime folder: one of our own keeps runs apart.
    m_runtime = Folder() + "/runtime";
    if (mkdir(m_runtime.c_str(), 0700) != 0) return;
    ready = true;
}

AppFolder::~AppFolder() = default;

std::string AppFolder::UseSampleGuide() {
    const std::filesystem::path sample = std::filesystem::path(NOMVA_PROGRAM).parent_path() / "doc";
    std::error_code ec;
    // Clears the fixture's guide first so none of its files stay beside the sample's; the message
    // returned comes from the copy.
    std::filesystem::remove_all(DocFolder(), ec);
    std::filesystem::copy(sample, DocFolder(), std::filesystem::copy_options::recursive, ec);
    return ec ? sample.string() + ": " + ec.message() : "";
}

int AppFolder::Start(const std::string& script, const std::string& name, const std::vector<std::string>& env,
                     bool headless) {
    std::string scriptPath = Folder() + "/" + name + ".script";
    {
        std::ofstream out(scriptPath);
        out << script << "\n";
    }
    std::string tracePath = Folder() + "/" + name + ".trace";
    std::string errPath = Folder() + "/" + name + ".err";
    std::string program = Folder() + "/nomva";
    pid_t pid = fork();
    if (pid == 0) {
        // If the error file cannot be opened, the child keeps the parent's standard error.
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        setenv("DEVICE_HEADLESS", headless ? "1" : "0", 1);
        setenv("DEVICE_SCRIPT", scriptPath.c_str(), 1);
        setenv("DEVICE_TRACE", tracePath.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        if (!headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Applied after the defaults, so a caller's NAME=VALUE overrides them.
        for (const std::string& setting : env) {
            size_t eq = setting.find('=');
            setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        // Run from elsewhere: the program finds its data beside itself, not in the working folder.
        if (chdir("/") != 0) _exit(126);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        // 127 when exec fails, 126 when chdir fails: both look like an exit to Finish.
        _exit(127);
    }
    // A failed fork returns -1, which Finish reads as no run: exited false, exitCode -1.
    return (int)pid;
}

AppResult AppFolder::Finish(int pid, const std::string& name) {
    AppResult result;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        result.exited = WIFEXITED(status);
        // A child ended by a signal leaves exitCode at -1.
        result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    }
    std::istringstream trace(ReadFile(name + ".trace"));
    for (std::string line; std::getline(trace, line);) result.trace.push_back(line);
    result.stderrText = ReadFile(name + ".err");
    return result;
}

AppResult AppFolder::Run(const std::string& script, const std::string& screen, const std::vector<std::string>& extraEnv,
                         bool headless) {
    std::vector<std::string> env = extraEnv;
    // Pushed last, so it wins over a DEVICE_SCREEN in extraEnv.
    env.push_back("DEVICE_SCREEN=" + screen);
    return Finish(Start(script, "run", env, headless), "run");
}

std::string AppFolder::ReadFile(const std::string& name) const {
    std::ifstream in(Folder() + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool AppFolder::Exists(const std::string& name) const { return access((Folder() + "/" + name).c_str(), F_OK) == 0; }

std::string DumpLine(const std::string& dump, const std::string& part) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) return line;
    return "";
}

bool HasMarker(const std::string& line, const std::string& marker) {
    // Markers stand between the rectangle and the text.
    size_t text = line.find(" text=");
    std::string head = line.substr(0, text);
    return (" " + head + " ").find(" " + marker + " ") != std::string::npos;
}

std::vector<int> DumpRect(const std::string& line) {
    std::vector<int> r;
    size_t at = line.find("rect=");
    if (at == std::string::npos) return r;
    int a, b, c, d;
    // "rect=0,24,240,296" gives {0, 24, 240, 296}; fewer than four numbers leave the result empty.
    if (sscanf(line.c_str() + at, "rect=%d,%d,%d,%d", &a, &b, &c, &d) == 4) r = {a, b, c, d};
    return r;
}
