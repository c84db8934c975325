// An admission list of 100,000 stays with 30 columns, the size a busy ward system shows:
// the quick-search filter against a hand-written loop over plain vectors of the same values,
// sorting on an integer column against std::stable_sort of (value, position) pairs, and the
// table's memory per cell.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ratio.h"
#include "platform/memtable/memtable.h"

namespace {

// Rows loaded into the table and into each plain vector. kRows times kColumns, 3,000,000, is the
// divisor of the bytes_per_cell figure.
constexpr int kRows = 100000;
constexpr int kColumns = 30;

// BM_QuickSearchLoop writes this same condition out by hand, with each like '%12%' as a substring
// test and VAE44 = 0 as an integer compare.
const char* const kQuickSearch =
    " (VAA04 like '%12%' or VAA05 like '%12%' or ABBRP like '%12%' or ABBRW like '%12%') and VAE44 "
    "= 0";

std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size(); i += 3) out.push_back(text.substr(i, 3));
    return out;
}

// The same values twice: in a memory table, and in plain vectors for the hand-written loop.
struct Ward {
    qm::MemTable table{"kbm_InHosInfo"};
    // Only the columns that the quick search and the ROWNR sort read are also kept here, indexed
    // by load position, so vector index i is the table row whose VAA01 is i + 1.
    std::vector<std::string> vaa04, vaa05, abbrp, abbrw;
    std::vector<int> vae44, rownr;
};

Ward& Data() {
    // Built once on first call and kept for the process. The rows depend only on the fixed seed
    // and the order of the pick calls, so adding, removing or reordering a pick changes every
    // value after it.
    static Ward* ward = [] {
        auto* w = new Ward;
        qm::MemTable& t = w->table;
        using qm::FieldType;
        const struct {
            const char* name;
            FieldType type;
            int size;
        } columns[kColumns] = {
            {"VAA01", FieldType::Integer, 0},  {"VAA04", FieldType::String, 20},
            {"VAA05", FieldType::String, 64},  {"ABBRP", FieldType::String, 10},
            {"ABBRW", FieldType::String, 10},  {"VAE44", FieldType::Integer, 0},
            {"BCK01C", FieldType::Integer, 0}, {"VAA12", FieldType::Date, 0},
            {"VAE11", FieldType::DateTime, 0}, {"VBM04", FieldType::Currency, 0},
            {"VBM05", FieldType::Currency, 0}, {"VAE91", FieldType::Float, 0},
            {"VAE89", FieldType::Float, 0},    {"ABW01", FieldType::String, 2},
            {"VAA15", FieldType::String, 18},  {"VAE63", FieldType::String, 20},
            {"VAA33", FieldType::String, 100}, {"BAQ03", FieldType::String, 64},
            {"VAE19", FieldType::SmallInt, 0}, {"BCK01A", FieldType::Integer, 0},
            {"BDP02", FieldType::String, 20},  {"ABC02", FieldType::String, 20},
            {"VAA02", FieldType::String, 20},  {"IAK05", FieldType::String, 50},
            {"VAE46", FieldType::Integer, 0},  {"AAU02", FieldType::String, 4},
            {"VAE88", FieldType::Date, 0},     {"VAA61", FieldType::Boolean, 0},
            {"ROWNR", FieldType::Integer, 0},  {"VAE83", FieldType::Memo, 0},
        };
        // Field indices follow this array's order: the SetCell calls below address VAA01 as 0
        // through VAE83 as 29, so a column inserted here shifts every index after it.
        for (const auto& c : columns) t.AddField(c.name, c.type, c.size);
        t.Open();

        const auto surnames =
            Characters("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹");
        const auto given =
            Characters("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国文辉玉萍红");
        const auto places = Characters("东西南北中山河湖海江城区县镇街路号楼室村");
        const char* classes[] = {"普通", "医保", "农合", "公费医疗"};
        const char* fees[] = {"自费", "职工医保", "居民医保"};
        std::mt19937 rng(20240301);
        // Takes the generator's output modulo n, giving 0 to n - 1.
        auto pick = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
        auto digits = [&](int count) {
            std::string s;
            for (int i = 0; i < count; ++i) s += static_cast<char>('0' + pick(10));
            return s;
        };
        auto letters = [&](int count) {
            std::string s;
            for (int i = 0; i < count; ++i) s += static_cast<char>('A' + pick(26));
            return s;
        };

        t.BeginBulkLoad(kRows);
        for (int r = 0; r < kRows; ++r) {
            std::string name = surnames[pick(static_cast<uint32_t>(surnames.size()))] +
                               given[pick(static_cast<uint32_t>(given.size()))];
            // Two of the three remainders are non-zero, so about two thirds of the names get a
            // third character.
            if (pick(3) != 0) name += given[pick(static_cast<uint32_t>(given.size()))];
            std::string address;
            for (int i = 0, n = 8 + static_cast<int>(pick(10)); i < n; ++i)
                address += places[pick(static_cast<uint32_t>(places.size()))];
            std::string unit;
            for (int i = 0, n = 4 + static_cast<int>(pick(6)); i < n; ++i)
                unit += given[pick(static_cast<uint32_t>(given.size()))];
            // VAA04 is a year from 2020 to 2024 followed by six digits. It is the only searched
            // column that can contain "12", because ABBRP and ABBRW hold capital letters and VAA05
            // holds multibyte text. It matches when the six digits contain "12" or when year 2021
            // is followed by a first digit of 2.
            w->vaa04.push_back(std::to_string(2020 + pick(5)) + digits(6));
            w->vaa05.push_back(name);
            // Gives one letter per character of the name, since each character is three bytes: a
            // three-character name of 9 bytes gives three letters.
            w->abbrp.push_back(letters(static_cast<int>(name.size() / 3)));
            w->abbrw.push_back(letters(2 + static_cast<int>(pick(3))));
            // One stay in five gets 0, the only value the quick search keeps; the rest get 1 to 4.
            w->vae44.push_back(pick(5) == 0 ? 0 : 1 + static_cast<int>(pick(4)));
            // ROWNR values are drawn with repetition, so equal keys are common and the sort has
            // ties to order.
            w->rownr.push_back(static_cast<int>(pick(kRows)));

            // Each Set call after AppendRow writes into the appended row. Columns 22, 23, 26 and
            // 29 are set only on some rows and left unset on the rest.
            t.AppendRow();
            t.SetCellInteger(0, r + 1);
            t.SetCellText(1, w->vaa04.back());
            t.SetCellText(2, w->vaa05.back());
            t.SetCellText(3, w->abbrp.back());
            t.SetCellText(4, w->abbrw.back());
            t.SetCellInteger(5, w->vae44.back());
            t.SetCellInteger(6, 1 + pick(40));
            // Adds a whole day number and a fraction of a day drawn in steps of one second,
            // pick(86400) / 86400.
            t.SetCellDateTime(7, qm::DateTime(10000.0 + pick(36500)));
            t.SetCellDateTime(8, qm::DateTime(43000.0 + pick(3000) + pick(86400) / 86400.0));
            t.SetCellCurrency(9,
                              qm::Currency::FromScaled(static_cast<int64_t>(pick(1000000)) * 100));
            t.SetCellCurrency(10,
                              qm::Currency::FromScaled(static_cast<int64_t>(pick(2000000)) * 100));
            t.SetCellFloat(11, 150 + pick(450) / 10.0);
            t.SetCellFloat(12, 40 + pick(800) / 10.0);
            t.SetCellText(13, pick(2) ? "1" : "2");
            t.SetCellText(14, "3201" + digits(13) + (pick(11) == 10 ? "X" : digits(1)));
            t.SetCellText(15, "13" + digits(9));
            t.SetCellText(16, address);
            t.SetCellText(17, unit);
            t.SetCellInteger(18, 1 + pick(5));
            t.SetCellInteger(19, 100 + pick(60));
            t.SetCellText(20, classes[pick(4)]);
            t.SetCellText(21, fees[pick(3)]);
            if (pick(3) == 0) t.SetCellText(22, digits(10));
            if (pick(2) == 0) t.SetCellText(23, "YB" + digits(12));
            t.SetCellInteger(24, static_cast<int>(pick(100)));
            t.SetCellText(25, "岁");
            if (pick(4) == 0) t.SetCellDateTime(26, qm::DateTime(45000.0 + pick(400)));
            t.SetCellBoolean(27, pick(20) == 0);
            t.SetCellInteger(28, w->rownr.back());
            if (pick(10) == 0) t.SetCellText(29, "病人要求加床");
        }
        t.EndBulkLoad();
        return w;
    }();
    return *ward;
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

void BM_QuickSearchFilter(benchmark::State& state) {
    Ward& w = Data();
    // Two spellings of the same condition, both compiled once: every round filters afresh.
    const std::string texts[2] = {kQuickSearch, std::string(kQuickSearch) + " "};
    // Setting the second text first means the first round's text differs from the one already in
    // force. Later rounds alternate, so no SetFilter call repeats the previous text.
    w.table.SetFilter(texts[1]);
    w.table.SetFiltered(true);
    int round = 0;
    for (auto _ : state) {
        w.table.SetFilter(texts[round++ & 1]);
        benchmark::DoNotOptimize(w.table.RecordCount());
    }
    // Turns the filter off so that the shared table shows every row to the benchmarks that run
    // after this one.
    w.table.SetFiltered(false);
}

void BM_QuickSearchLoop(benchmark::State& state) {
    Ward& w = Data();
    // Reused across rounds, because clear keeps its capacity, so after the first round the loop
    // does no allocation.
    std::vector<uint32_t> kept;
    for (auto _ : state) {
        kept.clear();
        for (size_t i = 0; i < w.vaa04.size(); ++i) {
            if ((Contains(w.vaa04[i], "12") || Contains(w.vaa05[i], "12") ||
                 Contains(w.abbrp[i], "12") || Contains(w.abbrw[i], "12")) &&
                w.vae44[i] == 0)
                kept.push_back(static_cast<uint32_t>(i));
        }
        benchmark::DoNotOptimize(kept.data());
    }
}

void BM_SortInteger(benchmark::State& state) {
    Ward& w = Data();
    for (auto _ : state) {
        state.PauseTiming();
        w.table.SortOn("VAA01");  // back to load order, so every round sorts the same input
        state.ResumeTiming();
        w.table.SortOn("ROWNR");
        benchmark::DoNotOptimize(w.table.RecNo());
    }
}

void BM_SortPairs(benchmark::State& state) {
    Ward& w = Data();
    // Pairs of (ROWNR value, load position), built once. Each round copies them untimed, so every
    // sort starts from the same input.
    std::vector<std::pair<int, uint32_t>> pristine;
    for (size_t i = 0; i < w.rownr.size(); ++i)
        pristine.emplace_back(w.rownr[i], static_cast<uint32_t>(i));
    std::vector<std::pair<int, uint32_t>> pairs;
    for (auto _ : state) {
        state.PauseTiming();
        pairs = pristine;
        state.ResumeTiming();
        // Pair comparison falls back to the position on equal values, and positions are unique.
        // The result therefore equals a stable sort by value alone.
        std::stable_sort(pairs.begin(), pairs.end());
        benchmark::DoNotOptimize(pairs.data());
    }
}

BENCHMARK(BM_QuickSearchFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSearchLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortInteger)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortPairs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("filter_quicksearch", "BM_QuickSearchFilter", "BM_QuickSearchLoop");
    qm::bench::RegisterRatio("sort_integer", "BM_SortInteger", "BM_SortPairs");
    // Reports the table's memory divided by its 3,000,000 cells, with unset cells still counted in
    // the divisor.
    qm::bench::RegisterFigure("bytes_per_cell", [] {
        return static_cast<double>(Data().table.MemoryUsage()) / (double{kRows} * kColumns);
    });
    return qm::bench::Main(argc, argv);
}
