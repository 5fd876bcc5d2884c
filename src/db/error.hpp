#pragma once
// The errors of the database layer: one error category whose values are MariaDB's
// own error numbers (server errors 1000-1999 and 4000-, client errors 2000-2999),
// so callers and logs keep the number the server or client gave, plus a few numbers
// below 1000 for what the layer itself refuses.
#include <boost/system/error_code.hpp>
#include <boost/system/result.hpp>

namespace db {

// The layer's own failures; MariaDB's numbers never fall in this range.
enum class Errc {
    closed = 1,         // the handle was never opened or its opening failed
    poolTimeout = 2,    // no pooled connection became free in time
    unknown = 3,        // the client reported a failure without a number
};

const boost::system::error_category& category();

// An error of the category: `number` is a MariaDB error number or an Errc value.
inline boost::system::error_code makeError(int number) { return {number, category()}; }
inline boost::system::error_code makeError(Errc e) { return makeError(static_cast<int>(e)); }

// What every database operation returns: the value, or the error.
template <class T>
using Result = boost::system::result<T>;

}  // namespace db
