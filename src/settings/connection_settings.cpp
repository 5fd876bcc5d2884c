/*
 * Reads the four connection deadlines and the connection cap from the environment through
 * wholeNumberSetting. Each setting falls back to its ConnectionSettings default, and 1000000 is
 * the largest value allowed. Reading stops at the first value that is not accepted, and the error
 * message quotes that value.
 */
#include "settings/connection_settings.hpp"

#include <cstdlib>

#include "settings/whole_number.hpp"

namespace settings {
namespace {

constexpr unsigned long kLargest = 1000000;

std::string complaint(const char* name, const char* what) {
    std::string value(std::getenv(name));
    // A long value is cut to its first 40 characters followed by "...", so the message stays
    // short.
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    return std::string(name) + "=\"" + value + "\": " + what + " must be a whole number from 1 to 1000000";
}

}  // namespace

text::Result<ConnectionSettings> readConnectionSettings() {
    ConnectionSettings out;
    // A table of names and pointers into out lets one loop read all four deadlines; the table
    // order is the order in which errors are found.
    const struct {
        const char* name;
        std::chrono::seconds* seconds;
    } deadlines[] = {
        {"TIMETABLE_HEADER_TIMEOUT", &out.headerTimeout},
        {"TIMETABLE_BODY_TIMEOUT", &out.bodyTimeout},
        {"TIMETABLE_IDLE_TIMEOUT", &out.idleTimeout},
        {"TIMETABLE_WRITE_TIMEOUT", &out.writeTimeout},
    };
    for (const auto& d : deadlines) {
        // The current default is passed in as the fallback, e.g. 30 for the header timeout.
        const auto value = wholeNumberSetting(d.name, static_cast<unsigned long>(d.seconds->count()), kLargest);
        if (!value) return text::fail<ConnectionSettings>(complaint(d.name, "the seconds"));
        *d.seconds = std::chrono::seconds(*value);
    }
    const auto cap = wholeNumberSetting("TIMETABLE_MAX_CONNECTIONS", out.maxConnections, kLargest);
    if (!cap) return text::fail<ConnectionSettings>(complaint("TIMETABLE_MAX_CONNECTIONS", "the cap"));
    out.maxConnections = *cap;
    return out;
}

}  // namespace settings
