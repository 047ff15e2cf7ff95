// Opening a synthetic guide and searching it once per keystroke, beside
// SQLite's FTS5 prefix queries on the same words, at 1,000, 10,000 and 65,535
// keywords; and opening the sample guide, alone and followed by reading every
// table and page that the program reads. After the runs a summary prints the
// percentiles and the ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DataAccess.h"
#include "GuideDB.h"
#include "GuideData.h"
#include "GuideFixture.h"
#include "PtrList.h"
#include "bwAnsiStr.h"

namespace {

using Clock = std::chrono::steady_clock;

// A guide whose names are made of syllables: a few hundred roots shared by many
// words, words drawn with a skew (common words recur, as in real names), one to
// three words per food or phrase, one keyword per word at its position.
struct SyntheticGuide {
    std::unique_ptr<GuideFixture> fixture;
    std::vector<std::u16string> foodNames;  // food id - 1
    std::vector<std::u16string> queries;    // what the user sees in the box after each keystroke
    int foods = 0;
    int phrases = 0;
};

std::u16string MakeWord(std::mt19937& rng, const std::vector<std::u16string>& roots) {
    static const char16_t consonants[] = u"bdfgklmnprstvz";
    static const char16_t vowels[] = u"aeiou";
    std::u16string word = roots[rng() % roots.size()];
    int extra = static_cast<int>(rng() % 3);  // 0 to 2 more syllables
    for (int i = 0; i < extra; i++) {
        word += consonants[rng() % 14];
        word += vowels[rng() % 5];
    }
    return word;
}

std::unique_ptr<SyntheticGuide> BuildGuide(int keywordCount) {
    auto guide = std::make_unique<SyntheticGuide>();
    std::mt19937 rng(static_cast<unsigned>(keywordCount));
    static const char16_t consonants[] = u"bdfgklmnprstvz";
    static const char16_t vowels[] = u"aeiou";

    std::vector<std::u16string> roots;
    for (int i = 0; i < 400; i++) {
        std::u16string root;
        for (int s = 0; s < 2; s++) {
            root += consonants[rng() % 14];
            root += vowels[rng() % 5];
        }
        if (rng() % 2) root += consonants[rng() % 14];
        roots.push_back(root);
    }
    std::vector<std::u16string> vocabulary;
    int vocabularySize = std::max(300, keywordCount / 3);
    for (int i = 0; i < vocabularySize; i++) vocabulary.push_back(MakeWord(rng, roots));
    std::vector<double> weights;
    for (int i = 0; i < vocabularySize; i++) weights.push_back(1.0 / (1.0 + i * 0.05));
    std::discrete_distribution<int> pick(weights.begin(), weights.end());

    guide->fixture = std::make_unique<GuideFixture>();
    GuideDBBase_C* builder = guide->fixture->Builder();
    if (!builder) return nullptr;
    struct Keyword {
        std::u16string word;
        uint32_t index, parentType, parentId;
    };
    std::vector<Keyword> keywords;
    while (static_cast<int>(keywords.size()) < keywordCount) {
        unsigned r = rng() % 20;
        int words = r < 6 ? 1 : (r < 15 ? 2 : 3);
        words = std::min(words, keywordCount - static_cast<int>(keywords.size()));
        std::vector<std::u16string> name;
        while (static_cast<int>(name.size()) < words) {
            const std::u16string& w = vocabulary[pick(rng)];
            if (std::find(name.begin(), name.end(), w) == name.end()) name.push_back(w);
        }
        std::u16string text;
        for (const std::u16string& w : name) text += (text.empty() ? u"" : u" ") + w;
        bool isFood = rng() % 5 < 3;
        uint32_t id;
        if (isFood) {
            id = static_cast<uint32_t>(++guide->foods);
            builder->AddFood(text.c_str(), static_cast<uint32_t>(words), 0, 3, 0, 0, 0, u"A dish.", nullptr, nullptr,
                             nullptr);
            guide->foodNames.push_back(text);
        } else {
            id = static_cast<uint32_t>(++guide->phrases);
            builder->AddPhrase(text.c_str(), static_cast<uint32_t>(words), 0, 0, 0, 0, u"A phrase.");
        }
        for (int i = 0; i < words; i++)
            keywords.push_back({name[static_cast<size_t>(i)], static_cast<uint32_t>(i),
                                isFood ? uint32_t{TABLE_FOOD} : uint32_t{TABLE_PHRASE}, id});
    }
    for (const Keyword& k : keywords) builder->AddKeyword(k.word.c_str(), k.index, k.parentType, k.parentId);
    if (!guide->fixture->Write()) return nullptr;

    // Typing whole food names, one letter at a time: one letter up to three words.
    int typed = 0;
    for (size_t i = 0; i < guide->foodNames.size() && typed < 6; i += guide->foodNames.size() / 40 + 1) {
        const std::u16string& name = guide->foodNames[i];
        if (std::count(name.begin(), name.end(), u' ') != 2 - typed % 2) continue;  // three and two words
        for (size_t length = 1; length <= name.size(); length++) guide->queries.push_back(name.substr(0, length));
        typed++;
    }
    return guide;
}

SyntheticGuide& GuideOf(int keywordCount) {
    static std::map<int, std::unique_ptr<SyntheticGuide>> guides;
    std::unique_ptr<SyntheticGuide>& guide = guides[keywordCount];
    if (!guide) guide = BuildGuide(keywordCount);
    if (!guide) {
        fprintf(stderr, "cannot build the guide of %d keywords\n", keywordCount);
        exit(1);
    }
    return *guide;
}

struct Figures {
    size_t queries = 0;
    double openMs = 0;
    double p50 = 0, p99 = 0, mean = 0;  // microseconds per search
    double ftsP50 = 0, ftsP99 = 0, ftsMean = 0;
    double results = 0, ftsResults = 0;  // per query
};
std::map<int, Figures> figures;

void Percentiles(std::vector<double> us, double* p50, double* p99, double* mean) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    *p50 = us[us.size() / 2];
    *p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    double sum = 0;
    for (double v : us) sum += v;
    *mean = sum / static_cast<double>(us.size());
}

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Opens the guide of the folder once per iteration (and, with readAll, reads every table and
// page the program reads); the mean time in milliseconds.
double TimeOpens(benchmark::State& state, const char16_t* folder, bool readAll);

// (a) Opening: the store, its catalogue, the keyword table and both indexes.
void BM_Open(benchmark::State& state) {
    SyntheticGuide& guide = GuideOf(static_cast<int>(state.range(0)));
    figures[static_cast<int>(state.range(0))].openMs = TimeOpens(state, guide.fixture->Folder(), false);
}

// (a') The sample guide: the open alone, and the open followed by every table the program reads
// and the content of every page, which is where the values of those tables are checked.
double sampleOpenMs = 0;
double sampleReadMs = 0;

void BM_OpenSample(benchmark::State& state) {
    const bool readAll = state.range(0) != 0;
    (readAll ? sampleReadMs : sampleOpenMs) = TimeOpens(state, NOMVA_GUIDE_FOLDER, readAll);
}

void ReadEverything(GuideData_C* data) {
    GuideDB_C* db = data->db;
    for (uint32_t table : {TABLE_FOOD, TABLE_PHRASE, TABLE_PICTURE, TABLE_MAP, TABLE_XMLTXT, TABLE_REGION, TABLE_CITY,
                           TABLE_DISTRICT, TABLE_RESTAURANT})
        benchmark::DoNotOptimize(db->FirstRecord(table));
    for (DbRecord* r = db->FirstRecord(TABLE_XMLTXT); r; r = r->next) {
        const char16_t* text = nullptr;
        benchmark::DoNotOptimize(static_cast<XmlTextRecord*>(r)->GetContent(&text));
    }
}

double TimeOpens(benchmark::State& state, const char16_t* folder, bool readAll) {
    std::vector<double> us;
    for (auto _ : state) {
        auto* data = new GuideData_C();
        Clock::time_point start = Clock::now();
        BOOL opened = data->OpenFolder(folder, u"varlo");
        if (opened && readAll) ReadEverything(data);
        Clock::duration took = Clock::now() - start;
        if (!opened) state.SkipWithError("the guide did not open");
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        us.push_back(Micros(took));
        delete data;
    }
    double p50 = 0, p99 = 0, mean = 0;
    Percentiles(us, &p50, &p99, &mean);
    state.counters["mean_ms"] = mean / 1000.0;
    return mean / 1000.0;
}

// (b) One search per keystroke, as the lookup page runs it.
void BM_SearchPerKeystroke(benchmark::State& state) {
    SyntheticGuide& guide = GuideOf(static_cast<int>(state.range(0)));
    DataAccess_C access;
    if (!access.OpenFolder(guide.fixture->Folder(), u"varlo")) {
        state.SkipWithError("the guide did not open");
        return;
    }
    // The first search reads the food table; the keystrokes come after that.
    access.SearchFoods(u"a");
    std::vector<double> us;
    size_t next = 0;
    double found = 0;
    for (auto _ : state) {
        const std::u16string& query = guide.queries[next++ % guide.queries.size()];
        Clock::time_point start = Clock::now();
        bwPtrList* list = access.SearchFoods(query.c_str());
        Clock::duration took = Clock::now() - start;
        benchmark::DoNotOptimize(list->head);
        found += list->count;
        us.push_back(Micros(took));
    }
    Figures& f = figures[static_cast<int>(state.range(0))];
    f.queries = guide.queries.size();
    Percentiles(us, &f.p50, &f.p99, &f.mean);
    f.results = found / static_cast<double>(us.size());
    state.counters["p50_us"] = f.p50;
    state.counters["p99_us"] = f.p99;
    state.counters["results"] = f.results;
    access.Close();
}

// (c) The same queries as FTS5 prefix queries: each food's words in one row,
// each typed word a prefix term, all terms required.
std::u16string FtsQuery(const std::u16string& typed) {
    std::u16string query;
    std::u16string word;
    for (char16_t c : typed + u' ') {
        char16_t folded = bwFoldSearchChar(c);
        if (folded != u' ') {
            word += folded;
        } else if (!word.empty()) {
            query += (query.empty() ? u"\"" : u" \"") + word + u"\"*";
            word.clear();
        }
    }
    return query;
}

void BM_Fts5PerKeystroke(benchmark::State& state) {
    SyntheticGuide& guide = GuideOf(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_open(":memory:", &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE VIRTUAL TABLE food USING fts5(words, prefix='1 2 3')", nullptr, nullptr,
                           nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "INSERT INTO food(rowid, words) VALUES(?1, ?2)", -1, &insert, nullptr) ==
                  SQLITE_OK;
    for (size_t i = 0; ok && i < guide.foodNames.size(); i++) {
        const std::u16string& name = guide.foodNames[i];
        sqlite3_bind_int(insert, 1, static_cast<int>(i + 1));
        sqlite3_bind_text16(insert, 2, name.data(), static_cast<int>(name.size() * 2), SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, "SELECT rowid FROM food WHERE food MATCH ?1", -1, &select, nullptr) == SQLITE_OK;
    if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    std::vector<std::u16string> queries;
    for (const std::u16string& typed : guide.queries) queries.push_back(FtsQuery(typed));

    std::vector<double> us;
    std::vector<int64_t> ids;
    size_t next = 0;
    double found = 0;
    for (auto _ : state) {
        const std::u16string& query = queries[next++ % queries.size()];
        Clock::time_point start = Clock::now();
        ids.clear();
        if (!query.empty()) {
            sqlite3_bind_text16(select, 1, query.data(), static_cast<int>(query.size() * 2), SQLITE_STATIC);
            while (sqlite3_step(select) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(select, 0));
            sqlite3_reset(select);
        }
        Clock::duration took = Clock::now() - start;
        benchmark::DoNotOptimize(ids.data());
        found += static_cast<double>(ids.size());
        us.push_back(Micros(took));
    }
    Figures& f = figures[static_cast<int>(state.range(0))];
    Percentiles(us, &f.ftsP50, &f.ftsP99, &f.ftsMean);
    f.ftsResults = found / static_cast<double>(us.size());
    state.counters["p50_us"] = f.ftsP50;
    state.counters["p99_us"] = f.ftsP99;
    state.counters["results"] = f.ftsResults;
    sqlite3_finalize(select);
    sqlite3_close(db);
}

const std::vector<int64_t> kSizes = {1000, 10000, 65535};

BENCHMARK(BM_Open)->ArgsProduct({kSizes})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenSample)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchPerKeystroke)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fts5PerKeystroke)->ArgsProduct({kSizes})->Unit(benchmark::kMicrosecond);

void PrintSummary() {
    // Opening is part of every start; reading every table is the most a run ever reads.
    printf("goals for the sample guide: open %.3f ms (<= 20), open and read every table and page %.3f ms (<= 50)\n",
           sampleOpenMs, sampleReadMs);
    for (const auto& [keywords, f] : figures)
        printf("%d keywords: %zu typed queries, one letter to three words\n", keywords, f.queries);
    printf("\nkeywords  open ms | search p50/p99/mean us | FTS5 p50/p99/mean us | FTS5/search mean, p99 | results/query\n");
    for (const auto& [keywords, f] : figures) {
        printf("%8d  %7.2f | %7.2f %7.2f %7.2f | %7.2f %7.2f %7.2f | %6.1fx %6.1fx | %.1f vs %.1f\n", keywords,
               f.openMs, f.p50, f.p99, f.mean, f.ftsP50, f.ftsP99, f.ftsMean, f.mean > 0 ? f.ftsMean / f.mean : 0,
               f.p99 > 0 ? f.ftsP99 / f.p99 : 0, f.results, f.ftsResults);
    }
    auto top = figures.find(65535);
    if (top != figures.end() && top->second.mean > 0) {
        const Figures& f = top->second;
        printf("goals at 65,535 keywords: search p99 %.1f us (<= 100), %.1fx FTS5 (>= 10), open %.1f ms (<= 50)\n",
               f.p99, f.ftsMean / f.mean, f.openMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
