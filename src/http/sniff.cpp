/*
 * Picks a content type for a reply body by checking its first bytes against fixed signature tables
 * in a set order, then falls back to a text-or-binary guess. detectContentType cuts the input to
 * kSniffLen and skips leading whitespace for the markup checks only. It then tries HTML tags, XML,
 * exact prefixes, masked patterns and the mp4 and EOT checks. The first match wins, so the order
 * of the calls and of the table entries decides any overlap.
 */
#include "http/sniff.hpp"

#include <array>

#include "text/ascii.hpp"

namespace http {
namespace {

constexpr std::size_t kSniffLen = 512;

// Only these five bytes are skipped before the markup checks; any other byte, vertical tab (0x0B)
// included, ends the skip.
bool isWhitespace(unsigned char c) {
    return c == '\t' || c == '\n' || c == '\x0c' || c == '\r' || c == ' ';
}

// An HTML tag: compared without regard to ASCII case, then a space or '>' must
// follow.
bool matchesTag(std::string_view data, std::string_view tag) {
    // The tag and one byte after it must be present, so a tag at the very end of the sniffed bytes
    // does not count. "<a>" matches "<A" because case is ignored, but "<abbr" does not, since 'b'
    // is neither a space nor '>'.
    if (data.size() < tag.size() + 1) return false;
    if (!ascii::equalsIgnoreCase(data.substr(0, tag.size()), tag)) return false;
    char next = data[tag.size()];
    return next == ' ' || next == '>';
}

// Each data byte is ANDed with its mask byte before it is compared with the pattern, so a zero
// mask byte paired with a zero pattern byte accepts any byte there. Data shorter than the pattern
// never matches, and the mask is indexed as far as the pattern, so both must be the same length,
// as every entry here is.
bool matchesMasked(std::string_view data, std::string_view pattern, std::string_view mask) {
    if (data.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if ((static_cast<unsigned char>(data[i]) & static_cast<unsigned char>(mask[i])) !=
            static_cast<unsigned char>(pattern[i])) {
            return false;
        }
    }
    return true;
}

// An ISO base media file whose "ftyp" box names an mp4 brand.
bool isMp4(std::string_view data) {
    // The first box's size is read big-endian from bytes 0 to 3, so 00 00 00 18 gives 24. The box
    // must fit in the sniffed bytes and be a multiple of 4, which keeps every 4-byte brand slot
    // from offset 8 wholly inside it.
    if (data.size() < 12) return false;
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
    std::uint32_t boxSize = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    if (data.size() < boxSize || boxSize % 4 != 0) return false;
    if (data.substr(4, 4) != "ftyp") return false;
    for (std::size_t st = 8; st < boxSize; st += 4) {
        if (st == 12) continue;  // the version of the major brand
        if (data.substr(st, 3) == "mp4") return true;
    }
    return false;
}

// Control bytes other than tab, LF, FF, CR and ESC mark a body as binary; bytes from 0x20 up never
// do, so UTF-8 text stays text.
bool isBinaryByte(unsigned char b) {
    return b <= 0x08 || b == 0x0B || (b >= 0x0E && b <= 0x1A) || (b >= 0x1C && b <= 0x1F);
}

using namespace std::string_view_literals;

// A literal prefix, compared against the untrimmed bytes, so it must start at byte 0.
struct Exact {
    std::string_view prefix;
    const char* type;
};

// Signatures tried in order after the HTML and XML ones; masked ones are below.
constexpr std::array kExactBeforeImages = {
    Exact{"%PDF-"sv, "application/pdf"},
    Exact{"%!PS-Adobe-"sv, "application/postscript"},
};

constexpr std::array kHtmlTags = {
    "<!DOCTYPE HTML"sv, "<HTML"sv, "<HEAD"sv, "<SCRIPT"sv, "<IFRAME"sv, "<H1"sv, "<DIV"sv,
    "<FONT"sv, "<TABLE"sv, "<A"sv, "<STYLE"sv, "<TITLE"sv, "<B"sv, "<BODY"sv, "<BR"sv,
    "<P"sv, "<!--"sv,
};

// A pattern compared through a byte mask of the same length.
struct Masked {
    std::string_view pattern;
    std::string_view mask;
    const char* type;
};

// Each pattern here is four bytes long, so a body must hold at least four bytes to match one.
constexpr std::array kBoms = {
    Masked{"\xFE\xFF\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain; charset=utf-16be"},
    Masked{"\xFF\xFE\x00\x00"sv, "\xFF\xFF\x00\x00"sv, "text/plain; charset=utf-16le"},
    Masked{"\xEF\xBB\xBF\x00"sv, "\xFF\xFF\xFF\x00"sv, "text/plain; charset=utf-8"},
};

constexpr std::array kImages = {
    Exact{"\x00\x00\x01\x00"sv, "image/x-icon"},
    Exact{"\x00\x00\x02\x00"sv, "image/x-icon"},
    Exact{"BM"sv, "image/bmp"},
    Exact{"GIF87a"sv, "image/gif"},
    Exact{"GIF89a"sv, "image/gif"},
};

// Where the mask is zero any bytes pass, so only the fixed letters around them are compared.
constexpr Masked kWebp{"RIFF\x00\x00\x00\x00WEBPVP"sv,
                       "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF\xFF\xFF"sv, "image/webp"};

constexpr std::array kImagesAfterWebp = {
    Exact{"\x89PNG\x0D\x0A\x1A\x0A"sv, "image/png"},
    Exact{"\xFF\xD8\xFF"sv, "image/jpeg"},
};

constexpr std::array kAudioVideo = {
    Masked{".snd"sv, "\xFF\xFF\xFF\xFF"sv, "audio/basic"},
    Masked{"FORM\x00\x00\x00\x00" "AIFF"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/aiff"},
    Masked{"ID3"sv, "\xFF\xFF\xFF"sv, "audio/mpeg"},
    Masked{"OggS\x00"sv, "\xFF\xFF\xFF\xFF\xFF"sv, "application/ogg"},
    Masked{"MThd\x00\x00\x00\x06"sv, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"sv, "audio/midi"},
    Masked{"RIFF\x00\x00\x00\x00" "AVI "sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "video/avi"},
    Masked{"RIFF\x00\x00\x00\x00WAVE"sv, "\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF\xFF\xFF\xFF"sv, "audio/wave"},
};

constexpr std::array kAfterMp4 = {
    Exact{"\x1A\x45\xDF\xA3"sv, "video/webm"},
};

constexpr std::array kFontsAndArchives = {
    Exact{"\x00\x01\x00\x00"sv, "font/ttf"},
    Exact{"OTTO"sv, "font/otf"},
    Exact{"ttcf"sv, "font/collection"},
    Exact{"wOFF"sv, "font/woff"},
    Exact{"wOF2"sv, "font/woff2"},
    Exact{"\x1F\x8B\x08"sv, "application/x-gzip"},
    Exact{"PK\x03\x04"sv, "application/zip"},
    Exact{"Rar!\x1A\x07\x00"sv, "application/x-rar-compressed"},
    Exact{"Rar!\x1A\x07\x01\x00"sv, "application/x-rar-compressed"},
    Exact{"\x00" "asm"sv, "application/wasm"},
};

// Embedded OpenType: 34 bytes of anything, then "LP".
bool isEot(std::string_view data) {
    // Bodies shorter than 36 bytes never match.
    return data.size() >= 36 && data[34] == 'L' && data[35] == 'P';
}

// Returns the type of the first entry in table order, or nullptr when none matches, so the caller
// can chain tables and earlier ones win.
template <typename Table>
const char* firstExact(std::string_view data, const Table& table) {
    for (const auto& sig : table) {
        if (data.starts_with(sig.prefix)) return sig.type;
    }
    return nullptr;
}

template <typename Table>
const char* firstMasked(std::string_view data, const Table& table) {
    for (const auto& sig : table) {
        if (matchesMasked(data, sig.pattern, sig.mask)) return sig.type;
    }
    return nullptr;
}

}  // namespace

std::string detectContentType(std::string_view data) {
    // Bytes past kSniffLen (512) are never looked at, so a binary byte further on does not change
    // the answer.
    if (data.size() > kSniffLen) data = data.substr(0, kSniffLen);
    std::size_t firstNonWs = 0;
    while (firstNonWs < data.size() && isWhitespace(static_cast<unsigned char>(data[firstNonWs]))) {
        ++firstNonWs;
    }
    // Only the HTML, XML and final binary checks use this trimmed view; every signature check
    // below uses data from byte 0.
    std::string_view trimmed = data.substr(firstNonWs);

    for (std::string_view tag : kHtmlTags) {
        if (matchesTag(trimmed, tag)) return "text/html; charset=utf-8";
    }
    if (trimmed.starts_with("<?xml")) return "text/xml; charset=utf-8";
    if (const char* t = firstExact(data, kExactBeforeImages)) return t;
    if (const char* t = firstMasked(data, kBoms)) return t;
    if (const char* t = firstExact(data, kImages)) return t;
    if (matchesMasked(data, kWebp.pattern, kWebp.mask)) return kWebp.type;
    if (const char* t = firstExact(data, kImagesAfterWebp)) return t;
    if (const char* t = firstMasked(data, kAudioVideo)) return t;
    if (isMp4(data)) return "video/mp4";
    if (const char* t = firstExact(data, kAfterMp4)) return t;
    if (isEot(data)) return "application/vnd.ms-fontobject";
    if (const char* t = firstExact(data, kFontsAndArchives)) return t;

    // When nothing has matched, one binary byte in the trimmed bytes gives octet-stream; otherwise
    // the body is taken as UTF-8 text, which includes an empty or all-whitespace body.
    for (unsigned char b : trimmed) {
        if (isBinaryByte(b)) return "application/octet-stream";
    }
    return "text/plain; charset=utf-8";
}

}  // namespace http
