/*
 * Answers a request's header lookups through the shared header-list helpers, over its own headers.
 */
#include "http/request.hpp"

#include "http/header_list.hpp"

namespace http {

std::string_view Request::header(std::string_view name) const { return headerValue(headers, name); }

bool Request::hasHeader(std::string_view name) const { return findHeader(headers, name) != nullptr; }

}  // namespace http
