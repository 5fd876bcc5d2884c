#include "db/error.hpp"

#include <string>

namespace db {
namespace {

class Category final : public boost::system::error_category {
public:
    const char* name() const noexcept override { return "mariadb"; }

    std::string message(int number) const override {
        switch (static_cast<Errc>(number)) {
        case Errc::closed: return "sql: database is closed";
        case Errc::poolTimeout: return "timed out waiting for a free database connection";
        case Errc::unknown: return "unknown database error";
        }
        // The server's or client's own text went to the console when the error
        // happened; the number is what stays.
        return (number >= 2000 && number < 3000 ? "MariaDB client error " : "MariaDB server error ") +
               std::to_string(number);
    }
};

}  // namespace

const boost::system::error_category& category() {
    static const Category instance;
    return instance;
}

}  // namespace db
