// Reading a whole table through the store (the first read of its records: every row checked and
// filled as the table's declaration says), beside a bare read of the same query: a loop of
// sqlite3_step and the column calls that the reader needs, without its checks, storing the values
// into a plain array and the texts into one buffer. Each iteration makes one of each, one right
// after the other, on connections opened outside the time, so that both of a pair meet the same
// load of the machine; the figure printed after the runs is the median of the pairs' ratios.
//
// Instruction counts of the two reads alone: building the guide takes most of a run, so under
// callgrind only the reads are instrumented:
//   valgrind --tool=callgrind --instr-atstart=no build/release/bench_data --benchmark_min_time=0.001
// then callgrind_annotate --inclusive=yes, the lines of GuideDBBase_C::FirstRecord and BareRead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GuideDB.h"
#include "GuideFixture.h"
#include "GuideRecords.h"
#include "Median.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKeywords = 65535;
constexpr int kFoods = 20000;
constexpr int kPictures = 200;
constexpr int kRegions = 30;

// What a bare read does with a column.
enum class Bare { NUMBER, TEXT };

struct Table {
    uint32_t id;
    const char* name;
    GuideFixture::File file;
    std::vector<Bare> columns;
    int rows;
};

const Table kKeywordTable = {TABLE_KEYWORD,
                             "keyword",
                             GuideFixture::MAIN_FILE,
                             {Bare::NUMBER, Bare::TEXT, Bare::NUMBER, Bare::NUMBER, Bare::NUMBER},
                             kKeywords};
const Table kFoodTable = {TABLE_FOOD,
                          "food",
                          GuideFixture::CONTENT_FILE,
                          {Bare::NUMBER, Bare::TEXT, Bare::NUMBER, Bare::NUMBER, Bare::NUMBER, Bare::NUMBER,
                           Bare::NUMBER, Bare::NUMBER, Bare::TEXT, Bare::TEXT},
                          kFoods};

std::u16string Word(std::mt19937& rng) {
    static const char16_t consonants[] = u"bdfgklmnprstvz";
    static const char16_t vowels[] = u"aeiou";
    std::u16string word;
    const int syllables = 2 + static_cast<int>(rng() % 3);
    for (int s = 0; s < syllables; s++) {
        word += consonants[rng() % 14];
        word += vowels[rng() % 5];
    }
    return word;
}

// A guide of kFoods foods of one to three words, phrases enough to bring the keywords (one per
// word) to kKeywords, and pictures and regions that the foods name.
std::unique_ptr<GuideFixture> BuildGuide() {
    auto fixture = std::make_unique<GuideFixture>();
    GuideDBBase_C* builder = fixture->Builder();
    if (!builder) return nullptr;
    std::mt19937 rng(20000);
    for (int i = 1; i <= kPictures; i++)
        builder->AddPicture((u"dish" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u".png").c_str(),
                            TABLE_FOOD, u"Kitchen archive", 0, nullptr);
    for (int i = 1; i <= kRegions; i++) builder->AddRegion(Word(rng).c_str(), 0, 0, 0, 0, 0, 0, 0);
    struct Keyword {
        std::u16string word;
        uint32_t index, parentType, parentId;
    };
    std::vector<Keyword> keywords;
    uint32_t phrases = 0;
    for (uint32_t id = 1; static_cast<int>(keywords.size()) < kKeywords; id++) {
        const bool food = id <= static_cast<uint32_t>(kFoods);
        const int room = kKeywords - static_cast<int>(keywords.size());
        const int words = std::min(room, food ? 1 + static_cast<int>(rng() % 3) : 1 + static_cast<int>(rng() % 4));
        std::u16string name;
        for (int w = 0; w < words; w++) {
            const std::u16string word = Word(rng);
            name += (w ? u" " : u"") + word;
            keywords.push_back({word, static_cast<uint32_t>(w), food ? uint32_t{TABLE_FOOD} : uint32_t{TABLE_PHRASE},
                                food ? id : phrases + 1});
        }
        if (food) {
            const std::u16string explain = u"A dish of " + Word(rng) + u" and " + Word(rng) + u", slowly cooked.";
            builder->AddFood(name.c_str(), static_cast<uint32_t>(words), 0, rng() % 6, rng() % (kPictures + 1),
                             rng() % (kRegions + 1), 0, explain.c_str(), Word(rng).c_str(), nullptr, nullptr);
        } else {
            ++phrases;
            builder->AddPhrase(name.c_str(), static_cast<uint32_t>(words), 0, 0, 0, 0, u"A phrase.");
        }
    }
    for (const Keyword& k : keywords) builder->AddKeyword(k.word.c_str(), k.index, k.parentType, k.parentId);
    if (!fixture->Write()) return nullptr;
    return fixture;
}

GuideFixture& Guide() {
    static std::unique_ptr<GuideFixture> guide = BuildGuide();
    if (!guide) {
        fprintf(stderr, "cannot build the guide\n");
        exit(1);
    }
    return *guide;
}

// The values of a bare read: numbers by row and column, texts one after the other.
struct BareValues {
    std::vector<int64_t> numbers;
    std::u16string texts;
};

// The rows read; -1 when the query failed. Not inlined, so that a profile shows it apart.
__attribute__((noinline)) int BareRead(sqlite3* db, const Table& table, BareValues& out) {
    const std::string sql = std::string("SELECT * FROM ") + table.name;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return -1;
    const size_t columns = table.columns.size();
    out.numbers.assign(static_cast<size_t>(table.rows) * columns, 0);
    out.texts.clear();
    int rows = 0;
    while (rows < table.rows && sqlite3_step(statement) == SQLITE_ROW) {
        const size_t at = static_cast<size_t>(rows) * columns;
        for (size_t c = 0; c < columns; c++) {
            // The calls that the reader makes for a value, without its checks: what the column
            // holds, then the value.
            const int i = static_cast<int>(c);
            sqlite3_value* value = sqlite3_column_value(statement, i);
            const int type = sqlite3_value_type(value);
            if (type == SQLITE_NULL) continue;
            switch (table.columns[c]) {
            case Bare::NUMBER: out.numbers[at + c] = sqlite3_value_int64(value); break;
            case Bare::TEXT: {
                const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, i));
                const size_t units = static_cast<size_t>(sqlite3_value_bytes16(value)) / 2;
                out.numbers[at + c] = static_cast<int64_t>(out.texts.size());
                if (text) out.texts.append(text, units).push_back(0);
                break;
            }
            }
        }
        rows++;
    }
    sqlite3_finalize(statement);
    return rows;
}

// Ratio of each pair, by table name.
std::map<std::string, std::vector<double>> g_ratios;
std::map<std::string, std::vector<double>> g_readMs, g_bareMs;

void ReadTable(benchmark::State& state, const Table& table) {
    GuideFixture& guide = Guide();
    const std::string path = guide.FilePath(table.file);
    BareValues bare;
    for (auto _ : state) {
        std::unique_ptr<GuideDB_C> store = guide.OpenStore();
        if (!store) {
            state.SkipWithError("the guide did not open");
            return;
        }
        CALLGRIND_START_INSTRUMENTATION;
        Clock::time_point start = Clock::now();
        DbRecord* first = store->FirstRecord(table.id);
        const double read = std::chrono::duration<double>(Clock::now() - start).count();
        CALLGRIND_STOP_INSTRUMENTATION;
        int named = 0;
        for (DbRecord* r = first; r; r = r->next) named += r->name != nullptr;
        store.reset();
        if (named != table.rows) {
            state.SkipWithError("records lost or left out");
            return;
        }

        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("the file did not open");
            return;
        }
        CALLGRIND_START_INSTRUMENTATION;
        start = Clock::now();
        const int rows = BareRead(db, table, bare);
        const double bareTime = std::chrono::duration<double>(Clock::now() - start).count();
        CALLGRIND_STOP_INSTRUMENTATION;
        sqlite3_close(db);
        if (rows != table.rows) {
            state.SkipWithError("the bare read lost rows");
            return;
        }
        benchmark::DoNotOptimize(bare.texts.data());
        g_ratios[table.name].push_back(read / bareTime);
        g_readMs[table.name].push_back(read * 1e3);
        g_bareMs[table.name].push_back(bareTime * 1e3);
        state.SetIterationTime(read);
    }
}

void BM_KeywordTable(benchmark::State& state) { ReadTable(state, kKeywordTable); }
void BM_FoodTable(benchmark::State& state) { ReadTable(state, kFoodTable); }

BENCHMARK(BM_KeywordTable)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FoodTable)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n");
    for (const Table* table : {&kKeywordTable, &kFoodTable}) {
        const std::vector<double>& ratios = g_ratios[table->name];
        if (ratios.empty()) continue;
        std::printf("%s table, %d rows: %.2fx a bare read of the same columns (goal <= 1.5x); medians %.2f ms "
                    "against %.2f ms\n",
                    table->name, table->rows, Median(ratios), Median(g_readMs[table->name]),
                    Median(g_bareMs[table->name]));
    }
    return 0;
}
