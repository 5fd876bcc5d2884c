#pragma once
// Looking up a header by name in a list of headers, the one rule for requests
// and replies alike: names are compared without regard to ASCII case.
#include <string_view>
#include <vector>

#include "http/request.hpp"

namespace http {

bool sameHeaderName(std::string_view a, std::string_view b);

// The first header of that name, or nullptr.
const Header* findHeader(const std::vector<Header>& headers, std::string_view name);

// The first value of the header, "" when absent.
std::string_view headerValue(const std::vector<Header>& headers, std::string_view name);

}  // namespace http
