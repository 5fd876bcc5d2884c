#include "settings/schema_version.hpp"

#include <boost/describe/class.hpp>

namespace settings {

// One row of the record of migrations (scripts/migrate writes it; the service only reads).
struct Schemamigration {
    std::uint64_t ID = 0;
    std::string Name;
};
BOOST_DESCRIBE_STRUCT(Schemamigration, (), (ID, Name))

namespace {

// The server's "table doesn't exist".
constexpr int ER_NO_SUCH_TABLE = 1146;

}  // namespace

db::Result<std::uint64_t> appliedSchemaVersion(db::Database& database) {
    auto newest = database.largestId<Schemamigration>();
    if (!newest && newest.error() == db::makeError(ER_NO_SUCH_TABLE)) return std::uint64_t{0};
    return newest;
}

std::optional<std::string> olderSchemaMessage(db::Database& database) {
    const auto applied = appliedSchemaVersion(database);
    if (!applied || *applied >= SCHEMA_VERSION) return std::nullopt;
    return "database schema " + std::to_string(*applied) + " is older than this service needs (" +
           std::to_string(SCHEMA_VERSION) + "): run scripts/db start to upgrade it";
}

}  // namespace settings
