#include "settings/connection_settings.hpp"

#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace settings {
namespace {

constexpr unsigned long kLargest = 1000000;

// The setting's value; nullopt when it is not a whole number in range.
// `fallback` when it is unset or empty.
std::optional<unsigned long> positiveNumber(const char* name, unsigned long fallback) {
    const char* raw = std::getenv(name);
    if (raw == nullptr || *raw == '\0') return fallback;
    std::string_view text(raw);
    unsigned long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > kLargest) {
        return std::nullopt;
    }
    return value;
}

std::string complaint(const char* name, const char* what) {
    std::string value(std::getenv(name));
    if (value.size() > 40) value = value.substr(0, 40) + "...";
    return std::string(name) + "=\"" + value + "\": " + what + " must be a whole number from 1 to 1000000";
}

}  // namespace

boost::system::result<ConnectionSettings, std::string> readConnectionSettings() {
    using Result = boost::system::result<ConnectionSettings, std::string>;
    ConnectionSettings out;
    const struct {
        const char* name;
        std::chrono::seconds* seconds;
    } deadlines[] = {
        {"TIMETABLE_HEADER_TIMEOUT", &out.headerTimeout},
        {"TIMETABLE_IDLE_TIMEOUT", &out.idleTimeout},
        {"TIMETABLE_WRITE_TIMEOUT", &out.writeTimeout},
    };
    for (const auto& d : deadlines) {
        const auto value = positiveNumber(d.name, static_cast<unsigned long>(d.seconds->count()));
        if (!value) return Result(boost::system::in_place_error, complaint(d.name, "the seconds"));
        *d.seconds = std::chrono::seconds(*value);
    }
    const auto cap = positiveNumber("TIMETABLE_MAX_CONNECTIONS", out.maxConnections);
    if (!cap) return Result(boost::system::in_place_error, complaint("TIMETABLE_MAX_CONNECTIONS", "the cap"));
    out.maxConnections = *cap;
    return out;
}

}  // namespace settings
