// Runs a random walk: the built program copied with its guide into a folder of its own, driven
// by generated scripts under the headless host, one fresh program per run of events, each run
// checked for crashes, hangs, sanitizer reports, insane window dumps and changes to the guide.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct WalkSettings {
    std::string program;   // the built program
    std::string doc;       // its guide folder
    uint64_t seed = 1;
    long long events = 2000;   // in all
    int runSize = 2000;        // events per run (a fresh program each)
    int firstRun = 0;          // the first run's number (to repeat one run of a longer walk)
    int dumpEvery = 50;
    int limitBaseMs = 30000;   // time limit per run: this plus msPerEvent per event
    int msPerEvent = 40;
    std::string keep;          // where a failing run's files go ("" = the walk's folder stays)
};

struct WalkFinding {
    int run = 0;
    long long firstEvent = 0;  // the finding shows between these events of the run
    long long lastEvent = 0;
    std::string what;
    std::string details;       // stderr or the dump's problems
};

struct WalkOutcome {
    bool setupFailed = false;
    std::string setupError;
    long long eventsRun = 0;
    int runs = 0;
    int restarts = 0;          // a Quit from the menu ended a program early; the run went on
    int dumpsChecked = 0;
    std::map<std::string, int> pagesSeen;
    std::vector<WalkFinding> findings;
    std::string keptFolder;    // where the failing run's files are
};

WalkOutcome RunWalk(const WalkSettings& settings);
