#pragma once
// Temporary stand-in until the database layer lands.
#include <string>
#include <string_view>
namespace settings {
struct Stub { std::string open(std::string_view) { return ""; } };
inline Stub DB;
}
