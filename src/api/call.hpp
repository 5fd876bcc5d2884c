#pragma once
// What a route's handler is given, and what it is: one function from a Call to
// an Outcome (a reply or an API error). The route table (route_table.cpp) names
// the handler of every pattern and method.
#include <string>

#include "api/reply.hpp"
#include "api/repository.hpp"
#include "http/request.hpp"

namespace api {

struct Call {
    const http::Request& request;
    Repository& repository;
    std::string remainder;  // the path with the first occurrence of the route's pattern removed
};

using RouteHandler = Outcome (*)(const Call&);

}  // namespace api
