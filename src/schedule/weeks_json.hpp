#pragma once
// The stored form of a kept timetable's weeks: a JSON array of weeks, each in the
// compact form of a generated week (json_form.hpp), and its reading back.
#include <string>
#include <string_view>
#include <vector>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

std::string weeksJSON(const std::vector<Week>& weeks);

// The weeks a weeksJSON text holds; fails saying what is wrong.
Result<std::vector<Week>> weeksFromJSON(std::string_view text);

}  // namespace schedule
