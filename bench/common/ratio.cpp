#include "bench/common/ratio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

namespace qm::bench {
namespace {

struct Ratio {
    std::string label, measured, baseline;
};
struct Figure {
    std::string label;
    std::function<double()> compute;
};

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

// The real time per iteration of every run, in the order of the runs; the console table is
// shown for the first round only.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                times_[run.benchmark_name()].push_back(run.GetAdjustedRealTime());
        }
        if (!quiet_) ConsoleReporter::ReportRuns(runs);
    }
    bool ReportContext(const Context& context) override {
        return quiet_ || ConsoleReporter::ReportContext(context);
    }
    void SetQuiet(bool quiet) { quiet_ = quiet; }
    const std::map<std::string, std::vector<double>>& Times() const { return times_; }

private:
    std::map<std::string, std::vector<double>> times_;
    bool quiet_ = false;
};

// How many times each side of a ratio runs: QM_BENCH_ROUNDS, at least 1, else 5.
int Rounds() {
    const char* text = std::getenv("QM_BENCH_ROUNDS");
    const int rounds = text ? std::atoi(text) : 5;
    return rounds >= 1 ? rounds : 5;
}

// A filter that selects exactly one benchmark by its full name.
std::string ExactFilter(const std::string& name) {
    std::string escaped;
    for (char c : name) {
        if (std::string_view(".^$|()[]{}*+?\\").find(c) != std::string_view::npos)
            escaped += '\\';
        escaped += c;
    }
    return "^" + escaped + "$";
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

void RegisterRatio(const std::string& label, const std::string& measured,
                   const std::string& baseline) {
    Ratios().push_back({label, measured, baseline});
}

void RegisterFigure(const std::string& label, std::function<double()> compute) {
    Figures().push_back({label, std::move(compute)});
}

int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    // The first round runs what was asked for and shows its table. The further rounds run the
    // two sides of each ratio again, the baseline first in every other round, so that a machine
    // that slows down or speeds up meets both sides alike.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.SetQuiet(true);
    const int rounds = Rounds();
    for (int round = 1; round < rounds; ++round) {
        std::set<std::string> done;
        for (const Ratio& r : Ratios()) {
            if (!reporter.Times().count(r.measured) || !reporter.Times().count(r.baseline)) continue;
            const bool baseline_first = round % 2 == 1;
            for (const std::string* name : {baseline_first ? &r.baseline : &r.measured,
                                             baseline_first ? &r.measured : &r.baseline})
                if (done.insert(*name).second)
                    benchmark::RunSpecifiedBenchmarks(&reporter, ExactFilter(*name));
        }
    }
    benchmark::Shutdown();

    // Each round's ratio pairs the two sides of that round; the line gives their median and the
    // lowest and highest beside it.
    int status = 0;
    const auto& times = reporter.Times();
    for (const Ratio& r : Ratios()) {
        auto m = times.find(r.measured);
        auto b = times.find(r.baseline);
        std::vector<double> ratios;
        if (m != times.end() && b != times.end()) {
            for (size_t i = 0; i < std::min(m->second.size(), b->second.size()); ++i)
                if (b->second[i] > 0) ratios.push_back(m->second[i] / b->second[i]);
        }
        if (ratios.empty()) {
            std::printf("ratio %s missing\n", r.label.c_str());
            status = 1;
            continue;
        }
        const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("ratio %s %.3f spread %.3f-%.3f of %zu\n", r.label.c_str(), Median(ratios),
                    *low, *high, ratios.size());
    }
    for (const Figure& f : Figures()) std::printf("figure %s %.2f\n", f.label.c_str(), f.compute());
    std::fflush(stdout);
    return status;
}

}  // namespace qm::bench
