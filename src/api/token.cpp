// The token list of tokens.json and the comparison of a presented token.
#include "api/token.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <boost/describe/members.hpp>
#include <boost/json.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cerrno>
#include <cstring>

#include "api/management.hpp"
#include "files/whole_file.hpp"
#include "text/result.hpp"
#include "text/ascii.hpp"

namespace api {
namespace {

// The member for `key`: the exact spelling first, then any spelling without regard to case.
const boost::json::value* member(const boost::json::object& entry, std::string_view key) {
    if (const auto* exact = entry.if_contains(key)) return exact;
    const boost::json::value* found = nullptr;
    for (const auto& m : entry) {
        const auto name = m.key();
        if (ascii::equalsIgnoreCase(name, key)) {
            found = &m.value();  // a later duplicate wins, as for the exact key
        }
    }
    return found;
}

using TokenList = text::Result<std::vector<token>>;

TokenList failure(const std::string& reason) { return text::fail<std::vector<token>>("tokens.json: " + reason); }

// The text member `key` of an entry ("" when missing or null), or why it is not one.
text::Result<std::string> readText(const boost::json::object& entry, std::string_view key) {
    const auto* value = member(entry, key);
    // Both sides of this result are texts, so the value is named explicitly.
    if (value == nullptr || value->is_null()) return {boost::system::in_place_value, std::string()};
    if (!value->is_string()) return text::fail<std::string>("member \"" + std::string(key) + "\" is not a text");
    return {boost::system::in_place_value, std::string(value->as_string())};
}

// One entry, its members found by the names of token's described fields.
text::Result<token> readEntry(const boost::json::object& item) {
    token entry;
    std::string wrong;
    boost::mp11::mp_for_each<boost::describe::describe_members<token, boost::describe::mod_public>>([&](auto field) {
        if (!wrong.empty()) return;
        auto value = readText(item, field.name);
        if (value) entry.*field.pointer = std::move(*value);
        else wrong = value.error();
    });
    if (!wrong.empty()) return text::fail<token>(std::move(wrong));
    auto role = readText(item, "Role");
    if (!role) return text::fail<token>(role.error());
    entry.Role = std::move(*role);
    return entry;
}

TokenList parseTokens(std::string_view text) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec) return failure(ec.message());
    std::vector<token> list;
    if (doc.is_null()) return list;
    if (!doc.is_array()) return failure("the content is not a list of entries");
    std::size_t index = 0;
    for (const auto& item : doc.as_array()) {
        ++index;
        if (item.is_null()) {
            list.emplace_back();
            continue;
        }
        if (!item.is_object()) return failure("entry " + std::to_string(index) + " is not an object");
        auto entry = readEntry(item.as_object());
        if (!entry) return failure("entry " + std::to_string(index) + ": " + entry.error());
        list.push_back(std::move(*entry));
    }
    return list;
}

// Compares in time that depends on the lengths only, never on where the texts differ.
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

}  // namespace

std::vector<token> getTokens(const char* file) {
    const auto text = files::readWholeFile(file);
    if (!text) {
        printError(text.error());
        return {};
    }
    auto list = parseTokens(*text);
    if (!list) {
        printError(list.error());
        return {};
    }
    return std::move(*list);
}

bool isListedToken(std::string_view presented, const char* file) {
    return listedToken(presented, file).has_value();
}

std::optional<token> listedToken(std::string_view presented, const char* file) {
    // Every entry is compared, so the time taken does not tell which one matched.
    std::optional<token> found;
    for (auto& entry : getTokens(file)) {
        if (!entry.Token.empty() && sameSecret(entry.Token, presented) && !found) found = std::move(entry);
    }
    return found;
}

Role roleNamed(std::string_view name) {
    if (name.empty() || name == "editor") return Role::editor;
    if (name == "viewer") return Role::viewer;
    if (name == "admin") return Role::admin;
    return Role::none;
}

std::string_view roleName(Role role) {
    switch (role) {
        case Role::viewer: return "viewer";
        case Role::editor: return "editor";
        case Role::admin: return "admin";
        case Role::none: break;
    }
    return "none";
}

namespace {

std::string presentedToken(const http::Request& r) {
    std::string presented(r.header("Authorization"));
    if (const auto at = presented.find("Bearer "); at != std::string::npos) {
        presented.erase(at, 7);
    }
    return presented;
}

}  // namespace

bool CheckToken(const http::Request& r, const char* file) { return isListedToken(presentedToken(r), file); }

std::optional<token> presentedEntry(const http::Request& r, const char* file) {
    constexpr std::string_view SCHEME = "Bearer ";
    const std::string_view header = r.header("Authorization");
    if (!header.starts_with(SCHEME) || header.size() == SCHEME.size()) return std::nullopt;
    return listedToken(header.substr(SCHEME.size()), file);
}

std::string tokenName(const http::Request& r, const char* file) {
    auto entry = presentedEntry(r, file);
    return entry ? std::move(entry->Name) : std::string();
}

}  // namespace api
