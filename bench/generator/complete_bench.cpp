// Both placement modes side by side on the same inputs, against the known
// optimum and against the planted week: the demo college (input/) and
// colleges planted around a complete week. The shape figures come from the
// report, which reads only the weeks, not from the search's own score.
// Prints figures; never fails.
//
//   bench-complete [SOURCE_DIR] [--quick]
#include <sys/resource.h>

#include <ctime>
#include <cstdio>
#include <cstring>
#include <string>

#include "planted.hpp"
#include "schedule/complete.hpp"
#include "schedule/generator.hpp"
#include "schedule/random.hpp"
#include "schedule/report.hpp"
#include "schedule/week_input.hpp"

namespace {

// CPU time of this thread: the search runs on one core, and a busy machine
// stretches the wall time, not this.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// ru_maxrss counts kilobytes on Linux, so dividing by 1024 gives megabytes. It is the peak of the
// whole process so far, so later rows never show less than earlier ones.
double peakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

using ull = unsigned long long;

// The column widths here line up with the format in row(); adding a column means changing both.
void header() {
    std::printf("%-24s %-16s %13s %7s %6s %6s %7s %6s %7s %6s %6s %6s %8s %8s\n", "college", "week", "placed/of",
                "optim%", "viol", "first", "late7+", "single", "single%", "grpDay", "grpWin", "tchDay", "tchWin",
                "cpu s");
}

// optim% divides the placed count by the optimum, with 0 replaced by 1: 90 placed against an
// optimum of 120 prints 75.0%.
void row(const char* college, const std::string& what, const schedule::Report& r, std::uint64_t optimum, double seconds,
         const char* extra = "") {
    const schedule::Shape& s = r.DayShape;
    std::printf("%-24s %-16s %6llu/%-6llu %6.1f%% %6llu %6.2f %7llu %6llu %6.2f%% %6llu %6llu %6llu %8llu %8.3f %s\n", college,
                what.c_str(), static_cast<ull>(r.Placed), static_cast<ull>(r.Required),
                100.0 * static_cast<double>(r.Placed) / static_cast<double>(optimum ? optimum : 1),
                static_cast<ull>(r.violations()), s.MeanFirstPair, static_cast<ull>(s.LatePairs),
                static_cast<ull>(s.SingleDays), 100.0 * s.SingleShare, static_cast<ull>(s.GroupDays),
                static_cast<ull>(s.GroupWindows), static_cast<ull>(s.TeacherDays), static_cast<ull>(s.TeacherWindows),
                seconds, extra);
}

void described(const char* name, const schedule::WeekInput& in, std::uint64_t optimum, int seeds) {
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
        // Reseeding the schedule library's random source before each run makes seed n give the
        // same week on every invocation.
        schedule::reseedRandom(seed);
        // A fresh generator per seed, so no state carries over from the previous run; only
        // Template() is timed.
        schedule::Generator g;
        g.Groups = in.Groups;
        g.Teachers = in.Teachers;
        g.Blocked = in.Blocked;
        const double t0 = cpuSeconds();
        schedule::Week week = g.Template();
        const double s = cpuSeconds() - t0;
        row(name, "described s" + std::to_string(seed), schedule::makeReport(in, week), optimum, s);
    }
}

void complete(const char* name, const schedule::WeekInput& in, std::uint64_t optimum, int weeks, int seeds) {
    for (std::uint64_t seed = 1; seed <= static_cast<std::uint64_t>(seeds); ++seed) {
        schedule::CompleteStats st;
        const double t0 = cpuSeconds();
        const std::vector<schedule::Week> w =
            schedule::completeWeeks(in, schedule::CompleteOptions{seed, 60.0, 0, weeks}, &st);
        const double cpu = cpuSeconds() - t0;
        // The note holds the step count, the CUT mark when the search reports it was cut, the
        // search's own wall time and the peak RSS; snprintf truncates it to the buffer.
        char extra[160];
        std::snprintf(extra, sizeof extra, "(%llu steps%s, wall %.3f s, peak RSS %.1f MB)", static_cast<ull>(st.Steps),
                      st.Cut ? ", CUT" : "", st.Seconds, peakMB());
        // The optimum is multiplied by the number of weeks, so a two-week plan is scored against
        // twice the one-week figure: 500 becomes 1000.
        row(name, std::string(weeks == 2 ? "complete 2wk s" : "complete s") + std::to_string(seed),
            schedule::makeReport(in, w), optimum * static_cast<std::uint64_t>(weeks), cpu, extra);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string source = ".";
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        // Any argument other than --quick is taken as the source directory, and the last one wins.
        if (std::strcmp(argv[i], "--quick") == 0) quick = true;
        else source = argv[i];
    }
    const int seeds = quick ? 1 : 2;
    header();
    auto demo = schedule::readWeekInput(source + "/input/groups.json", source + "/input/teachers.json");
    if (demo) {
        // Reporting a seven-day week with nothing placed yields the number of placeable units,
        // which serves as the optimum for the demo college.
        schedule::Report bound = schedule::makeReport(*demo, schedule::Week(7));
        described("demo college", *demo, bound.Placeable, seeds);
        complete("demo college", *demo, bound.Placeable, 1, seeds);
        complete("demo college", *demo, bound.Placeable, 2, seeds);
    } else {
        // A missing or unreadable demo input prints its error, and the planted colleges still run.
        std::printf("demo college: %s\n", demo.error().c_str());
    }
    struct Size {
        const char* name;
        std::size_t groups, teachers, cabinets;
        bool fullDays;
    };
    for (const Size& s : {Size{"planted 50/100/60", 50, 100, 60, false},
                          Size{"planted 50/100/60 full", 50, 100, 60, true},
                          Size{"planted 200/400/240", 200, 400, 240, false}}) {
        // Seed 7 is fixed, so every run plants the same colleges.
        bench::PlantedCollege c = bench::plantedCollege(s.groups, s.teachers, s.cabinets, 7, s.fullDays);
        // The planted week itself is the reference row, with its time shown as 0.
        row(s.name, "planted", schedule::makeReport(c.input, c.week), c.units, 0);
        described(s.name, c.input, c.units, seeds);
        complete(s.name, c.input, c.units, 1, seeds);
        // On planted colleges, the two-week complete mode runs with one seed only, whatever
        // --quick says.
        complete(s.name, c.input, c.units, 2, 1);
    }
    return 0;
}
