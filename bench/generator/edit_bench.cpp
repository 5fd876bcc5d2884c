// Edit checks and re-planning on a 200-group college, each figure printed beside
// its target: one edit's check (median and max over a few hundred edits) under
// 20 ms; one re-plan after a teacher's day of absence under 2 s, every lesson of
// that day re-placed or reported, fewer than 3x as many lessons moved as the
// teacher had that day. Prints figures; never fails.
//
//   bench-edits [--quick]
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "college.hpp"
#include "planted.hpp"
#include "schedule/complete.hpp"
#include "schedule/replan.hpp"
#include "schedule/report.hpp"
#include "schedule/timetable_edit.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// CPU time of this thread in ms: a machine busy with other work stretches the
// wall time, not this.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

const char* verdict(bool ok) { return ok ? "ok" : "MISSED"; }

void editChecks(const char* name, const schedule::WeekInput& in, const schedule::Timetable& t, int count) {
    const std::vector<schedule::Lesson> lessons = schedule::lessonsOf(t.Weeks);
    std::mt19937_64 rng(11);
    std::vector<double> ms, cpu;
    int withConflicts = 0;
    for (int i = 0; i < count; ++i) {
        const schedule::Lesson& l = lessons[rng() % lessons.size()];
        schedule::Edit e{schedule::Edit::Op::Move, l.At, {}, "", "", ""};
        if (i % 5 == 4) {
            e.Kind = schedule::Edit::Op::Set;
            const auto& cabs = in.Teachers.at(l.Teacher).Cabinets;
            e.Cabinet = cabs[rng() % cabs.size()].Name;
        } else {
            e.To = schedule::Slot{static_cast<int>(rng() % t.Weeks.size()), 1 + static_cast<int>(rng() % 6),
                                  1 + static_cast<int>(rng() % 7)};
        }
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        auto r = schedule::applyEdits(in, t, {e});
        cpu.push_back(cpuMs() - c0);
        ms.push_back(msSince(t0));
        withConflicts += r && !r->Conflicts.empty();
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%s: one edit's check (timetable copied in, index, conflicts, nearest free slot) over %d edits, %d with conflicts:\n",
                name, count, withConflicts);
    std::printf("  wall: median %.2f ms   p95 %.2f ms   max %.2f ms   target < 20 ms: %s\n", ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back(), verdict(ms.back() < 20));
    std::printf("  cpu:  median %.2f ms   p95 %.2f ms   max %.2f ms   target < 20 ms: %s\n", cpu[cpu.size() / 2],
                cpu[cpu.size() * 95 / 100], cpu.back(), verdict(cpu.back() < 20));
}

// The teachers with the most lessons on one day (both weeks together), heaviest first.
std::vector<std::pair<std::string, int>> busiestDays(const schedule::Timetable& t, std::size_t n) {
    std::map<std::pair<std::string, int>, int> count;
    for (const schedule::Lesson& l : schedule::lessonsOf(t.Weeks)) ++count[{l.Teacher, l.At.At.Day}];
    std::vector<std::pair<int, std::pair<std::string, int>>> order;
    for (const auto& [key, c] : count) order.push_back({c, key});
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::pair<std::string, int>> out;
    std::map<std::string, bool> seen;
    for (const auto& [c, key] : order) {
        if (seen[key.first]) continue;
        seen[key.first] = true;
        out.push_back(key);
        if (out.size() == n) break;
    }
    return out;
}

void replans(const char* name, const schedule::WeekInput& in, const schedule::Timetable& t, std::size_t teachers) {
    const std::uint64_t violationsBefore = schedule::makeReport(in, t.Weeks).violations();
    std::printf("%s: re-plan after one teacher's day of absence (both weeks), the %zu busiest teacher-days:\n", name, teachers);
    std::printf("  %4s %8s %6s %9s %7s %8s %8s %6s  %s\n", "day", "lessons", "moved", "unplaced", "ratio", "wall s", "cpu s",
                "free", "teacher");
    double worstRatio = 0, worstSeconds = 0;
    bool allAccounted = true;
    for (const auto& [teacher, day] : busiestDays(t, teachers)) {
        int lessons = 0;
        for (const schedule::Lesson& l : schedule::lessonsOf(t.Weeks)) lessons += l.Teacher == teacher && l.At.At.Day == day;
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        const schedule::ReplanResult r = schedule::replan(in, t, {{teacher, -1, {day}, {}}}, 1);
        const double cpu = (cpuMs() - c0) / 1000.0;
        const double s = msSince(t0) / 1000.0;
        int left = 0;
        for (const schedule::Lesson& l : schedule::lessonsOf(r.Result.Weeks)) left += l.Teacher == teacher && l.At.At.Day == day;
        const std::uint64_t violations = schedule::makeReport(in, r.Result.Weeks).violations();
        const double ratio = static_cast<double>(r.Moved) / static_cast<double>(lessons);
        worstRatio = std::max(worstRatio, ratio);
        worstSeconds = std::max(worstSeconds, s);
        allAccounted = allAccounted && left == 0 && violations <= violationsBefore;
        std::printf("  %4d %8d %6zu %9zu %6.2fx %8.3f %8.3f %6s  %s%s\n", day, lessons, r.Moved, r.Unplaced.size(), ratio, s,
                    cpu, left == 0 ? "yes" : "NO", teacher.c_str(), violations > violationsBefore ? "  (new rule broken!)" : "");
    }
    std::printf("  worst moved/lessons %.2fx   target < 3x: %s\n", worstRatio, verdict(worstRatio < 3));
    std::printf("  worst wall time %.3f s   target < 2 s: %s\n", worstSeconds, verdict(worstSeconds < 2));
    std::printf("  every lesson of the day re-placed or reported, no rule newly broken: %s\n", verdict(allAccounted));
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int edits = quick ? 100 : 400;
    const std::size_t teachers = quick ? 3 : 10;

    // A planted college of full days (18 lessons a week for every half), its
    // planted week kept as the odd and the even week of the cycle.
    bench::PlantedCollege planted = bench::plantedCollege(200, 400, 240, 7, true);
    schedule::Timetable full{{planted.week, planted.week}, {}};
    std::printf("planted 200 groups, full days, two weeks: %zu lessons, %llu rules broken\n",
                schedule::lessonsOf(full.Weeks).size(),
                static_cast<unsigned long long>(schedule::makeReport(planted.input, full.Weeks).violations()));
    editChecks("planted 200 full", planted.input, full, edits);
    replans("planted 200 full", planted.input, full, teachers);

    // The generator benchmark's college (teachers on 4 groups each), planned by
    // the complete mode for two weeks: fewer free teacher slots.
    if (!quick) {
        schedule::Generator gen = bench::college(200);
        schedule::WeekInput in;
        in.Groups = *gen.Groups;
        in.Teachers = *gen.Teachers;
        const auto t0 = Clock::now();
        schedule::Timetable planned{schedule::completeWeeks(in, schedule::CompleteOptions{1, 120.0, 0, 2}), {}};
        std::printf("\ncollege(200) by the complete mode, two weeks: %zu lessons, planned in %.1f s\n",
                    schedule::lessonsOf(planned.Weeks).size(), msSince(t0) / 1000.0);
        editChecks("college 200 complete", in, planned, edits);
        replans("college 200 complete", in, planned, teachers);
    }
    return 0;
}
