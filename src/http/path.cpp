/*
 * Cleans paths lexically in one pass. cleanSlashPath builds the result element by element,
 * cleanPath roots the path and restores a trailing slash, and baseName takes the last element.
 */
#include "http/path.hpp"

namespace http {

std::string cleanSlashPath(std::string_view p) {
    if (p.empty()) return ".";
    const bool rooted = p.front() == '/';
    std::string out;
    out.reserve(p.size());
    if (rooted) out.push_back('/');
    // `floor` is where ".." may no longer remove anything: after the root, or
    // after the leading ".." elements of a relative path.
    std::size_t floor = out.size();
    std::size_t i = 0;
    while (i < p.size()) {
        if (p[i] == '/') {
            ++i;
            continue;
        }
        std::size_t end = p.find('/', i);
        if (end == std::string_view::npos) end = p.size();
        std::string_view elem = p.substr(i, end - i);
        i = end;
        if (elem == ".") continue;
        if (elem == "..") {
            // Above the floor, ".." cuts back to the previous slash: "/a/b" becomes "/a", and "/a"
            // stops at the floor as "/". At the floor, a rooted path drops the "..", while a
            // relative one keeps it and raises the floor.
            if (out.size() > floor) {
                std::size_t cut = out.size() - 1;
                while (cut > floor && out[cut] != '/') --cut;
                out.resize(cut);
            } else if (!rooted) {
                if (!out.empty()) out.push_back('/');
                out += "..";
                floor = out.size();
            }
            continue;
        }
        // A separator goes only between elements, never right after the root slash.
        if (out.size() > (rooted ? 1u : 0u)) out.push_back('/');
        out += elem;
    }
    if (out.empty()) return ".";
    return out;
}

std::string cleanPath(std::string_view p) {
    if (p.empty()) return "/";
    std::string rooted;
    if (p.front() != '/') {
        rooted.reserve(p.size() + 1);
        rooted.push_back('/');
        rooted.append(p);
        p = rooted;
    }
    std::string np = cleanSlashPath(p);
    // "a/b/" becomes "/a/b/"; the slash is not doubled onto a bare "/".
    if (p.back() == '/' && np != "/") np.push_back('/');
    return np;
}

std::string baseName(std::string_view p) {
    if (p.empty()) return ".";
    while (p.size() > 0 && p.back() == '/') p.remove_suffix(1);
    if (p.empty()) return "/";
    std::size_t slash = p.rfind('/');
    if (slash != std::string_view::npos) p.remove_prefix(slash + 1);
    return std::string(p);
}

}  // namespace http
