/*
 * Reads a remainder as an id by its IdRule; text that is no number, or a negative the rule
 * refuses, gets the bad-id reply and no id.
 */
#include "api/resource_route.hpp"

namespace api {

std::optional<std::int64_t> readId(http::ResponseWriter& w, const http::Request& r, const IdRule& rule,
                                   std::string_view remainder) {
    const ParsedId parsed = parseId(remainder);
    if (!parsed) {
        reportFailure(r, rule.parseFailure, parsed.error());
        replyError(w, texts::BAD_ID);
        return std::nullopt;
    }
    if (*parsed < 0 && !rule.negativePasses) {
        replyError(w, texts::BAD_ID);
        return std::nullopt;
    }
    return *parsed;
}

}  // namespace api
