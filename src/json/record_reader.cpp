#include "json/record.hpp"

namespace json::detail {

std::string readFields(std::string_view body, std::span<const FieldRef>) {
    if (body.empty()) return "unexpected end of JSON input";
    return "not implemented";
}

}  // namespace json::detail
