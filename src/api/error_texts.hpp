#pragma once
// The texts of the API's error replies. Clients compare them (the pages translate
// them), so each is written here once.
#include <string_view>

namespace api::texts {

inline constexpr std::string_view BAD_ID = "strconv error";  // an id that is no number or out of bounds
inline constexpr std::string_view NOT_SUPPORTED = "This method is not supported";
inline constexpr std::string_view NOT_GET = "It is not GET method";
inline constexpr std::string_view DATABASE = "database error";  // a read that failed
inline constexpr std::string_view UNAUTHORIZED = "unauthorized";  // the access rule's refusal
inline constexpr std::string_view FORBIDDEN = "forbidden";  // a listed token without the role the request needs
inline constexpr std::string_view UNDEFINED_DAY = "undefined day error";
inline constexpr std::string_view NO_SUBJECT = "error getting subject";
inline constexpr std::string_view UNKNOWN_LOAD = "unknown load";  // /api/load/ with neither group/ nor teacher/
// The module and cycle endpoints both answer a missing row with this text.
inline constexpr std::string_view NO_MODULE_ROW = "error getting teacher";

}  // namespace api::texts
