#include "db/database.hpp"

namespace db {
namespace detail {
class Pool {};
}  // namespace detail

Database::Database() = default;
Database::~Database() = default;

std::string Database::open(std::string_view) { return "sql: database is closed"; }

Status Database::select(std::string_view, std::span<const detail::Field>, std::span<const detail::Param>,
                        std::string_view, detail::RowSink, void*) {
    return Status::failure("sql: database is closed");
}

Status Database::execute(std::string_view, std::span<const detail::Param>, std::uint64_t*) {
    return Status::failure("sql: database is closed");
}

}  // namespace db
