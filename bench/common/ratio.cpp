#include "bench/common/ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

// Keeps the console table and remembers the real time per iteration of every run.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const std::map<std::string, double>& Times() const { return times_; }

private:
    std::map<std::string, double> times_;
};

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
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    const auto& times = reporter.Times();
    for (const Ratio& r : Ratios()) {
        auto m = times.find(r.measured);
        auto b = times.find(r.baseline);
        if (m == times.end() || b == times.end() || b->second <= 0) {
            std::printf("ratio %s missing\n", r.label.c_str());
            status = 1;
            continue;
        }
        std::printf("ratio %s %.3f\n", r.label.c_str(), m->second / b->second);
    }
    for (const Figure& f : Figures()) std::printf("figure %s %.2f\n", f.label.c_str(), f.compute());
    std::fflush(stdout);
    return status;
}

}  // namespace qm::bench
