// Runs every benchmark, then prints how far each engine path is from its floor (and from a peer
// library, where there is one): for every pair BM_X_Engine/args and BM_X_Floor/args (BM_X_Tweeny), the engine's time
// divided by the floor's, by CPU time (the work done on the benchmark's thread, which a busy machine disturbs least)
// and by wall time (which also counts work on other threads, such as a GPU driver's).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the fastest stands for the benchmark (the least disturbed by a busy
        // machine), else the median; without repetitions, its one run does.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "min") {
                times_[name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()}, aggregated_[name] = 2;
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && aggregated_[name] < 2) {
                times_[name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()}, aggregated_[name] = 1;
            } else if (r.run_type == Run::RT_Iteration && !aggregated_[name]) {
                times_[name] = {r.GetAdjustedCPUTime(), r.GetAdjustedRealTime()};
            }
        }
    }
    // Every BM_X_Engine/args against BM_X_<other>/args, the floor's or a peer library's.
    void printRatios(const std::string& other, const char* title) const {
        bool header = false;
        for (const auto& [name, engine] : times_) {
            auto at = name.find("_Engine");
            if (at == std::string::npos) continue;
            std::string otherName = name.substr(0, at) + "_" + other + name.substr(at + 7);
            auto f = times_.find(otherName);
            if (f == times_.end() || f->second.cpu <= 0 || f->second.wall <= 0) continue;
            if (!header) std::printf("\n%-48s cpu    wall\n", title), header = true;
            std::printf("  %-44s %6.2fx %6.2fx\n", (name.substr(3, at - 3) + name.substr(at + 7)).c_str(),
                        engine.cpu / f->second.cpu, engine.wall / f->second.wall);
        }
    }

private:
    struct Times {
        double cpu = 0, wall = 0;
    };
    std::map<std::string, Times> times_;
    std::map<std::string, int> aggregated_;  // 2: min seen, 1: median seen
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios("Floor", "engine / floor");
    reporter.printRatios("FloorOnNodes", "engine / floor writing the nodes");
    reporter.printRatios("Tweeny", "engine / tweeny");
    benchmark::Shutdown();
    return 0;
}
