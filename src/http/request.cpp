#include "http/request.hpp"

#include <strings.h>

namespace http {
namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string_view Request::header(std::string_view name) const {
    for (const auto& h : headers) {
        if (sameName(h.name, name)) return h.value;
    }
    return {};
}

bool Request::hasHeader(std::string_view name) const {
    for (const auto& h : headers) {
        if (sameName(h.name, name)) return true;
    }
    return false;
}

}  // namespace http
