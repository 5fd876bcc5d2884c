#pragma once
// The operator's record: console lines (standard output, one write each) and the
// three log files (one appending write per line, on a descriptor opened for it).
#include <ctime>
#include <initializer_list>
#include <string>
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

// The parts joined by single spaces (a part may carry spaces of its own).
std::string spacedLine(std::initializer_list<std::string_view> parts);

// A spaced line written as one console line.
void consoleSpacedLine(std::initializer_list<std::string_view> parts);

// "14:05" and "2:05PM" in local time.
std::string shortTime(std::time_t t);
std::string twelveHourTime(std::time_t t);

// Longest outside text (a path, a rejected value) written whole to a console or
// log line; a longer one is cut, so that one request cannot flood the logs.
inline constexpr std::size_t MAX_LOGGED_BYTES = 2048;

// The first MAX_LOGGED_BYTES of `text` (less, to end on a whole UTF-8 character).
std::string_view cutForLog(std::string_view text);

// What follows a cut text: "...[cut: N bytes]" naming the whole size; empty when
// the text was not cut.
std::string cutMarker(std::size_t size);

// A request path as it may appear in console and log lines: control bytes are
// percent-escaped so that no request can forge a line or send terminal escapes,
// and a long path is cut with the marker.
std::string printablePath(std::string_view path);

enum class LogWrite { ok, openFailed, writeFailed };

// Appends one whole line to an existing log file (never creates it).
LogWrite appendLogLine(const char* file, std::string_view line);

inline constexpr const char* API_LOG = "log/Requests_API.log";
inline constexpr const char* URL_LOG = "log/Requests_URL.log";
inline constexpr const char* ERROR_LOG = "log/error.log";

}  // namespace api
