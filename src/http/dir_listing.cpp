/*
 * Writes an HTML page of links to a directory's entries and leaves the caller's descriptor open.
 */
#include "http/dir_listing.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "http/error_reply.hpp"
#include "http/redirect.hpp"
#include "http/url.hpp"

namespace http {

void writeDirListing(ResponseWriter& w, int dirFd) {
    // fdopendir takes over the descriptor it is given, and closedir closes it, so a duplicate
    // keeps dirFd open for the caller. The duplicate shares dirFd's position, which is why the
    // stream is rewound.
    int fd = ::dup(dirFd);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
        if (fd >= 0) ::close(fd);
        error(w, "Error reading directory", 500);
        return;
    }
    ::rewinddir(dir);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view n(e->d_name);
        if (n == "." || n == "..") continue;
        bool isDir = e->d_type == DT_DIR;
        // Some filesystems report no type. In that case fstatat, without following symlinks,
        // decides, and a failed stat counts as a file.
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            isDir = ::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        std::string name(n);
        if (isDir) name.push_back('/');
        names.push_back(std::move(name));
    }
    ::closedir(dir);
    // Sorted by the entry's own name; the slash of a directory plays no part.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Without stripping, "a/" would sort after "a.txt" because '/' sorts after '.'. Stripped,
        // "a" comes first.
        std::string_view x(a), y(b);
        if (x.ends_with('/')) x.remove_suffix(1);
        if (y.ends_with('/')) y.remove_suffix(1);
        return x < y;
    });

    w.setHeader("Content-Type", "text/html; charset=utf-8");
    std::string out = "<!doctype html>\n<meta name=\"viewport\" content=\"width=device-width\">\n<pre>\n";
    for (const std::string& name : names) {
        out += "<a href=\"";
        out += urlFromPath(name);
        out += "\">";
        out += htmlEscape(name);
        out += "</a>\n";
    }
    out += "</pre>\n";
    w.write(out);
}

}  // namespace http
