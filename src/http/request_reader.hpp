/*
 * Fills a caller-owned Request as Beast parses: the request line sets method and target, each
 * field is appended to headers in arrival order, and body and chunk data are appended to the body.
 * Along the way it counts Host fields, notes an Expect of 100-continue and keeps the minor
 * version, so the session can check them once the headers are in.
 */
#pragma once
// Beast's parser, reading a request straight into a Request without an
// intermediate field table. Used by the connection sessions only.
#include <cstdint>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/field.hpp>
#include <boost/optional/optional.hpp>

#include "http/request.hpp"
#include "text/ascii.hpp"

namespace http {

class RequestReader : public boost::beast::http::basic_parser<true> {
public:
    // The Request must outlive the reader; it is written through a reference and never cleared
    // here, so the caller empties it first.
    explicit RequestReader(Request& r) : r_(r) {}
    int minor() const { return minor_; }
    int hostCount() const { return hosts_; }
    bool expectsContinue() const { return expectContinue_; }

private:
    using error_code = boost::system::error_code;
    using string_view = boost::beast::string_view;

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int version,
                         error_code&) override {
        r_.method.assign(method.data(), method.size());
        r_.target.assign(target.data(), target.size());
        // Beast encodes HTTP/1.1 as 11, so the remainder 1 is the minor version; 10 gives 0.
        minor_ = version % 10;
    }
    void on_response_impl(int, string_view, int, error_code&) override {}
    void on_field_impl(boost::beast::http::field f, string_view name, string_view value, error_code&) override {
        if (f == boost::beast::http::field::host) ++hosts_;
        if (f == boost::beast::http::field::expect && ascii::equalsIgnoreCase(value, "100-continue")) {
            expectContinue_ = true;
        }
        r_.headers.push_back({std::string(name.data(), name.size()), std::string(value.data(), value.size())});
    }
    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
        // A Content-Length, when given, reserves the body once; a chunked body has no length and
        // grows by appends.
        if (length) r_.body.reserve(static_cast<std::size_t>(*length));
    }
    std::size_t on_body_impl(string_view body, error_code&) override {
        r_.body.append(body.data(), body.size());
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code&) override {
        r_.body.append(body.data(), body.size());
        return body.size();
    }
    void on_finish_impl(error_code&) override {}

    Request& r_;
    int minor_ = 1;
    int hosts_ = 0;
    bool expectContinue_ = false;
};

}  // namespace http
