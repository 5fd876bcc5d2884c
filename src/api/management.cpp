// The reporters: console lines, the three log files and the times they are stamped with.
#include "api/management.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "color/color.hpp"

namespace api {

namespace {

// localtime_r fills the caller's own tm, not a shared static, so concurrent requests do not
// overwrite each other's times.
std::tm localTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string shortTime(std::time_t t) {
    const std::tm tm = localTime(t);
    char buf[8];
    // The modulos keep each field to two digits, so "HH:MM" plus its terminator always fits the 8
    // bytes.
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour % 24, tm.tm_min % 60);
    return buf;
}

std::string twelveHourTime(std::time_t t) {
    const std::tm tm = localTime(t);
    // Hour 0 shows as 12 and hour 13 as 1. So 00:05 gives "12:05AM" and 13:05 gives "1:05PM".
    const int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[12];
    std::snprintf(buf, sizeof buf, "%d:%02d%s", hour, tm.tm_min % 60, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

std::string_view cutForLog(std::string_view text) {
    // text[end] is the first byte left out; it exists because size exceeds the limit. If a
    // two-byte letter starts at byte 2047, byte 2048 is a continuation byte, so end backs off to
    // 2047 and the whole letter is dropped.
    if (text.size() <= MAX_LOGGED_BYTES) return text;
    std::size_t end = MAX_LOGGED_BYTES;
    // Never end inside a UTF-8 sequence: back off over its continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string cutMarker(std::size_t size) {
    if (size <= MAX_LOGGED_BYTES) return {};
    return "...[cut: " + std::to_string(size) + " bytes]";
}

std::string printablePath(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // The path is cut before escaping, so the output may grow up to three times the kept length. A
    // newline becomes "%0A" and ESC becomes "%1B". Bytes of 0x80 and above pass as they are,
    // keeping UTF-8 intact.
    const std::string_view kept = cutForLog(path);
    std::string out;
    out.reserve(kept.size());
    for (const char ch : kept) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        } else {
            out += ch;
        }
    }
    out += cutMarker(path.size());
    return out;
}

// The line end is added before the single write, so lines from concurrent requests do not
// interleave on standard output.
void consoleLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 1);
    line.append(text);
    line += '\n';
    // A failed console write is of no consequence to the request.
    (void)!::write(STDOUT_FILENO, line.data(), line.size());
}

// {"a", "b"} gives "a b", and an empty list gives "". Colour codes are parts too, so they get
// spaces around them as well.
std::string spacedLine(std::initializer_list<std::string_view> parts) {
    std::string line;
    bool first = true;
    for (const auto part : parts) {
        if (!first) line += ' ';
        line.append(part);
        first = false;
    }
    return line;
}

void consoleSpacedLine(std::initializer_list<std::string_view> parts) {
    consoleLine(spacedLine(parts));
}

// The file is opened and closed for each line. A short write counts as writeFailed, just like a
// failed one.
LogWrite appendLogLine(const char* file, std::string_view line) {
    // Without O_CREAT: a log file removed while the service runs stays removed.
    const int fd = ::open(file, O_WRONLY | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return LogWrite::openFailed;
    const ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    return written == static_cast<ssize_t>(line.size()) ? LogWrite::ok : LogWrite::writeFailed;
}

// One `now` stamps both the console line and the log line, so the two agree. The method is escaped
// as well, since it comes from the client.
void showAPIRequest(const http::Request& r) {
    const std::time_t now = std::time(nullptr);
    const std::string time = shortTime(now);
    const std::string path = printablePath(r.path);
    const std::string method = printablePath(r.method);
    consoleSpacedLine({"[", time, "] ", color::Green, method, color::Reset, " request from ",
                       r.remoteAddr, " to ", path});
    std::string line = "[" + twelveHourTime(now) + "] " + method + " request from " + r.remoteAddr +
                       " to " + path + "\n";
    // A log failure is only reported on the console; the request goes on.
    switch (appendLogLine(API_LOG, line)) {
        case LogWrite::openFailed:
            consoleSpacedLine({"[", time, "]", "Error writing to API log file"});
            break;
        case LogWrite::writeFailed:
            consoleSpacedLine({"[", time, "]", "Error writing to log file"});
            break;
        case LogWrite::ok:
            break;
    }
}

void showError(const http::Request&, std::string_view error) {
    const std::string time = shortTime(std::time(nullptr));
    const std::string console = spacedLine({"[", time, "] ", color::Red, "Error:", color::Reset, error});
    consoleLine(console);
    // The log line carries no colour codes.
    const std::string line = "[" + time + "] Error:" + std::string(error) + "\n";
    if (appendLogLine(ERROR_LOG, line) != LogWrite::ok) consoleLine(console);
}

void PrintConsole(std::string_view message) {
    consoleSpacedLine({"[", shortTime(std::time(nullptr)), "] ", message});
}

void printError(std::string_view error) {
    consoleLine("[" + shortTime(std::time(nullptr)) + "] Error:" + std::string(error));
}

}  // namespace api
