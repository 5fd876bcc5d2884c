#pragma once
// The outcome of a database operation.
#include <string>
#include <utility>

namespace db {

// Ok, or failed with the error's text. "No row" is not a failure.
class Status {
public:
    static Status ok() { return Status(); }
    static Status failure(std::string message) {
        Status s;
        s.failed_ = true;
        s.error_ = std::move(message);
        return s;
    }
    bool failed() const { return failed_; }
    explicit operator bool() const { return !failed_; }  // true when ok
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

}  // namespace db
