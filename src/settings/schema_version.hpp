#pragma once
// The schema this service needs, and the start-up check that refuses a database
// that has not been brought up to it. The schema is the number of the newest
// migration in db/migrations/ (a unit test keeps the two equal); a database records
// the migrations it has taken in the table `schemamigration`.
#include <cstdint>
#include <optional>
#include <string>

#include "db/database.hpp"

namespace settings {

// The newest migration this binary needs.
inline constexpr std::uint64_t SCHEMA_VERSION = 5;

// The newest migration the database has taken: 0 when it keeps no record of
// migrations (it was made before they were numbered); the error when it cannot be read.
db::Result<std::uint64_t> appliedSchemaVersion(db::Database& database);

// The line to print when the database is older than SCHEMA_VERSION. Nothing when it
// is as new or newer, and nothing when its version cannot be read: a database that
// does not answer is served as before, every operation failing.
std::optional<std::string> olderSchemaMessage(db::Database& database);

}  // namespace settings
