#pragma once
// The generator's records: what the input files describe, what a generated day
// holds and the day's reservations of teachers and cabinets.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace schedule {

inline constexpr std::size_t NUM_TABLES = 11;                  // slots per day
inline constexpr std::uint64_t MAX_COUNT_LESSONS_IN_DAY = 3;    // per subgroup and day
inline constexpr std::uint64_t MAX_COUNT_WITHOUT_SUBGROUPS = 16;
inline constexpr double ROW_H = 30;
inline constexpr double COL_W = 30;
inline constexpr double COL_W_CAB = 10;

enum class DayType : std::uint8_t {
    SUNDAY = 0, MONDAY = 1, TUESDAY = 2, WEDNESDAY = 3, THURSDAY = 4, FRIDAY = 5, SATURDAY = 6,
};
enum class SubgroupType : std::uint8_t { A = 0, B = 1, ALL = 2 };
enum class SubjectType : std::uint8_t { THEORETICAL = 0, PRACTICAL = 1 };

// A day's number is its place in a Week and its form in the stored files.
constexpr std::size_t index(DayType d) noexcept { return static_cast<std::size_t>(d); }
// A half's place in a Row's two-element arrays, A first; ALL has no place.
constexpr std::size_t index(SubgroupType sg) noexcept { return static_cast<std::size_t>(sg); }
inline constexpr std::size_t HALF_A = index(SubgroupType::A);
inline constexpr std::size_t HALF_B = index(SubgroupType::B);
// The day after d, Saturday wrapping round to Sunday.
constexpr DayType nextDay(DayType d) noexcept { return static_cast<DayType>((index(d) + 1) % 7); }

// Slots a day (by number) may use: Wednesday and Saturday 0-3 and 6-10, the
// other working days 0-6, Sunday none.
constexpr bool usableSlot(int day, std::size_t slot) noexcept {
    if (day <= 0 || day > 6 || slot >= NUM_TABLES) return false;
    const auto d = static_cast<DayType>(day);
    if (d == DayType::WEDNESDAY || d == DayType::SATURDAY) return slot <= 3 || slot >= 6;
    return slot <= 6;
}

struct Subgroup {
    std::uint64_t A = 0;
    std::uint64_t B = 0;
    bool operator==(const Subgroup&) const = default;
};

struct Cabinet {
    std::string Name;
    bool IsComputer = false;
    bool operator==(const Cabinet&) const = default;
};

struct Teacher {
    std::string Name;
    std::vector<Cabinet> Cabinets;  // tried in this order
    bool operator==(const Teacher&) const = default;
};

// One subject of one group with the lessons still to give.
struct Subject {
    std::string Name;
    std::string Teacher;
    std::string Teacher2;  // not empty: a double lesson
    bool IsComputer = false;
    std::uint64_t SaveWeek = 0;
    std::uint64_t Theory = 0;
    Subgroup Practice;
    Subgroup WeekLessons;
    bool operator==(const Subject&) const = default;
};

using SubjectMap = std::map<std::string, Subject, std::less<>>;

struct Group {
    std::string Name;
    std::uint64_t Quantity = 0;
    SubjectMap Subjects;
    bool operator==(const Group&) const = default;
};

using GroupMap = std::map<std::string, Group, std::less<>>;
using TeacherMap = std::map<std::string, Teacher, std::less<>>;
using BlockedMap = std::map<std::string, bool, std::less<>>;

// One slot of a group's day table; each pair holds half A then half B.
struct Row {
    std::array<std::string, 2> Subject;
    std::array<std::string, 2> Teacher;
    std::array<std::string, 2> Cabinet;
    bool operator==(const Row&) const = default;
};

// One group's timetable for one day; Table always has NUM_TABLES rows.
struct Schedule {
    DayType Day = DayType::SUNDAY;
    std::string Group;
    std::vector<Row> Table;
    bool operator==(const Schedule&) const = default;
};

using DayList = std::vector<Schedule>;
using Week = std::vector<DayList>;  // seven day lists

// Input records of input/groups.json.
struct LessonsJSON {
    std::uint64_t Theory = 0;
    std::uint64_t Practice = 0;
    std::uint64_t Week = 0;
};
struct SubjectJSON {
    std::string Name;
    std::string Teacher;
    bool IsComputer = false;
    LessonsJSON Lessons;
};
struct GroupJSON {
    std::string Name;
    std::uint64_t Quantity = 0;
    std::vector<SubjectJSON> Subjects;
};

// Reservations are looked up for every candidate slot: hashed, and by string_view
// so the hot loop never copies a name.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using ReservationList = std::array<bool, NUM_TABLES>;
using ReservationMap = std::unordered_map<std::string, ReservationList, NameHash, std::equal_to<>>;

struct Reserved {
    ReservationMap Teachers;
    ReservationMap Cabinets;
};

}  // namespace schedule
