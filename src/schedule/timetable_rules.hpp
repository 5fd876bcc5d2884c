#pragma once
// The hard rules of a kept timetable checked one lesson at a time against the
// who-is-where index: the rules the complete mode keeps and the quality report
// names (a teacher or a cabinet taken twice, a cabinet not of the lesson's
// teacher, a computer practical outside a computer room, more than three
// lessons of a half a day, a slot outside the day's pairs) and the teachers'
// availability. Edits report them as conflicts; the re-plan places a lesson only
// where it breaks none.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/timetable_index.hpp"
#include "schedule/week_input.hpp"

namespace schedule {

struct BrokenRule {
    std::string Kind;   // teacher, cabinet, computer, daily-limit, availability, slots
    std::string Text;   // Russian, naming who and where
    std::string Other;  // the other group of a teacher or cabinet taken twice (its own group: the other half)
    bool Unlisted = false;  // a cabinet not in the teacher's list
};

// A computer practical outside a computer room: where, which half (0 A, 1 B), which cabinet.
struct ComputerBreach {
    Slot At;
    int Half = 0;
    std::string Cabinet;
    bool operator==(const ComputerBreach&) const = default;
};

class TimetableRules {
public:
    TimetableRules(const WeekInput& input, const TimetableIndex& index);

    // Slots the teacher cannot teach on top of the input's availability (an
    // absence). Week -1: both weeks; a one-week timetable takes every week as its one.
    void addAway(const std::string& teacher, int week, int day, std::uint16_t slots);
    bool away(std::string_view teacher, Slot at) const;
    bool computerRoom(std::string_view cabinet) const;
    bool listed(std::string_view teacher, std::string_view cabinet) const;
    // The teacher's cabinets from the input, in their order of preference.
    const std::vector<Cabinet>* cabinetsOf(std::string_view teacher) const;

    // Every rule the lesson, standing at its address in the index, breaks.
    std::vector<BrokenRule> broken(const Lesson& l) const;
    // Whether it breaks none: the same checks without their words, for searches.
    bool fits(const Lesson& l) const;
    // The computer practicals of the group's subject in one week that sit outside
    // a computer room: a practical is a half's own lesson in a split group, or a
    // lesson after the week's theory in a group that is not split.
    std::vector<ComputerBreach> computerBreaches(const std::string& group, const std::string& subject, int week,
                                                 bool original = false) const;

    // "вторник, пара 3", with the week when the timetable has two.
    std::string where(Slot at) const;
    static std::string who(const std::string& group, Half part);

private:
    const Row* otherHalfTeacher(const Lesson& l) const;

    const WeekInput& in_;
    const TimetableIndex& ix_;
    std::map<std::string, bool, std::less<>> computerRoom_;
    std::map<std::string, std::array<std::array<std::uint16_t, 7>, 2>, std::less<>> extra_;
};

}  // namespace schedule
