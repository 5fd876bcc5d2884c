// One generated week (Generate seven times) and its JSON, for 10, 100 and 1000 groups.
#include <benchmark/benchmark.h>

#include "college.hpp"
#include "schedule/json_form.hpp"
#include "schedule/random.hpp"

namespace {

// The college is built once per size; each iteration copies it below, so every timed run starts
// from the same generator.
void BM_Week(benchmark::State& state) {
    const auto groups = static_cast<std::size_t>(state.range(0));
    const schedule::Generator base = bench::college(groups);
    // Seeded with 1 once, before the loop, not per iteration.
    schedule::reseedRandom(1);
    std::size_t lessons = 0;
    for (auto _ : state) {
        // Copying the base generator is kept out of the timing, so only the seven Generate calls
        // are measured.
        state.PauseTiming();
        schedule::Generator g = base;
        state.ResumeTiming();
        schedule::Week week;
        week.reserve(7);
        // One call per day of the week, all on the same copy.
        for (int d = 0; d < 7; ++d) week.push_back(g.Generate());
        benchmark::DoNotOptimize(week);
        state.PauseTiming();
        // Counts, untimed, the rows that have a subject in either of their two slots; only the
        // last iteration's count reaches the counter.
        lessons = 0;
        for (const auto& day : week)
            for (const auto& rec : day)
                for (const auto& row : rec.Table) lessons += !row.Subject[0].empty() || !row.Subject[1].empty();
        week = {};  // freed outside the measured time
        state.ResumeTiming();
    }
    state.counters["lessons"] = static_cast<double>(lessons);
    // Complexity is fitted against the group count, which is the benchmark's argument.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Week)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Complexity(benchmark::oN);

void BM_WeekJSON(benchmark::State& state) {
    const auto groups = static_cast<std::size_t>(state.range(0));
    schedule::Generator g = bench::college(groups);
    schedule::reseedRandom(1);
    schedule::Week week;
    // The week is generated once, outside the loop, so only weekJSON is timed.
    for (int d = 0; d < 7; ++d) week.push_back(g.Generate());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = schedule::weekJSON(week);
        // The size of the last text produced is reported as the bytes counter.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WeekJSON)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
