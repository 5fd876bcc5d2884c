#pragma once
// The request multiplexer: exact and subtree patterns, longest subtree wins,
// redirects to the clean path and to the path with its trailing slash added.
#include <map>
#include <string>

#include "http/handler.hpp"

namespace http {

class ServeMux {
public:
    // A pattern ending in "/" is a subtree; any other is an exact path.
    void handle(std::string pattern, Handler handler);
    void serve(ResponseWriter& w, const Request& r) const;

private:
    std::map<std::string, Handler> exact_;
    std::map<std::string, Handler> subtrees_;
};

}  // namespace http
