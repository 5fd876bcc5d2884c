#pragma once
// Lesson addresses as JSON, the form of a version's pins:
// [{"Group":"ИС-21","Half":"A","Week":"odd","Day":3,"Pair":2}].
#include <string>
#include <string_view>
#include <vector>

#include "schedule/result.hpp"
#include "schedule/timetable.hpp"

namespace schedule {

void appendAddress(std::string& out, const LessonAddress& at);
std::string addressesJSON(const std::vector<LessonAddress>& list);
// Fails saying what is wrong with the text.
Result<std::vector<LessonAddress>> addressesFromJSON(std::string_view text);

}  // namespace schedule
