/*
 * Finds the zone name the machine is set to and loads the zone a setting asks for. A name that is
 * set explicitly must load, while the machine's own zone quietly falls back to UTC when it cannot
 * be read.
 */
#include "calendar/system_zone.hpp"

#include <unistd.h>

#include <climits>

#include "files/whole_file.hpp"

namespace calendar {
namespace {

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text that is all whitespace becomes empty, which isZoneName rejects.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string machineZoneName(const std::string& timezoneFile, const std::string& localtimeLink) {
    if (auto text = files::readWholeFile(timezoneFile)) {
        std::string name = trimmed(*text);
        if (isZoneName(name)) return name;
    }
    // readlink does not end the text with a NUL, so the name is built from the returned length.
    // The call returns -1 on failure, and that case falls through to UTC.
    char target[PATH_MAX];
    const ssize_t length = ::readlink(localtimeLink.c_str(), target, sizeof target - 1);
    if (length > 0) {
        const std::string link(target, static_cast<std::size_t>(length));
        constexpr std::string_view MARK = "zoneinfo/";
        if (const auto at = link.rfind(MARK); at != std::string::npos) {
            // The name is whatever follows the last "zoneinfo/", so a link ending in
            // zoneinfo/Europe/Berlin gives Europe/Berlin.
            std::string name = link.substr(at + MARK.size());
            // Debian keeps posix/ and right/ copies of every zone under zoneinfo/.
            if (name.starts_with("posix/")) name.erase(0, 6);
            if (isZoneName(name)) return name;
        }
    }
    return "UTC";
}

text::Result<Zone> zoneOfSetting(const std::string& setting, const std::string& dir) {
    if (!setting.empty()) {
        auto zone = loadZone(setting, dir);
        if (!zone) return text::fail<Zone>("TIMETABLE_TIMEZONE: " + zone.error());
        return zone;
    }
    auto zone = loadZone(machineZoneName(), dir);
    if (!zone) return utcZone();
    return zone;
}

}  // namespace calendar
