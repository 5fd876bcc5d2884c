#pragma once
// The HTTP/1.1 server: one thread per accepted connection.
#include <string>

#include "http/handler.hpp"

namespace http {

// Listens on `address` (":8080", "127.0.0.1:8080", "[::1]:8080") and serves every
// request with `handler` until the process ends. Returns only when listening fails,
// with the reason.
std::string listenAndServe(const std::string& address, Handler handler);

}  // namespace http
