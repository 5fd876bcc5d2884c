// Reading an id by a route's rule.
#include "api/resources.hpp"

namespace api {

IdResult readId(std::string_view text, const IdRule& rule) {
    const ParsedId parsed = parseId(text);
    if (!parsed) return refusal(texts::BAD_ID, rule.parseFailure, parsed.error());
    if (*parsed < 0 && !rule.negativePasses) return refusal(texts::BAD_ID);
    return *parsed;
}

}  // namespace api
