/*
 * Drives http::detectContentType and http::mimeTypeByExtension through tables of inputs, each
 * paired with the exact type string it must return, one EXPECT per row labelled with the row's
 * name. The sniffing table fixes which leading bytes pick each type. It also fixes the
 * text-versus-binary choice for bytes that match no signature, and that only the first 512 bytes
 * are examined. The extension table fixes case-insensitive lookup, the use of the last extension
 * only, and an empty string for names without a known extension.
 */
#include <gtest/gtest.h>

#include "http/sniff.hpp"

namespace {

using namespace std::string_literals;

// One sniffing row holds a label that is printed on failure, the body bytes, and the full expected
// type, including any charset parameter.
struct Case {
    const char* name;
    std::string data;
    const char* type;
};

TEST(HttpSniff, DetectsTheStandardSignatures) {
    // Text results carry a utf-8 charset. So the empty body, a UTF-8 BOM, JSON and terminal escape
    // sequences all expect this same plain-text string, while the UTF-16 BOM rows name their own
    // charset.
    const char* html = "text/html; charset=utf-8";
    const char* text = "text/plain; charset=utf-8";
    // Rows whose bytes contain NUL use the s suffix, which builds a std::string from the whole
    // literal; a plain const char* would stop at the first NUL. Literals are split where a hex
    // escape is followed by a letter that is also a hex digit, as in "\x00" "asm", because
    // otherwise the escape would swallow that letter. The HTML rows expect plain text for "<pre>",
    // "<br/>" and a bare "<html".
    const Case cases[] = {
        {"empty", "", text},
        {"html in mixed case", "<HtMl><bOdY>blah</body></html>", html},
        {"doctype after whitespace", " \t\r\n<!DOCTYPE html>", html},
        {"comment", "<!-- note -->", html},
        {"paragraph", "<p>hi", html},
        {"tag needs space or >", "<pre>x</pre>", text},
        {"self-closing br is not matched", "<br/>", text},
        {"tag without its end", "<html", text},
        {"xml", "<?xml version=\"1.0\"?><a/>", "text/xml; charset=utf-8"},
        {"pdf", "%PDF-1.4\n", "application/pdf"},
        {"postscript", "%!PS-Adobe-3.0", "application/postscript"},
        {"utf-8 bom", "\xEF\xBB\xBFhello", text},
        {"utf-16be bom", "\xFE\xFF\x00\x41"s, "text/plain; charset=utf-16be"},
        {"utf-16le bom", "\xFF\xFE\x41\x00"s, "text/plain; charset=utf-16le"},
        {"gif", "GIF89a\x01\x00", "image/gif"},
        {"png", "\x89PNG\x0D\x0A\x1A\x0A\x00\x00"s, "image/png"},
        {"jpeg", "\xFF\xD8\xFF\xE0", "image/jpeg"},
        {"bmp", "BM\x10\x00", "image/bmp"},
        {"webp", "RIFF\x10\x00\x00\x00WEBPVP8 "s, "image/webp"},
        {"icon", "\x00\x00\x01\x00\x01\x00"s, "image/x-icon"},
        {"wave", "RIFF\x10\x00\x00\x00WAVEfmt "s, "audio/wave"},
        {"avi", "RIFF\x10\x00\x00\x00" "AVI LIST"s, "video/avi"},
        {"aiff", "FORM\x00\x00\x00\x00" "AIFFCOMM"s, "audio/aiff"},
        {"mp3", "ID3\x03\x00", "audio/mpeg"},
        {"ogg", "OggS\x00\x02"s, "application/ogg"},
        {"midi", "MThd\x00\x00\x00\x06\x00\x01"s, "audio/midi"},
        {"webm", "\x1A\x45\xDF\xA3\x01"s, "video/webm"},
        {"mp4", "\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00mp42isom"s, "video/mp4"},
        {"woff", "wOFF\x00\x01"s, "font/woff"},
        {"woff2", "wOF2\x00\x01"s, "font/woff2"},
        {"ttf", "\x00\x01\x00\x00\x00\x0B"s, "font/ttf"},
        {"otf", "OTTO\x00\x0B"s, "font/otf"},
        {"font collection", "ttcf\x00\x01"s, "font/collection"},
        {"eot", std::string(34, '\x01') + "LP", "application/vnd.ms-fontobject"},
        {"gzip", "\x1F\x8B\x08\x00"s, "application/x-gzip"},
        {"zip", "PK\x03\x04\x14\x00"s, "application/zip"},
        {"rar", "Rar!\x1A\x07\x00\xCF"s, "application/x-rar-compressed"},
        {"rar 5", "Rar!\x1A\x07\x01\x00"s, "application/x-rar-compressed"},
        {"wasm", "\x00" "asm\x01\x00\x00\x00"s, "application/wasm"},
        {"json is text", R"({"id":1,"name":"Б"})", text},
        {"escape and form feed are text", "\x1B[31mred\x0C", text},
        {"nul is binary", "abc\x00"s, "application/octet-stream"},
        {"vertical tab is binary", "a\x0B", "application/octet-stream"},
        {"only the first 512 bytes count", std::string(512, 'a') + "\x01", text},
    };
    // The last row puts 512 'a' bytes before a control byte at offset 512. It still expects text
    // because that byte lies past the sniffed prefix.
    for (const auto& c : cases) EXPECT_EQ(http::detectContentType(c.data), c.type) << c.name;
}

// Lookup ignores letter case, as "PAGE.HTML" and "site.Css" show, and uses only the last
// extension, so "app.js.map" gives application/json.
TEST(HttpMime, MapsExtensionsWithoutRegardToCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"site.css", "text/css; charset=utf-8"},
        {"PAGE.HTML", "text/html; charset=utf-8"},
        {"a.htm", "text/html; charset=utf-8"},
        {"app.js", "text/javascript; charset=utf-8"},
        {"mod.mjs", "text/javascript; charset=utf-8"},
        {"data.json", "application/json"},
        {"models.txt", "text/plain; charset=utf-8"},
        {"list.csv", "text/csv; charset=utf-8"},
        {"feed.xml", "text/xml; charset=utf-8"},
        {"logo.svg", "image/svg+xml"},
        {"a.png", "image/png"},
        {"a.gif", "image/gif"},
        {"a.jpg", "image/jpeg"},
        {"a.jpeg", "image/jpeg"},
        {"a.webp", "image/webp"},
        {"a.avif", "image/avif"},
        {"favicon.ico", "image/vnd.microsoft.icon"},
        {"doc.pdf", "application/pdf"},
        {"m.wasm", "application/wasm"},
        {"f.woff", "font/woff"},
        {"f.woff2", "font/woff2"},
        {"f.ttf", "font/ttf"},
        {"f.otf", "font/otf"},
        {"app.js.map", "application/json"},
        {"week.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"static/css/site.Css", "text/css; charset=utf-8"},
        {"noext", ""},
        {"dir.d/noext", ""},
        {"a.unknown", ""},
        {".", ""},
    };
    // A name with no extension, an unknown extension, "." alone, or a dot only inside a directory
    // name expects an empty string rather than a fallback type.
    for (const auto& [name, type] : cases) EXPECT_EQ(http::mimeTypeByExtension(name), type) << name;
}

}  // namespace
