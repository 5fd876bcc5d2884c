#pragma once
// Reading a whole file, for the files the service reads at once (templates,
// tokens.json, the generator's input).
#include <string>

#include "text/result.hpp"

namespace files {

// The file's content, or "open FILE: reason" / "read FILE: reason".
text::Result<std::string> readWholeFile(const std::string& file);

}  // namespace files
