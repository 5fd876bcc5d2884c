#pragma once
// JSON forms of the generator: the compact form of generated days and weeks, and
// the indented dump of a whole generator, which is also its copy format.
#include <string>
#include <string_view>

#include "schedule/generator.hpp"
#include "schedule/model.hpp"

namespace schedule {

// A day list as a compact JSON array; null when it holds no records.
void appendDayList(std::string& out, const DayList& day);
// A generated week: an array of its day lists.
void appendWeek(std::string& out, const Week& week);
std::string weekJSON(const Week& week);

// The generator as indented JSON (one tab per level, maps in key order).
std::string packJSON(const Generator& g);
// The generator a dump holds; fails saying why the dump is not valid.
Result<Generator> unpackJSON(std::string_view bytes);
// packJSON written to the file; fails as writeFile does.
Result<void> writeJSON(const std::string& file, const Generator& g);

}  // namespace schedule
