#pragma once
// Reading a whole file, for the files the service reads at once (templates,
// tokens.json, the generator's input).
#include <string>

#include <boost/system/result.hpp>

namespace files {

// The file's content, or "open FILE: reason" / "read FILE: reason".
boost::system::result<std::string, std::string> readWholeFile(const std::string& file);

}  // namespace files
