#pragma once
// The generator's name for the one text-error result (text/result.hpp).
#include "text/result.hpp"

namespace schedule {

using text::Result;

// The generator's spelling of text::fail, kept for the files that use it.
template <class T = void>
Result<T> failed(std::string why) {
    return text::fail<T>(std::move(why));
}

}  // namespace schedule
