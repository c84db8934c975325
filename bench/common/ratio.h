#pragma once
// Benchmarks here are always read against a baseline measured in the same run: a program
// registers pairs of benchmark names and prints, after the usual table, one line per pair
//   ratio <label> <median of measured / baseline> spread <lowest>-<highest> of <rounds>
// where each round runs both sides again, alternating which goes first (QM_BENCH_ROUNDS
// rounds, 5 unless set), and one line per figure
//   figure <label> <value>

#include <functional>
#include <string>

namespace qm::bench {

// Both names are full benchmark names as Google Benchmark reports them (with arguments,
// e.g. "BM_Sort/100000").
void RegisterRatio(const std::string& label, const std::string& measured,
                   const std::string& baseline);

// A value computed after the runs (memory per cell, bytes per row ...).
void RegisterFigure(const std::string& label, std::function<double()> compute);

// Runs the registered benchmarks, then prints the ratio and figure lines. Returns non-zero
// when a benchmark named in a ratio did not run.
int Main(int argc, char** argv);

}  // namespace qm::bench
