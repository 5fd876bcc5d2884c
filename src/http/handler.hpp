#pragma once
// What every route of the multiplexer is: a function that fills the reply to a request.
#include <functional>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace http {

using Handler = std::function<void(ResponseWriter&, const Request&)>;

}  // namespace http
