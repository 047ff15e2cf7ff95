/*
 * Runs the random walk as a series of runs, each starting a fresh copy of the program under the
 * headless host with a generated script, and turns whatever goes wrong into a finding. RunWalk
 * first copies the program and its doc folder into a temporary base folder and fingerprints doc.
 * For each run it generates events from the seed and run number, writes walk.script, and starts
 * the program with RunProgram. It then judges the dumps, walk.err, the exit status and the doc
 * fingerprint, in that order. A Quit chosen inside the script ends the program early, and a fresh
 * instance resumes at the next unplayed event. The first finding stops the walk and keeps the base
 * folder; otherwise the folder is deleted.
 */
#include "WalkRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "WalkCheck.h"
#include "WalkScript.h"

namespace fs = std::filesystem;

namespace {

// The host's exit code when the program ended before the script did.
constexpr int kHostRunFailed = 3;

// Reads the whole file as bytes, in binary mode so nothing is translated.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file under the folder with its size and an FNV-1a hash of its bytes.
std::map<std::string, std::pair<uintmax_t, uint64_t>> Fingerprint(const fs::path& folder) {
    // Folders and other non-regular entries get a trailing slash and a zero print, so an added or
    // removed empty folder also shows as a change. An iteration error ends the walk of the tree
    // quietly.
    std::map<std::string, std::pair<uintmax_t, uint64_t>> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) {
            out[fs::relative(it->path(), folder).string() + "/"] = {0, 0};
            continue;
        }
        std::string bytes = ReadAll(it->path());
        // These are the standard 64-bit FNV-1a offset basis and prime: each byte is XORed in, then
        // multiplied.
        uint64_t h = 0xCBF29CE484222325ull;
        for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ull;
        out[fs::relative(it->path(), folder).string()] = {bytes.size(), h};
    }
    return out;
}

// Lists one line per path that was removed, changed in size or hash, or added, each with a doc/
// prefix. An empty result means the two trees match.
std::string DocChanges(const std::map<std::string, std::pair<uintmax_t, uint64_t>>& before,
                       const std::map<std::string, std::pair<uintmax_t, uint64_t>>& after) {
    std::string out;
    for (const auto& [name, print] : before) {
        auto it = after.find(name);
        if (it == after.end())
            out += "removed: doc/" + name + "\n";
        else if (it->second != print)
            out += "changed: doc/" + name + "\n";
    }
    for (const auto& [name, print] : after)
        if (!before.count(name)) out += "added: doc/" + name + "\n";
    return out;
}

// Any mention of "Sanitizer" or "runtime error:" anywhere in the program's standard error counts.
bool HasSanitizerReport(const std::string& err) {
    return err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

// Whether the trace shows the main menu's Quit command chosen.
bool TraceShowsQuit(const std::string& trace) {
    // Finds the quoted label "&Quit" plus a space, whose 8 characters are skipped to reach its
    // numeric id. It then looks for ": command <id>" ending a line, so "&Quit" 105 followed later
    // by ": command 105" is true. Only the first &Quit is used, and with no digits after it the id
    // is empty and the result is false.
    size_t item = trace.find("\"&Quit\" ");
    if (item == std::string::npos) return false;
    std::string id = trace.substr(item + 8, trace.find_first_not_of("0123456789", item + 8) - item - 8);
    return !id.empty() && trace.find(": command " + id + "\n") != std::string::npos;
}

// The script line the host says the program ended before; 0 when it says none.
int EndedBeforeLine(const std::string& err) {
    // Reads the number after the nearest colon before the phrase. In "walk.script:42: the program
    // ended before this line", the colon after "script" is found and atoi reads 42.
    size_t at = err.find(": the program ended before this line");
    if (at == std::string::npos) return 0;
    size_t colon = err.rfind(':', at - 1);
    if (colon == std::string::npos) return 0;
    return atoi(err.c_str() + colon + 1);
}

// Records how RunProgram saw the child end. timedOut is set when it was killed at the limit;
// otherwise exited and code, or signal, are set. All stay at their defaults if fork or waitpid
// fails.
struct Child {
    bool timedOut = false;
    bool exited = false;
    int code = -1;
    int signal = 0;
};

// The child writes standard error to walk.err, truncated on each start, and discards standard
// output. It gets DEVICE_ settings naming the script, the trace and a screen size such as
// "240x320", and runs from / in its own process group. Exit 126 means chdir failed and 127 that
// exec failed.
Child RunProgram(const fs::path& folder, const fs::path& program, const fs::path& runtime,
                 const WalkScreen& screen, int limitMs) {
    Child result;
    std::string script = (folder / "walk.script").string(), trace = (folder / "walk.trace").string(),
                err = (folder / "walk.err").string();
    std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    pid_t pid = fork();
    if (pid == 0) {
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) dup2(fd, 2);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 1);
        setenv("DEVICE_HEADLESS", "1", 1);
        setenv("DEVICE_SCRIPT", script.c_str(), 1);
        setenv("DEVICE_TRACE", trace.c_str(), 1);
        setenv("DEVICE_SCREEN", size.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        // Its own process group, so that a hang can be stopped with whatever it started.
        setpgid(0, 0);
        if (chdir("/") != 0) _exit(126);
        execl(program.c_str(), program.c_str(), (char*)nullptr);
        _exit(127);
    }
    // A failed fork returns a result that is neither exited nor timed out, which RunWalk reports
    // as a crash unless an earlier check fires.
    if (pid < 0) return result;
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    for (;;) {
        pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) break;
        if (got < 0) return result;
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
            result.timedOut = true;
            // A negative pid signals the whole process group made by setpgid, so anything the
            // program started dies with it. The wait afterwards reaps the child.
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    result.exited = WIFEXITED(status);
    result.code = result.exited ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

// The last dump written in the folder: the number of events run before it, or `first`.
long long LastDumpedEvent(const fs::path& folder, int run, long long first) {
    // Dump files are named dump-<run>-<events>, and the highest events count among this run's
    // files wins: dump-3-40 and dump-3-80 give 80. Files of other runs are ignored.
    long long last = first;
    std::string prefix = "dump-" + std::to_string(run) + "-";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) last = std::max(last, atoll(name.c_str() + prefix.size()));
    }
    return last;
}

// With no --keep folder, the temporary base stays where it is. Otherwise it is copied into --keep,
// overwriting files with the same names, and removed only when the copy succeeded.
void Keep(const fs::path& folder, const WalkSettings& s, WalkOutcome* out) {
    if (s.keep.empty()) {
        out->keptFolder = folder.string();
        return;
    }
    std::error_code ec;
    fs::create_directories(s.keep, ec);
    fs::copy(folder, s.keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    out->keptFolder = ec ? folder.string() : s.keep;
    if (!ec) fs::remove_all(folder, ec);
}

}  // namespace

WalkOutcome RunWalk(const WalkSettings& s) {
    WalkOutcome out;
    // mkdtemp replaces the XXXXXX in place, so tmpl becomes the new folder's name.
    std::string tmpl = (fs::temp_directory_path() / "nomva-walk-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        out.setupFailed = true;
        out.setupError = "cannot make a folder in " + fs::temp_directory_path().string();
        return out;
    }
    fs::path base = tmpl;
    fs::path program = base / "nomva", doc = base / "doc", runtime = base / "runtime";
    std::error_code ec;
    fs::copy_file(s.program, program, ec);
    if (!ec) fs::copy(s.doc, doc, fs::copy_options::recursive, ec);
    // runtime, made with mode 0700, becomes the child's XDG_RUNTIME_DIR.
    if (ec || mkdir(runtime.c_str(), 0700) != 0) {
        out.setupFailed = true;
        out.setupError = "cannot copy " + s.program + " and " + s.doc + " into " + base.string() + ": " +
                         ec.message();
        return out;
    }
    fs::permissions(program, fs::perms::owner_all, ec);
    auto docPrint = Fingerprint(doc);
    // An empty fingerprint means doc had no entries or could not be walked. Either is a setup
    // failure, since a later change to doc could not be seen.
    if (docPrint.empty()) {
        out.setupFailed = true;
        out.setupError = s.doc + " holds no guide";
        return out;
    }

    // Each run takes up to runSize of the events left, so the last run may be shorter: 250 events
    // with run size 100 give runs of 100, 100 and 50. The loop stops at the first finding.
    long long left = s.events;
    for (int run = s.firstRun; left > 0 && out.findings.empty(); ++run) {
        int count = (int)std::min<long long>(left, s.runSize);
        left -= count;
        WalkScreen screen = WalkScreenFor(s.seed, run);
        std::vector<std::string> events = GenerateWalkEvents(WalkRunSeed(s.seed, run), screen, count);
        fs::path folder = base / ("run-" + std::to_string(run));
        fs::remove_all(folder, ec);
        fs::create_directories(folder, ec);
        ++out.runs;

        auto finding = [&](long long from, long long to, const std::string& what, const std::string& details) {
            out.findings.push_back(WalkFinding{run, from, to, what, details});
        };
        // first is the index of the first event this program instance plays. It moves forward
        // after each Quit restart.
        int first = 0;
        while (out.findings.empty()) {
            std::vector<int> lineToEvent;
            {
                // lineToEvent maps script lines to events; entries below zero are skipped when the
                // next event is sought after a Quit. The stream closes at the end of the block, so
                // the file is complete before the program starts.
                std::ofstream script(folder / "walk.script");
                script << WalkScriptText(events, first, run, s.dumpEvery, &lineToEvent);
            }
            // A fresh program after a Quit starts on the screen as the walk had turned it.
            WalkScreen start = WalkScreenAt(events, 0, first, screen);
            // The time limit grows with the events left: limitBaseMs plus msPerEvent for each. A
            // base of 5000 with 20 ms for 100 events gives 7000 ms.
            Child child = RunProgram(folder, program, runtime, start, s.limitBaseMs + s.msPerEvent * (count - first));
            std::string err = ReadAll(folder / "walk.err");
            // A failure is placed between the last dump written and the next one due, capped at
            // the run's count. A last dump at 80 with dumpEvery 20 and 100 events gives 80..100.
            long long lastDump = LastDumpedEvent(folder, run, first);
            long long nextDump = std::min<long long>(count, lastDump + s.dumpEvery);

            // Every dump the run left, before judging how it ended.
            for (const auto& entry : fs::directory_iterator(folder, ec)) {
                std::string name = entry.path().filename().string();
                std::string prefix = "dump-" + std::to_string(run) + "-";
                if (name.rfind(prefix, 0) != 0) continue;
                long long at = atoll(name.c_str() + prefix.size());
                WalkScreen shown = WalkScreenAt(events, first, (int)at, start);
                DumpVerdict verdict = CheckDump(ReadAll(entry.path()), shown.width, shown.height);
                ++out.dumpsChecked;
                if (!verdict.page.empty()) ++out.pagesSeen[verdict.page];
                if (!verdict.problems.empty()) {
                    std::string all;
                    for (const std::string& p : verdict.problems) all += p + "\n";
                    finding(at, at, "insane window dump " + name, all);
                    break;
                }
            }
            if (!out.findings.empty()) break;

            // After the dumps, a hang comes first, then a sanitizer report, then a crash, then
            // changes to doc.
            if (child.timedOut) {
                finding(lastDump, nextDump, "hang: the program did not end in time", err);
                break;
            }
            if (HasSanitizerReport(err)) {
                finding(lastDump, nextDump, "sanitizer report", err);
                break;
            }
            if (!child.exited) {
                finding(lastDump, nextDump, "crash: signal " + std::to_string(child.signal), err);
                break;
            }
            // doc is compared with its setup fingerprint after every instance ends, so any change
            // is charged to the events that instance played.
            std::string changes = DocChanges(docPrint, Fingerprint(doc));
            if (!changes.empty()) {
                finding(first, count, "the guide folder changed", changes);
                break;
            }
            // Exit 0 means the host ran the whole script, so this instance's events are counted
            // and the run ends.
            if (child.code == 0) {
                out.eventsRun += count - first;
                break;
            }
            int line = EndedBeforeLine(err);
            // A failed host run with Quit in the trace is a restart, not a finding. The script
            // line the program stopped before, which is 1-based and hence the index line - 1,
            // leads to the first event at or after it, and the next instance starts there. If no
            // later line starts an event, the run is complete.
            if (child.code == kHostRunFailed && line > 0 && TraceShowsQuit(ReadAll(folder / "walk.trace"))) {
                // Quit ended the program: a fresh one takes the rest of the run.
                int next = -1;
                for (size_t i = (size_t)line - 1; i < lineToEvent.size() && next < 0; ++i) next = lineToEvent[i];
                if (next < 0) {
                    out.eventsRun += count - first;
                    break;
                }
                out.eventsRun += next - first;
                first = next;
                // Checked already: the fresh program writes its own.
                std::vector<fs::path> checked;
                for (const auto& entry : fs::directory_iterator(folder, ec))
                    if (entry.path().filename().string().rfind("dump-", 0) == 0) checked.push_back(entry.path());
                for (const fs::path& dump : checked) fs::remove(dump, ec);
                ++out.restarts;
                continue;
            }
            // Any other exit code is a finding, including a host failure without Quit in the
            // trace.
            finding(lastDump, nextDump, "the program ended with exit code " + std::to_string(child.code), err);
        }
        // A run without findings leaves no folder behind; with a finding the folder stays for
        // Keep.
        if (out.findings.empty()) fs::remove_all(folder, ec);
    }
    if (out.findings.empty())
        fs::remove_all(base, ec);
    else
        Keep(base, s, &out);
    return out;
}
