#pragma once
// Output files that a reader sees whole: the old content or the new, never a
// part. The text goes to a new temporary file in the same folder (mode 0640), is
// flushed to disk and renamed over the file, so a failure leaves the old file
// untouched.
#include <string>
#include <string_view>

#include "text/result.hpp"

namespace files {

// Writes all of the text to the descriptor, going on after an interrupted or
// short write; false (errno set) when a write fails or writes nothing.
bool writeAll(int fd, std::string_view text);

// Writes `text` as the new content of `file`. A target that exists and is not a
// regular file (a device, a pipe) is written in place, with every error heard.
// Nothing, or an error that names the file.
text::Result<void> replaceFile(const std::string& file, std::string_view text);

// Finishes a temporary file written by someone else (the workbook writer):
// mode 0640, flushed to disk, renamed over `file`. The temporary file is removed
// on failure.
text::Result<void> replaceWithTemporary(const std::string& tmp, const std::string& file);

}  // namespace files
