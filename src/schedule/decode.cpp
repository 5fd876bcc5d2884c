/*
 * Reads single JSON values for the decoders. Each reader returns the caller's kept value on null,
 * the value when its kind fits, and otherwise a failure naming the wanted kind. parse turns a
 * whole text into one value before any of them run.
 */
#include "schedule/decode.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/parse_options.hpp>

#include "text/ascii.hpp"

namespace schedule::decode {

bool keyIs(std::string_view key, std::string_view name) { return ascii::equalsIgnoreCase(key, name); }

Result<std::string> text(const boost::json::value& v, std::string kept) {
    // Both sides of this result are texts, so the value is named explicitly.
    if (v.is_null()) return {boost::system::in_place_value, std::move(kept)};
    if (!v.is_string()) return fail<std::string>("want a text");
    return {boost::system::in_place_value, std::string(v.get_string().data(), v.get_string().size())};
}

Result<std::uint64_t> count(const boost::json::value& v, std::uint64_t kept) {
    if (v.is_null()) return kept;
    if (v.is_uint64()) return v.get_uint64();
    // Boost stores a parsed integer that fits as signed, so this is the usual path for ordinary
    // counts. A negative one fails, and so does any number written with a fraction or exponent,
    // even 3.0, since it is stored as a double.
    if (v.is_int64() && v.get_int64() >= 0) return static_cast<std::uint64_t>(v.get_int64());
    return fail<std::uint64_t>("want a whole number from 0 to 18446744073709551615");
}

Result<bool> boolean(const boost::json::value& v, bool kept) {
    if (v.is_null()) return kept;
    if (!v.is_bool()) return fail<bool>("want true or false");
    return v.get_bool();
}

Result<boost::json::value> parse(std::string_view text) {
    boost::json::parse_options opt;
    opt.allow_invalid_utf8 = true;
    // Documents nested deeper than this fail as a parse error rather than being read.
    opt.max_depth = 10000;
    boost::system::error_code ec;
    boost::json::value doc = boost::json::parse(text, ec, {}, opt);
    if (ec) return fail<boost::json::value>("not valid JSON: " + ec.message());
    return doc;
}

}  // namespace schedule::decode
