#pragma once
// The generator's input files and plain file access.
#include <string>
#include <string_view>

#include "schedule/model.hpp"
#include "schedule/result.hpp"

namespace schedule {

// The groups of input/groups.json; fails naming the file and why it cannot be
// read or is not a list of groups.
Result<GroupMap> ReadGroups(const std::string& file);
// The teachers of input/teachers.json; fails as ReadGroups does.
Result<TeacherMap> ReadTeachers(const std::string& file);

// One subject entry of the groups file as the generator's subject (no second teacher yet).
Subject subjectFromFile(const SubjectJSON& sj);

// Decoding of the two file contents (used by the readers above); a failure
// says what is wrong with the text.
Result<GroupMap> decodeGroups(std::string_view text);
Result<TeacherMap> decodeTeachers(std::string_view text);

// The whole file, or "open FILE: reason" / "read FILE: reason".
Result<std::string> readFile(const std::string& file);
// Creates or truncates the file (0666 less umask) and writes the text; fails
// when it cannot be created or the text cannot be written whole.
Result<void> writeFile(const std::string& file, std::string_view text);

}  // namespace schedule
