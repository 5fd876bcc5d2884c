#pragma once
// Content types: sniffed from a body's first bytes, or named by a file's extension.
#include <string>
#include <string_view>

namespace http {

// The standard MIME sniffing algorithm over the first 512 bytes;
// "application/octet-stream" when nothing matches.
std::string detectContentType(std::string_view data);

// The content type of a file name's extension, "" when unknown.
std::string mimeTypeByExtension(std::string_view filename);

}  // namespace http
