/*
 * Maps a file name's extension to a Content-Type by a linear search of a fixed table, with a
 * charset added for text types. A name with an unknown or missing extension gets an empty string.
 */
#include <array>
#include <string>

#include "http/sniff.hpp"
#include "text/ascii.hpp"

namespace http {
namespace {

struct MimeEntry {
    std::string_view extension;  // lower case, with the dot
    std::string_view type;
};

constexpr std::array<MimeEntry, 31> kTypes{{
    {".avif", "image/avif"},
    {".bmp", "image/bmp"},
    {".css", "text/css; charset=utf-8"},
    {".csv", "text/csv; charset=utf-8"},
    {".gif", "image/gif"},
    {".gz", "application/gzip"},
    {".htm", "text/html; charset=utf-8"},
    {".html", "text/html; charset=utf-8"},
    {".ico", "image/vnd.microsoft.icon"},
    {".jpeg", "image/jpeg"},
    {".jpg", "image/jpeg"},
    {".js", "text/javascript; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".mp3", "audio/mpeg"},
    {".mp4", "video/mp4"},
    {".otf", "font/otf"},
    {".pdf", "application/pdf"},
    {".png", "image/png"},
    {".svg", "image/svg+xml"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
    {".wasm", "application/wasm"},
    {".webm", "video/webm"},
    {".webp", "image/webp"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {".xml", "text/xml; charset=utf-8"},
    {".zip", "application/zip"},
}};

}  // namespace

std::string mimeTypeByExtension(std::string_view filename) {
    // The extension starts at the last dot of the last path element.
    std::size_t dot = filename.find_last_of("./");
    // find_last_of stops at a dot or a slash, whichever comes later, so a dot that appears only in
    // a directory name, as in "a.d/file", yields no extension.
    if (dot == std::string_view::npos || filename[dot] != '.') return {};
    std::string_view ext = filename.substr(dot);
    // Nothing over eight characters, dot included, is in the table, so the lower-casing copy and
    // the search are skipped.
    if (ext.size() > 8) return {};
    // Lower-casing lets ".PNG" match ".png".
    const std::string lower = ascii::toLower(ext);
    for (const auto& entry : kTypes) {
        if (entry.extension == lower) return std::string(entry.type);
    }
    return {};
}

}  // namespace http
