/*
 * Escapes text into iCalendar TEXT and parameter values, and folds content lines so that each
 * physical line stays within 75 octets, its leading space included, and ends in CRLF.
 */
#include "calendar/ical_text.hpp"

namespace calendar {
namespace {

constexpr std::size_t LINE_OCTETS = 75;

bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool controlChar(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\r':
            // A CR LF pair gives a single \n, as does a lone CR or a lone LF.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default:
            // Tab is the one control character kept; the others, DEL included, are dropped.
            if (!controlChar(c) || c == '\t') out += c;
        }
    }
    return out;
}

std::string paramValue(std::string_view text) {
    std::string out;
    bool quote = false;
    for (char c : text) {
        // Double quotes are dropped because a quoted value cannot hold one. Any ':', ';' or ','
        // that is left makes the whole value quoted.
        if (c == '"' || (controlChar(c) && c != '\t')) continue;
        if (c == ':' || c == ';' || c == ',') quote = true;
        out += c;
    }
    return quote ? "\"" + out + "\"" : out;
}

void appendLine(std::string& out, std::string_view line) {
    std::size_t room = LINE_OCTETS;  // the first line has no leading space
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && continuationByte(line[cut])) --cut;
        if (cut == 0) cut = room;  // not UTF-8: cut where the octets run out
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        // Later pieces begin with the folding space, so they hold one octet less.
        room = LINE_OCTETS - 1;
    }
    out.append(line);
    out += "\r\n";
}

}  // namespace calendar
