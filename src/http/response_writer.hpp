#pragma once
// The reply a handler builds. The body is buffered; the server sends it when the
// handler returns. A reply without a Content-Type gets one sniffed from its body.
#include <string>
#include <string_view>
#include <vector>

#include "http/request.hpp"

namespace http {

class ResponseWriter {
public:
    // Replaces every earlier value of the header (name compared without regard to case).
    void setHeader(std::string_view name, std::string value);
    void addHeader(std::string_view name, std::string value);
    void delHeader(std::string_view name);
    std::string_view header(std::string_view name) const;  // first value or ""
    bool hasHeader(std::string_view name) const;

    // Sets the status; only the first call counts. Writing a body implies 200.
    void writeHeader(int status);
    void write(std::string_view data);
    // The same, taking over the text when nothing was written yet (no copy).
    void write(std::string&& data);
    void write(const char* data) { write(std::string_view(data)); }

    int status() const { return status_ == 0 ? 200 : status_; }
    bool statusWritten() const { return status_ != 0; }
    const std::string& body() const { return body_; }
    std::string& mutableBody() { return body_; }
    const std::vector<Header>& headers() const { return headers_; }

private:
    int status_ = 0;
    std::vector<Header> headers_;
    std::string body_;
};

}  // namespace http
