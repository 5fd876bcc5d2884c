// Both placement modes side by side on the same inputs, against the known
// optimum: the demo college (input/) and colleges planted around a complete
// week. Prints figures; never fails.
//
//   bench-complete [SOURCE_DIR]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "planted.hpp"
#include "schedule/complete.hpp"
#include "schedule/generator.hpp"
#include "schedule/random.hpp"
#include "schedule/report.hpp"
#include "schedule/week_input.hpp"

namespace {

double peakMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void described(const char* name, const schedule::WeekInput& in, std::uint64_t optimum) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        schedule::reseedRandom(seed);
        schedule::Generator g;
        g.Groups = in.Groups;
        g.Teachers = in.Teachers;
        g.Blocked = in.Blocked;
        const auto t0 = std::chrono::steady_clock::now();
        schedule::Week week = g.Template();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        schedule::Report r = schedule::makeReport(in, week);
        std::printf("%-22s described seed %llu: placed %5llu of %5llu (optimum %5llu, %5.1f%%)  violations %3llu  "
                    "teacher windows %4llu  %.3f s\n",
                    name, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.Placed),
                    static_cast<unsigned long long>(r.Required), static_cast<unsigned long long>(optimum),
                    100.0 * static_cast<double>(r.Placed) / static_cast<double>(optimum ? optimum : 1),
                    static_cast<unsigned long long>(r.violations()), static_cast<unsigned long long>(r.TeacherWindowsTotal), s);
    }
}

void complete(const char* name, const schedule::WeekInput& in, std::uint64_t optimum, double budget) {
    for (std::uint64_t seed = 1; seed <= 2; ++seed) {
        schedule::CompleteStats st;
        schedule::Week week = schedule::completeWeek(in, schedule::CompleteOptions{seed, budget, 0}, &st);
        schedule::Report r = schedule::makeReport(in, week);
        std::printf("%-22s complete  seed %llu: placed %5llu of %5llu (optimum %5llu, %5.1f%%)  violations %3llu  "
                    "teacher windows %4llu  %.3f s (all it placed by %.3f s, %llu steps)  peak RSS %.1f MB\n",
                    name, static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.Placed),
                    static_cast<unsigned long long>(r.Required), static_cast<unsigned long long>(optimum),
                    100.0 * static_cast<double>(r.Placed) / static_cast<double>(optimum ? optimum : 1),
                    static_cast<unsigned long long>(r.violations()), static_cast<unsigned long long>(r.TeacherWindowsTotal),
                    st.Seconds, st.SecondsToBest, static_cast<unsigned long long>(st.Steps), peakMB());
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string source = argc > 1 ? argv[1] : ".";
    auto demo = schedule::readWeekInput(source + "/input/groups.json", source + "/input/teachers.json");
    if (demo) {
        schedule::Report bound = schedule::makeReport(*demo, schedule::Week(7));
        described("demo college", *demo, bound.Placeable);
        complete("demo college", *demo, bound.Placeable, 2.0);
    } else {
        std::printf("demo college: %s\n", demo.error().c_str());
    }
    struct Size {
        const char* name;
        std::size_t groups, teachers, cabinets;
        double budget;
        bool fullDays;
    };
    for (const Size& s : {Size{"planted 50/100/60", 50, 100, 60, 1.0, false},
                          Size{"planted 50/100/60 full", 50, 100, 60, 1.0, true},
                          Size{"planted 200/400/240", 200, 400, 240, 10.0, false}}) {
        bench::PlantedCollege c = bench::plantedCollege(s.groups, s.teachers, s.cabinets, 7, s.fullDays);
        const schedule::Report planted = schedule::makeReport(c.input, c.week);
        std::printf("%-22s %llu units, all placeable by construction (the planted week: %llu placed, %llu violations)\n",
                    s.name, static_cast<unsigned long long>(c.units), static_cast<unsigned long long>(planted.Placed),
                    static_cast<unsigned long long>(planted.violations()));
        described(s.name, c.input, c.units);
        complete(s.name, c.input, c.units, s.budget);
    }
    return 0;
}
