#pragma once
// What a fallible step returns when its failure is told in words: the value, or
// the text of the error. The database layer keeps its own error-code result
// (db/error.hpp); API handlers answer with api::Outcome (api/reply.hpp).
#include <string>

#include <boost/system/result.hpp>

namespace text {

template <class T>
using Result = boost::system::result<T, std::string>;

template <class T = void>
Result<T> fail(std::string why) {
    return Result<T>(boost::system::in_place_error, std::move(why));
}

}  // namespace text
