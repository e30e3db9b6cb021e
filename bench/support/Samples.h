#pragma once

// Per-iteration figures for benchmarks whose cost is per frame, step or save: each timed call is
// kept, and `report` adds the median and the 95th percentile as counters beside Google
// Benchmark's mean.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace benchkit {

class Samples {
  public:
    // `unit` names the counters ("p50_us") and scales the seconds: "ms", "us" or "ns".
    explicit Samples(std::string unit = "ms") : unit_(std::move(unit)) {}

    // Times one call; with `manualTime` the benchmark's own time is this call's too
    // (for benchmarks registered with UseManualTime).
    template <typename Fn>
    void time(benchmark::State& state, Fn&& fn, bool manualTime = false) {
        const auto start = std::chrono::steady_clock::now();
        fn();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (manualTime) state.SetIterationTime(seconds);
        add(seconds);
    }
    void add(double seconds) {
        samples_.push_back(seconds * scale());
        sorted_ = false;
    }

    // Adds p50 and p95 (in the unit) as counters, with `prefix` before their names.
    void report(benchmark::State& state, const std::string& prefix = "") {
        if (samples_.empty()) return;
        state.counters[prefix + "p50_" + unit_] = at(0.50);
        state.counters[prefix + "p95_" + unit_] = at(0.95);
    }
    // The figure below which `quantile` of the samples lie.
    double at(double quantile) {
        if (samples_.empty()) return 0.0;
        if (!sorted_) std::sort(samples_.begin(), samples_.end());
        sorted_ = true;
        const size_t i = std::min(samples_.size() - 1, static_cast<size_t>(quantile * samples_.size()));
        return samples_[i];
    }
    size_t size() const { return samples_.size(); }

  private:
    double scale() const { return unit_ == "ns" ? 1e9 : unit_ == "us" ? 1e6 : 1e3; }

    std::string unit_;
    std::vector<double> samples_;
    bool sorted_ = true;
};

}  // namespace benchkit
