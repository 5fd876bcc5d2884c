/*
 * Serves files and directories from disk. A path is opened and fstat'ed once, and open errors
 * become 404, 403 or 500. Directories get the trailing-slash redirect and then index.html or a
 * listing, while files go to serveContent. serveContent sets Last-Modified, runs the precondition
 * checks, picks a content type and passes the remaining Range to sendRanges.
 */
#include "http/file_server.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "files/file_handle.hpp"
#include "http/conditional.hpp"
#include "http/dir_listing.hpp"
#include "http/error_reply.hpp"
#include "http/http_date.hpp"
#include "http/path.hpp"
#include "http/range_reply.hpp"
#include "http/sniff.hpp"

namespace http {
namespace {

using files::FileHandle;

struct Opened {
    FileHandle file;
    struct stat info {};
    int error = 0;  // errno of the failed open or fstat, 0 on success
};

Opened openPath(const std::string& path) {
    Opened o;
    // A NUL would cut the C string short and open a different path, so the path is refused with
    // EINVAL.
    if (path.find('\0') != std::string::npos) {
        o.error = EINVAL;
        return o;
    }
    o.file = FileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // An errno of 0 becomes EIO, so that an error of 0 always means success.
    if (o.file.get() < 0 || ::fstat(o.file.get(), &o.info) != 0) o.error = errno ? errno : EIO;
    return o;
}

// A path component that is a regular file (ENOTDIR) counts as not existing.
void replyOpenError(ResponseWriter& w, int err) {
    if (err == ENOENT || err == ENOTDIR) error(w, "404 page not found", 404);
    else if (err == EACCES || err == EPERM) error(w, "403 Forbidden", 403);
    else error(w, "500 Internal Server Error", 500);
}

// A redirect relative to the requested path, query kept, no body.
void localRedirect(ResponseWriter& w, const Request& r, std::string target) {
    if (!r.rawQuery.empty()) {
        target.push_back('?');
        target += r.rawQuery;
    }
    w.setHeader("Location", std::move(target));
    w.writeHeader(301);
}

void setLastModified(ResponseWriter& w, std::time_t modtime) {
    if (modtime > 0) w.setHeader("Last-Modified", formatHttpDate(modtime));
}

// Serves `fullPath`, already `opened`. `requestPath` is the rooted request path
// when the corrective redirects apply, nullptr for a single named file.
void serveOpened(ResponseWriter& w, const Request& r, const std::string& fullPath, Opened opened,
                 const char* requestPath) {
    if (opened.error != 0) {
        replyOpenError(w, opened.error);
        return;
    }
    bool isDir = S_ISDIR(opened.info.st_mode);
    if (requestPath != nullptr) {
        std::string_view url(requestPath);
        // A directory requested without a trailing slash redirects to the slash form. A file
        // requested with one redirects up and back to the file. Both targets are relative, so they
        // resolve against the path the client used.
        if (isDir && url.back() != '/') {
            localRedirect(w, r, baseName(url) + "/");
            return;
        }
        if (!isDir && url.back() == '/') {
            localRedirect(w, r, "../" + baseName(url));
            return;
        }
    }
    std::string servedName = fullPath;
    if (isDir) {
        // Trailing slashes are trimmed before appending, so "root/" gives "root/index.html" and
        // not "root//index.html".
        std::string index = fullPath;
        while (index.size() > 1 && index.back() == '/') index.pop_back();
        index += "/index.html";
        Opened indexFile = openPath(index);
        // Any failure to open index.html falls back to the listing. An index.html that is itself a
        // directory is listed.
        if (indexFile.error == 0) {
            opened = std::move(indexFile);
            isDir = S_ISDIR(opened.info.st_mode);
            servedName = index;
        }
    }
    // Taken after any switch to index.html, so the index file's time is the one that Last-Modified
    // and the conditions use.
    const std::time_t modtime = opened.info.st_mtim.tv_sec;
    if (isDir) {
        // A listing has no ETag and no ranges, so only If-Modified-Since is checked.
        if (notModifiedSince(r, modtime)) {
            writeNotModified(w);
            return;
        }
        setLastModified(w, modtime);
        writeDirListing(w, opened.file.get());
        return;
    }
    serveContent(w, r, servedName, modtime, opened.info.st_size, opened.file.get());
}

}  // namespace

void serveContent(ResponseWriter& w, const Request& r, std::string_view name, std::time_t modtime,
                  std::int64_t size, int fd) {
    setLastModified(w, modtime);
    PreconditionResult pre = checkPreconditions(w, r, modtime);
    if (pre.done) return;

    std::string contentType;
    // A type set by the handler wins. Otherwise the extension decides, and only when that gives
    // nothing are the first 512 bytes sniffed.
    if (!w.hasHeader("Content-Type")) {
        contentType = mimeTypeByExtension(baseName(name));
        if (contentType.empty()) {
            char head[512];
            // pread reads at offset 0 without moving the descriptor's position; a failed read
            // sniffs an empty buffer.
            ssize_t n = ::pread(fd, head, sizeof head, 0);
            contentType = detectContentType(std::string_view(head, n > 0 ? static_cast<std::size_t>(n) : 0));
        }
        w.setHeader("Content-Type", contentType);
    } else {
        contentType = std::string(w.header("Content-Type"));
    }
    sendRanges(w, r, pre.range, contentType, size, fd);
}

void serveFile(ResponseWriter& w, const Request& r, const std::string& filename) {
    serveOpened(w, r, filename, openPath(filename), nullptr);
}

void serveTree(ResponseWriter& w, const Request& r, const std::string& root) {
    serveTree(w, r, root, r.path, nullptr);
}

void serveTree(ResponseWriter& w, const Request& r, const std::string& root, std::string_view path,
               const Handler& missing) {
    std::string url(path);
    if (url.empty() || url.front() != '/') url.insert(0, "/");
    // An empty root means the current directory, and trailing slashes are trimmed so that joining
    // with the rooted name gives one slash.
    std::string fullPath = root.empty() ? std::string(".") : root;
    while (fullPath.size() > 1 && fullPath.back() == '/') fullPath.pop_back();
    std::string name = cleanSlashPath(url);  // rooted, no trailing slash: never climbs above the root
    if (name != "/") fullPath += name;
    // One open serves the existence check, the redirects' choice and the reply.
    Opened opened = openPath(fullPath);
    // The missing handler runs before any redirect, so a nonexistent "/x/index.html" goes to it
    // rather than being redirected.
    if (missing && (opened.error == ENOENT || opened.error == ENOTDIR)) {
        missing(w, r);
        return;
    }
    // A request for index.html itself redirects to its directory, and the open result is
    // discarded.
    if (url.ends_with("/index.html")) {
        localRedirect(w, r, "./");
        return;
    }
    serveOpened(w, r, fullPath, std::move(opened), url.c_str());
}

}  // namespace http
