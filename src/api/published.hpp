#pragma once
// The published timetable as the views and calendar feeds show it: the newest
// publication, its version's lessons, the term, and the bell schedule's times;
// and who a view or feed is for (a group or a teacher named by id).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/system/result.hpp>

#include "api/reply.hpp"
#include "api/repository.hpp"
#include "calendar/term.hpp"
#include "schedule/timetable.hpp"

namespace api {

// One pair's times from the bell schedule, seconds after midnight.
struct BellTime {
    int Start = 0, End = 0;
};

struct PublishedTimetable {
    Timetablepublication Publication;
    int Cycle = 1;  // weeks in the version's cycle
    calendar::Term Term;
    std::vector<schedule::Lesson> Lessons;      // every lesson of the version, lessonsOf's order
    std::vector<std::optional<BellTime>> Bells;  // pair N at N - 1; nullopt: no readable bell row
};

template <class T>
using Found = boost::system::result<T, ApiError>;

// The publication in force: the newest row; the all-zero record when there is none.
db::Result<Timetablepublication> newestPublication(Repository& repository);

// Nothing when no timetable has been published; FAILED when the database or the
// stored rows cannot be read.
Found<std::optional<PublishedTimetable>> readPublished(Repository& repository);

// The bell times of pair 1.. from the rows of the `lesson` table, in id order.
std::vector<std::optional<BellTime>> bellTimes(std::vector<Lesson> rows);

enum class AudienceKind { GROUP, TEACHER };

// A group or a teacher: the name the weeks write (group number, "Name Su.Pa.")
// and the name to show.
struct Audience {
    AudienceKind Kind = AudienceKind::GROUP;
    std::uint64_t ID = 0;
    std::string Name;
    std::string Title;
};

// The group or teacher of the id text; NOT_FOUND when it is no id or no row has it.
Found<Audience> readAudience(Repository& repository, AudienceKind kind, std::string_view idText);

// The lessons of the timetable that are the audience's.
std::vector<schedule::Lesson> lessonsFor(const std::vector<schedule::Lesson>& lessons, const Audience& who);

// The UID of each lesson in `lessons`: keyed by the term, the group, the half,
// the week, the subject and the lesson's place among that group's, half's and
// subject's lessons of the week, so a lesson moved to another day or pair keeps it.
std::vector<std::string> lessonUids(const std::vector<schedule::Lesson>& lessons, std::int64_t termStart);

}  // namespace api
