#include "schedule/decode.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/parse_options.hpp>

#include "text/ascii.hpp"

namespace schedule::decode {

bool keyIs(std::string_view key, std::string_view name) { return ascii::equalsIgnoreCase(key, name); }

bool text(const boost::json::value& v, std::string& out) {
    if (v.is_null()) return true;
    if (!v.is_string()) return false;
    out.assign(v.get_string().data(), v.get_string().size());
    return true;
}

bool count(const boost::json::value& v, std::uint64_t& out) {
    if (v.is_null()) return true;
    if (v.is_uint64()) {
        out = v.get_uint64();
        return true;
    }
    if (v.is_int64() && v.get_int64() >= 0) {
        out = static_cast<std::uint64_t>(v.get_int64());
        return true;
    }
    return false;
}

bool boolean(const boost::json::value& v, bool& out) {
    if (v.is_null()) return true;
    if (!v.is_bool()) return false;
    out = v.get_bool();
    return true;
}

Result<boost::json::value> parse(std::string_view text) {
    boost::json::parse_options opt;
    opt.allow_invalid_utf8 = true;
    opt.max_depth = 10000;
    boost::system::error_code ec;
    boost::json::value doc = boost::json::parse(text, ec, {}, opt);
    if (ec) return fail<boost::json::value>("not valid JSON: " + ec.message());
    return doc;
}

}  // namespace schedule::decode
