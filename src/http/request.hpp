#pragma once
// What a handler sees of an HTTP request: everything is already read and decoded.
#include <string>
#include <string_view>
#include <vector>

namespace http {

struct Header {
    std::string name;
    std::string value;
};

struct Request {
    std::string method;      // as sent, case kept ("GET", "UPDATE", "get", ...)
    std::string target;      // the request target as sent
    std::string path;        // percent-decoded path, without the query
    std::string rawQuery;    // the query string as sent, without "?"
    std::vector<Header> headers;  // in arrival order, names as sent
    std::string body;        // read whole
    std::string remoteAddr;  // "1.2.3.4:5678" or "[::1]:5678"

    // First value of the header (name compared without regard to case), "" when absent.
    std::string_view header(std::string_view name) const;
    bool hasHeader(std::string_view name) const;
};

}  // namespace http
