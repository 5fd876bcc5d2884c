#pragma once
// The JSON forms of hand edits: the request's list of edits and the reply's list
// of conflicts.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/json/fwd.hpp>

#include "schedule/request_fields.hpp"
#include "schedule/timetable_edit.hpp"

namespace schedule {

// Resolves a record's numeric ID to the name the week writes; fails naming it.
struct NameOf {
    std::function<Result<std::string>(std::uint64_t)> Group, Teacher, Cabinet, Subject;
};

// The edits of {"Edits":[…]} (or the list itself). An edit:
//   {"Op":"move"|"set"|"clear"|"pin"|"unpin","Group","Half":"A"|"B"|"ALL","Week":"odd"|"even","Day":1..6,"Pair":1..11,
//    "To":{"Week","Day","Pair"} (move), "Subject","Teacher","Cabinet" (set)}
// Group, Teacher, Cabinet and Subject take an ID (resolved through `names`) or a
// name. Half defaults to ALL, Week to odd, To's Week to the lesson's week.
// Fails naming the edit (from 1) and the field: "edit 2: bad Day 7: want 1 to 6".
Result<std::vector<Edit>> parseEdits(const boost::json::value& edits, const NameOf& names);

// [{"Kind","Text","Free":{"Week","Day","Pair"}|null,"Edit":n,"At":{"Group","Half","Week","Day","Pair"}}]
void appendConflicts(std::string& out, const std::vector<Conflict>& conflicts);
void appendSlot(std::string& out, const Slot& s);

}  // namespace schedule
