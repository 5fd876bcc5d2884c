#pragma once
#include <functional>

#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace http {

using Handler = std::function<void(ResponseWriter&, const Request&)>;

}  // namespace http
