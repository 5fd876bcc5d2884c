#include "api/management.hpp"

#include <unistd.h>

#include <string>

namespace api {

// Placeholder bodies; the real reporters come with the server shell.
void showAPIRequest(const http::Request&) {}
void showError(const http::Request&, std::string_view) {}
void PrintConsole(std::string_view) {}
void printError(std::string_view) {}
void consoleLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    (void)::write(1, line.data(), line.size());
}

}  // namespace api
