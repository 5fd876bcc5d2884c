#include "api/token.hpp"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <cerrno>
#include <cstring>
#include <optional>

#include "api/management.hpp"
#include "files/whole_file.hpp"

namespace api {
namespace {

// The member for `key`: the exact spelling first, then any spelling without regard to case.
const boost::json::value* member(const boost::json::object& entry, std::string_view key) {
    if (const auto* exact = entry.if_contains(key)) return exact;
    const boost::json::value* found = nullptr;
    for (const auto& m : entry) {
        const auto name = m.key();
        if (name.size() == key.size() && ::strncasecmp(name.data(), key.data(), key.size()) == 0) {
            found = &m.value();  // a later duplicate wins, as for the exact key
        }
    }
    return found;
}

bool readText(const boost::json::object& entry, std::string_view key, std::string& out,
              std::size_t index, std::string& error) {
    const auto* value = member(entry, key);
    if (value == nullptr || value->is_null()) return true;
    if (!value->is_string()) {
        error = "tokens.json: entry " + std::to_string(index) + ": member \"" + std::string(key) +
                "\" is not a text";
        return false;
    }
    out = std::string(value->as_string());
    return true;
}

std::optional<std::vector<token>> parseTokens(std::string_view text, std::string& error) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec) {
        error = "tokens.json: " + ec.message();
        return std::nullopt;
    }
    std::vector<token> list;
    if (doc.is_null()) return list;
    if (!doc.is_array()) {
        error = "tokens.json: the content is not a list of entries";
        return std::nullopt;
    }
    std::size_t index = 0;
    for (const auto& item : doc.as_array()) {
        ++index;
        token entry;
        if (item.is_null()) {
            list.push_back(entry);
            continue;
        }
        if (!item.is_object()) {
            error = "tokens.json: entry " + std::to_string(index) + " is not an object";
            return std::nullopt;
        }
        if (!readText(item.as_object(), "Name", entry.Name, index, error) ||
            !readText(item.as_object(), "Token", entry.Token, index, error)) {
            return std::nullopt;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

bool sameSecret(std::string_view a, std::string_view b) {
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::vector<token> getTokens(const char* file) {
    const auto text = files::readWholeFile(file);
    if (!text) {
        printError(text.error());
        return {};
    }
    std::string error;
    auto list = parseTokens(*text, error);
    if (!list) {
        printError(error);
        return {};
    }
    return std::move(*list);
}

bool CheckToken(const http::Request& r, const char* file) {
    std::string presented(r.header("Authorization"));
    if (const auto at = presented.find("Bearer "); at != std::string::npos) {
        presented.erase(at, 7);
    }
    bool granted = false;
    for (const auto& entry : getTokens(file)) {
        granted |= !entry.Token.empty() && sameSecret(entry.Token, presented);
    }
    return granted;
}

}  // namespace api
