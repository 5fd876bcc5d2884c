/*
 * Looks up one query parameter with Boost.URL, decoding '+' as a space; an absent key and an
 * exception while reading the query both give nullopt.
 */
#include "http/query.hpp"

#include <boost/url/params_view.hpp>

namespace http {

std::optional<std::string> queryValue(std::string_view rawQuery, std::string_view key) {
    boost::urls::encoding_opts options;
    options.space_as_plus = true;
    try {
        const boost::urls::params_view params(rawQuery, options);
        const auto it = params.find(key);
        if (it == params.end()) return std::nullopt;
        return std::string((*it).value);
    } catch (const std::exception&) {
        return std::nullopt;  // a malformed query names no parameter
    }
}

}  // namespace http
