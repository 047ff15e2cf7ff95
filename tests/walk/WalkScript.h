// The random walk's script generator: a seeded stream of device input (keys, typed text, taps,
// drags and waits) for the headless host, weighted toward what a person does on the page the
// walk believes is shown. The same seed, run and screen always give the same script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A small, fully specified generator (splitmix64): the standard library's distributions differ
// between library versions, and a failing seed must reproduce everywhere.
class WalkRandom {
public:
    explicit WalkRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // A whole number in [0, n); n > 0.
    int Below(int n);
    // A whole number in [lo, hi].
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
    // An index into `weights`, picked in proportion to them (at least one weight > 0).
    int Pick(const std::vector<int>& weights);

private:
    uint64_t m_state;
};

struct WalkScreen {
    int width = 240;
    int height = 320;
};

// The screen a run uses: mostly portrait, every fourth run or so landscape.
WalkScreen WalkScreenFor(uint64_t seed, int run);
// The generator's seed for one run of a walk.
uint64_t WalkRunSeed(uint64_t seed, int run);

// Where the walk believes it is. The generator cannot see the program, so this is a guess kept
// from the commands it sent; a wrong guess only shifts the weights.
enum class WalkPlace { VarloPage, EnglishPage, RecommendPage, RestaurantTree, RestaurantMap, Dialog };

// One run's events: each is one script line of input. The host counts script lines; the runner
// maps them back to event numbers.
std::vector<std::string> GenerateWalkEvents(uint64_t runSeed, const WalkScreen& screen, int count);

// The screen after events [first, event) of a run that began on `start` (they may turn it).
WalkScreen WalkScreenAt(const std::vector<std::string>& events, int first, int event, WalkScreen start);

// The script for events [first, events.size()): every event, and a window dump before the first
// event and after every `dumpEvery` events, named "dump-<run>-<event>.txt". `lineToEvent` gets,
// for each script line (index = line - 1), the number of the event it holds, or -1 for a dump.
std::string WalkScriptText(const std::vector<std::string>& events, int first, int run, int dumpEvery,
                           std::vector<int>* lineToEvent);
