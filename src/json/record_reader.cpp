// Reads one record from a request body with a streaming parser, so nothing but the
// record's own texts is allocated and only the first JSON value is looked at.
#include <boost/json/basic_parser_impl.hpp>

#include <cstring>

#include "json/record.hpp"
#include "json/surrogates.hpp"
#include "json/utf8.hpp"
#include "text/ascii.hpp"

namespace json::detail {
namespace {

using boost::json::string_view;
using boost::system::error_code;

// Letter case folded the way the standard platform matches member names: ASCII by
// its upper case, and the few other characters whose case mapping lands on an ASCII
// letter (long s, Kelvin sign, dotted and dotless i). Returns false for anything
// that can never match a field name.
bool foldedEqual(std::string_view key, std::string_view name) {
    // k walks the key while the loop walks the name; a non-ASCII key byte matches only when a
    // listed sequence starts there and the name wants its letter. Worked: key E2 84 AA "ind"
    // against name kind uses 3 bytes for K, then one each for i, n, d, reaching k = 6 = key size,
    // so true. Any leftover key bytes fail the last check.
    std::size_t k = 0;
    for (char n : name) {
        if (k >= key.size()) return false;
        const char c = key[k];
        const char want = ascii::toUpper(n);
        if (static_cast<unsigned char>(c) < 0x80) {
            if (ascii::toUpper(c) != want) return false;
            ++k;
            continue;
        }
        std::string_view rest = key.substr(k);
        auto starts = [&](const char* s) { return rest.substr(0, std::strlen(s)) == s; };
        if (want == 'S' && starts("\xC5\xBF")) k += 2;            // U+017F
        else if (want == 'K' && starts("\xE2\x84\xAA")) k += 3;   // U+212A
        else if (want == 'I' && (starts("\xC4\xB0") || starts("\xC4\xB1"))) k += 2;  // U+0130, U+0131
        else return false;
    }
    return k == key.size();
}

// Handler for Boost.JSON's basic_parser: depth_ is 0 before the top-level object, 1 inside it and
// higher inside a skipped value. field_ is the field named by the current depth-1 member, or null
// for an unknown one. At depth 0 only an object or null is accepted.
class RecordHandler {
public:
    // basic_parser takes its size limits from the handler; the largest size_t leaves them
    // unlimited, while nesting is bounded by max_depth in the options.
    static constexpr std::size_t max_object_size = std::size_t(-1);
    static constexpr std::size_t max_array_size = std::size_t(-1);
    static constexpr std::size_t max_key_size = std::size_t(-1);
    static constexpr std::size_t max_string_size = std::size_t(-1);

    explicit RecordHandler(std::span<const FieldRef> fields) : fields_(fields) {}

    std::string reason;

    bool on_document_begin(error_code&) { return true; }
    bool on_document_end(error_code&) { return true; }

    bool on_object_begin(error_code& ec) {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        // At depth 1 an object is a member's value and is allowed only for an unknown member;
        // deeper, everything is already being skipped.
        if (!valueIgnored()) return fail(ec, "an object");
        ++depth_;
        return true;
    }
    bool on_object_end(std::size_t, error_code&) {
        --depth_;
        // Clearing field_ here means that after a nested skipped object the next key must set it
        // again.
        field_ = nullptr;
        return true;
    }
    bool on_array_begin(error_code& ec) {
        if (depth_ == 0 || !valueIgnored()) return fail(ec, "an array");
        ++depth_;
        return true;
    }
    bool on_array_end(std::size_t, error_code&) {
        --depth_;
        return true;
    }

    // Only depth-1 keys are gathered; nested keys never name a field.
    bool on_key_part(string_view s, std::size_t, error_code&) {
        if (depth_ == 1) key_.append(s.data(), s.size());
        return true;
    }
    bool on_key(string_view s, std::size_t, error_code&) {
        if (depth_ != 1) return true;
        key_.append(s.data(), s.size());
        field_ = find(key_);
        key_.clear();
        return true;
    }

    bool on_string_part(string_view s, std::size_t, error_code& ec) {
        if (depth_ == 0) return fail(ec, "a string");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Text) return fail(ec, "a string");
        text_.append(s.data(), s.size());
        return true;
    }
    bool on_string(string_view s, std::size_t, error_code& ec) {
        if (depth_ == 0) return fail(ec, "a string");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Text) return fail(ec, "a string");
        text_.append(s.data(), s.size());
        auto& target = *static_cast<std::string*>(field_->target);
        // Clearing first makes a later duplicate member replace the earlier value; invalid UTF-8
        // let through by the parser options becomes U+FFFD here.
        target.clear();
        appendValidUtf8(target, text_);
        text_.clear();
        return true;
    }

    bool on_number_part(string_view s, error_code&) {
        // Only the first fragment carries the sign, and on_int64 gets just the last fragment's
        // text, so the sign is kept in negative_ between calls.
        if (number_.empty() && !s.empty()) negative_ = s.front() == '-';
        number_.append(s.data(), s.size());
        return true;
    }
    bool on_int64(std::int64_t i, string_view s, error_code& ec) {
        bool negative = number_.empty() ? (!s.empty() && s.front() == '-') : negative_;
        number_.clear();
        if (depth_ == 0) return fail(ec, "a number");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Unsigned) return fail(ec, "a number");
        // Checking the sign of the text too rejects -0, which parses as the int64 0.
        if (negative || i < 0) return fail(ec, "a negative number");
        *static_cast<std::uint64_t*>(field_->target) = static_cast<std::uint64_t>(i);
        return true;
    }
    bool on_uint64(std::uint64_t u, string_view, error_code& ec) {
        number_.clear();
        if (depth_ == 0) return fail(ec, "a number");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Unsigned) return fail(ec, "a number");
        *static_cast<std::uint64_t*>(field_->target) = u;
        return true;
    }
    bool on_double(double, string_view, error_code& ec) {
        number_.clear();
        if (depth_ == 0) return fail(ec, "a number");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Unsigned) return fail(ec, "a number");
        // Fractions, exponent forms and integers too large for uint64 arrive as doubles, so an
        // unsigned field refuses every one.
        return fail(ec, "a number that is not a whole number in range");
    }
    bool on_bool(bool b, error_code& ec) {
        if (depth_ == 0) return fail(ec, "a boolean");
        if (valueIgnored()) return true;
        if (field_->kind != FieldKind::Flag) return fail(ec, "a boolean");
        *static_cast<bool*>(field_->target) = b;
        return true;
    }
    bool on_null(error_code&) { return true; }  // null leaves the field (or record) as it is

    bool on_comment_part(string_view, error_code&) { return true; }
    bool on_comment(string_view, error_code&) { return true; }

private:
    // A value nobody asked for: inside an unknown member or deeper.
    bool valueIgnored() const { return depth_ != 1 || field_ == nullptr; }

    // Setting ec and returning false stops the parser; readFields then gives reason instead of the
    // error's own message.
    bool fail(error_code& ec, const char* what) {
        if (depth_ == 0 || field_ == nullptr) reason = std::string("cannot read ") + what + " into a record";
        else reason = std::string("cannot read ") + what + " into field " + std::string(field_->name);
        ec = boost::json::error::syntax;  // stops the parser; `reason` tells why
        return false;
    }

    // Exact spelling is tried on every field before any folded match, so a field named exactly
    // like the key wins over one matching only by case.
    const FieldRef* find(std::string_view key) const {
        for (const FieldRef& f : fields_)
            if (f.name == key) return &f;
        for (const FieldRef& f : fields_)
            if (foldedEqual(key, f.name)) return &f;
        return nullptr;
    }

    std::span<const FieldRef> fields_;
    int depth_ = 0;
    const FieldRef* field_ = nullptr;
    std::string key_, text_, number_;
    bool negative_ = false;
};

}  // namespace

text::Result<void> readFields(std::string_view body, std::span<const FieldRef> fields) {
    if (body.empty()) return "empty body";
    // A lone surrogate escape reads as U+FFFD instead of failing the record.
    const std::optional<std::string> repaired = replaceLoneSurrogates(body);
    // repaired outlives the parser in this scope, so body may point into it.
    if (repaired) body = *repaired;
    boost::json::parse_options options;
    options.allow_invalid_utf8 = true;  // replaced by U+FFFD like the standard platform does
    options.max_depth = 10000;
    boost::json::basic_parser<RecordHandler> parser(options, fields);
    error_code ec;
    // With more set to true the parser stops after the first complete value and leaves the rest
    // unread. A body cut short inside a value is finished by the second call with more false,
    // which then reports the incomplete JSON.
    parser.write_some(true, body.data(), body.size(), ec);
    if (!ec && !parser.done()) parser.write_some(false, nullptr, 0, ec);
    if (ec) {
        if (!parser.handler().reason.empty()) return parser.handler().reason;
        return "malformed JSON: " + ec.message();
    }
    return {};
}

}  // namespace json::detail
