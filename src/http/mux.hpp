#pragma once
// The request multiplexer: exact and subtree patterns, longest subtree wins,
// redirects to the clean path and to the path with its trailing slash added.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "http/handler.hpp"

namespace http {

class ServeMux {
public:
    // A pattern ending in "/" is a subtree; any other is an exact path.
    void handle(std::string pattern, Handler handler);
    void serve(ResponseWriter& w, const Request& r) const;
    // The registered pattern that serves `r`; "" when it is redirected or nothing
    // serves it. A bounded name for a request, as the metrics page counts them.
    std::string_view patternOf(const Request& r) const;

private:
    using Entry = std::pair<const std::string, Handler>;
    const Entry* matchEntry(std::string_view path) const;
    const Handler* match(std::string_view path) const;
    bool wantsSlash(std::string_view path) const;

    std::map<std::string, Handler, std::less<>> exact_;
    std::map<std::string, Handler, std::less<>> subtrees_;
};

}  // namespace http
