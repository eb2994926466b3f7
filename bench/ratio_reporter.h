#pragma once
// The console reporter of the benchmarks that measure ours against a peer in the same run: it keeps the
// mean real time per iteration of each run by the run's argument (the size measured), ours apart from
// the peer's, and afterwards gives one line per size with both times and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `ours`: the name of our benchmark function; every other run is the peer's.
    explicit RatioReporter(std::string ours) : ours_(std::move(ours)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
            const std::string name = run.benchmark_name();
            const long n = std::stol(name.substr(name.find('/') + 1));
            (name.rfind(ours_, 0) == 0 ? oursSeconds_ : peerSeconds_)[n] = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints, per size measured by both, `format` with the size, our and the peer's milliseconds and the
    // ratio ours / peer ("%ld", "%.2f", "%.2f", "%.3f").
    void printRatios(const char* format) const {
        for (const auto& [n, ours] : oursSeconds_) {
            const auto peer = peerSeconds_.find(n);
            if (peer == peerSeconds_.end() || peer->second <= 0 || ours <= 0) continue;
            std::printf(format, n, ours * 1e3, peer->second * 1e3, ours / peer->second);
        }
    }

private:
    std::string ours_;
    std::map<long, double> oursSeconds_;
    std::map<long, double> peerSeconds_;
};
