/*
 * Case-insensitive header lookup by a linear scan in list order, so when a name repeats, the
 * earlier entry hides the later ones from both functions.
 */
#include "http/header_list.hpp"

#include "text/ascii.hpp"

namespace http {

bool sameHeaderName(std::string_view a, std::string_view b) { return ascii::equalsIgnoreCase(a, b); }

const Header* findHeader(const std::vector<Header>& headers, std::string_view name) {
    for (const auto& h : headers) {
        if (sameHeaderName(h.name, name)) return &h;
    }
    return nullptr;
}

std::string_view headerValue(const std::vector<Header>& headers, std::string_view name) {
    const Header* h = findHeader(headers, name);
    return h ? std::string_view(h->value) : std::string_view();
}

}  // namespace http
