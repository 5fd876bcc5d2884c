#pragma once
// What the generator's fallible steps return: the value, or the text of the error.
#include <string>

#include <boost/system/result.hpp>

namespace schedule {

template <class T>
using Result = boost::system::result<T, std::string>;

template <class T = void>
Result<T> failed(std::string why) {
    return Result<T>(boost::system::in_place_error, std::move(why));
}

}  // namespace schedule
