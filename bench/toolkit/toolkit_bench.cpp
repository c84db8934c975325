// A grid over 50,000 stays grouped by ward and sorted by name, with a record count and an
// amount sum in its footer and the first page of cell texts: the grid view against a
// hand-written pass over the same table (read the values, stable-sort positions, find the
// group starts, add up the footer, format the first page).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ratio.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/display_format.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/grid_view.h"

namespace {

// Rows in the stay table; kPage is how many rows of cell text each side formats per round.
constexpr int kRows = 50000;
constexpr int kPage = 50;

// The table and the data source bound to it. BM_GridView reads through the source, while
// BM_HandWritten reads the table's fields directly.
struct Stays {
    qm::MemTable table{"kbm_Stay"};
    qm::DataSource source{"ds_Stay"};
};

Stays& Data() {
    // Built once on first call and kept, and the fixed seed gives the same rows every run.
    static Stays* stays = [] {
        auto* s = new Stays;
        qm::MemTable& t = s->table;
        t.AddField("VAA01", qm::FieldType::Integer);
        t.AddField("VAA05", qm::FieldType::String, 20);
        t.AddField("InWard", qm::FieldType::String, 20);
        t.AddField("VAA10", qm::FieldType::Integer);
        t.AddField("VBL13", qm::FieldType::Currency);
        t.Open();
        const char* wards[] = {"内科一病区", "内科二病区", "外科一病区", "外科二病区",
                               "儿科",       "妇产科",     "骨科",       "眼科"};
        // Thirty characters of three bytes each, so names + 3 * k with k below 30 starts at a
        // character boundary. Each name is two such characters, six bytes.
        const char* names = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹";
        std::mt19937 rng(20240308);
        t.BeginBulkLoad(kRows);
        for (int i = 0; i < kRows; ++i) {
            t.AppendRow();
            t.SetCellInteger(0, i + 1);
            std::string name =
                std::string(names + 3 * (rng() % 30), 3) + std::string(names + 3 * (rng() % 30), 3);
            t.SetCellText(1, name);
            // Eight wards, so grouping yields at most eight groups.
            t.SetCellText(2, wards[rng() % 8]);
            t.SetCellInteger(3, 1 + rng() % 100);
            // Scaled amounts below 100,000,000, which both sides add up for the sum footer.
            t.SetCellCurrency(4, qm::Currency::FromScaled(static_cast<int64_t>(rng() % 100000000)));
        }
        t.EndBulkLoad();
        s->source.SetDataSet(&t);
        return s;
    }();
    return *stays;
}

void BM_GridView(benchmark::State& state) {
    Stays& data = Data();
    qm::ui::Component root(nullptr);
    auto& view = root.Create<qm::ui::GridTableView>("tv_Stay");
    view.SetDataSource(&data.source);
    // Grouped on InWard and sorted ascending on VAA05, the ordering that BM_HandWritten builds by
    // hand with ward first and then name.
    view.AddColumns({{.name = "col_VAA01", .field = "VAA01"},
                     {.name = "col_VAA05", .field = "VAA05", .sort = qm::ui::SortOrder::Ascending},
                     {.name = "col_InWard", .field = "InWard", .group_index = 0},
                     {.name = "col_VAA10", .field = "VAA10"},
                     {.name = "col_VBL13", .field = "VBL13"}});
    // A count footer on column 0 and a sum footer on column 4, whose texts each round joins into
    // one string.
    auto& count = view.AddFooterSummary(&view.Column(0), qm::ui::SummaryKind::Count, "共有:0条");
    auto& sum = view.AddFooterSummary(&view.Column(4), qm::ui::SummaryKind::Sum, "0.00");
    view.FullExpand();
    for (auto _ : state) {
        view.SetRecordFilter(nullptr);  // the rows are rebuilt, as after a reload
        std::string footer = view.SummaryText(count) + view.SummaryText(sum);
        auto page = view.DescribeRows(0, kPage);
        benchmark::DoNotOptimize(footer);
        benchmark::DoNotOptimize(page);
    }
}

void BM_HandWritten(benchmark::State& state) {
    Stays& data = Data();
    qm::MemTable& t = data.table;
    qm::Field& id = t.FieldByName("VAA01");
    qm::Field& name = t.FieldByName("VAA05");
    qm::Field& ward = t.FieldByName("InWard");
    qm::Field& age = t.FieldByName("VAA10");
    qm::Field& amount = t.FieldByName("VBL13");
    for (auto _ : state) {
        const int n = t.RecordCount();
        // Ward and name texts are read once into vectors, so the sort compares strings without
        // going back to the table.
        std::vector<std::string> wards(static_cast<size_t>(n)), names(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            wards[static_cast<size_t>(i)] = ward.ValueAt(i).AsText();
            names[static_cast<size_t>(i)] = name.ValueAt(i).AsText();
        }
        std::vector<int> order(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
        // Compares wards first and names only when the wards are equal. stable_sort keeps load
        // order among stays with the same ward and name.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            int c = wards[static_cast<size_t>(a)].compare(wards[static_cast<size_t>(b)]);
            return c != 0 ? c < 0 : names[static_cast<size_t>(a)] < names[static_cast<size_t>(b)];
        });
        std::vector<int> group_starts;
        // A group starts at sorted position 0 and wherever the ward differs from the previous
        // position, so eight wards give at most eight starts.
        for (int i = 0; i < n; ++i) {
            if (i == 0 || wards[static_cast<size_t>(order[static_cast<size_t>(i)])] !=
                              wards[static_cast<size_t>(order[static_cast<size_t>(i - 1)])]) {
                group_starts.push_back(i);
            }
        }
        qm::Currency total;
        // Summed over all rows in Currency and turned into a double only for formatting.
        for (int i = 0; i < n; ++i) total += amount.ValueAt(i).AsCurrency();
        std::string footer =
            qm::FormatNumber("共有:0条", n) + qm::FormatNumber("0.00", total.ToDouble());
        std::vector<std::vector<std::string>> page;
        // Takes the first kPage rows of the sorted order, or fewer when the table has fewer rows.
        // Each row gives five display texts in column order.
        for (int i = 0; i < kPage && i < n; ++i) {
            int r = order[static_cast<size_t>(i)];
            page.push_back({id.DisplayTextAt(r), name.DisplayTextAt(r), ward.DisplayTextAt(r),
                            age.DisplayTextAt(r), amount.DisplayTextAt(r)});
        }
        benchmark::DoNotOptimize(group_starts);
        benchmark::DoNotOptimize(footer);
        benchmark::DoNotOptimize(page);
    }
}

BENCHMARK(BM_GridView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandWritten)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("grid_group_sort_footer_50000", "BM_GridView", "BM_HandWritten");
    return qm::bench::Main(argc, argv);
}
