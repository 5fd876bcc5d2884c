#pragma once
// The operator's record: console lines (standard output, one write each) and the
// three log files (one appending write per line, on a descriptor opened for it).
#include <string_view>

#include "http/request.hpp"

namespace api {

// Reports an API request: console line in green and a line in log/Requests_API.log.
void showAPIRequest(const http::Request& r);

// Reports an error: console line in red and a line in log/error.log.
void showError(const http::Request& r, std::string_view error);

// "[ 14:05 ]  message" on the console.
void PrintConsole(std::string_view message);

// "[14:05] Error:text" on the console, no colour, no log file.
void printError(std::string_view error);

// One console line: `text` and a line end, written in one write.
void consoleLine(std::string_view text);

}  // namespace api
