#pragma once
// The generator's input files and plain file access.
#include <optional>
#include <string>
#include <string_view>

#include "schedule/model.hpp"

namespace schedule {

// The groups of input/groups.json; nullopt when the file is missing or not valid.
std::optional<GroupMap> ReadGroups(const std::string& file);
// The teachers of input/teachers.json; nullopt when the file is missing or not valid.
std::optional<TeacherMap> ReadTeachers(const std::string& file);

// One subject entry of the groups file as the generator's subject (no second teacher yet).
Subject subjectFromFile(const SubjectJSON& sj);

// Decoding of the two file contents (used by the readers above).
std::optional<GroupMap> decodeGroups(std::string_view text);
std::optional<TeacherMap> decodeTeachers(std::string_view text);

// The whole file, or "" when it cannot be opened.
std::string readFile(const std::string& file);
// Creates or truncates the file (0666 less umask); returns "" or the error.
std::string writeFile(const std::string& file, std::string_view text);

// Output files of the tools: the text goes to a new temporary file in the same
// folder (mode 0640), is flushed to disk and renamed over the file, so a reader
// sees the old file or the new one and a failure leaves the old one untouched.
// A target that exists and is not a regular file (a device, a pipe) is written
// in place. Returns "" or an error that names the file.
std::string writeFileAtomic(const std::string& file, std::string_view text);

// Finishes a temporary file written by someone else (the workbook writer):
// mode 0640, flushed to disk, renamed over `file`. Returns "" or the error; the
// temporary file is removed on failure.
std::string replaceWith(const std::string& tmp, const std::string& file);

}  // namespace schedule
