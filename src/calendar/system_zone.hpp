#pragma once
// The zone of the feeds and views: the setting TIMETABLE_TIMEZONE, or the
// machine's own zone.
#include <string>

#include "calendar/tzif.hpp"
#include "text/result.hpp"

namespace calendar {

// The machine's zone name: /etc/timezone, else the target of the /etc/localtime
// link below a zoneinfo directory, else "UTC".
std::string machineZoneName(const std::string& timezoneFile = "/etc/timezone",
                            const std::string& localtimeLink = "/etc/localtime");

// The zone a setting names: an empty setting means the machine's zone (UTC when
// that cannot be read); a named zone that cannot be read is an error.
text::Result<Zone> zoneOfSetting(const std::string& setting, const std::string& dir = ZONEINFO_DIR);

}  // namespace calendar
