// The department's pages, the static files, the downloads and the token test page.
#include "webPage.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <span>
#include <kainjow/mustache.hpp>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "api/management.hpp"
#include "api/token.hpp"
#include "files/whole_file.hpp"
#include "color/color.hpp"
#include "http/error_reply.hpp"
#include "http/file_server.hpp"
#include "http/redirect.hpp"
#include "text/result.hpp"

namespace web {
namespace {

namespace mustache = kainjow::mustache;

// The board redirect's target, set by setBoardURL and read by wekanRedirect; it stays empty until
// it is set.
std::string boardURL;

// The name by which a page includes a file of its set: "html/nav.html" is "nav".
std::string partialName(const std::string& file) {
    // With no slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole name is kept;
    // "html/nav.html" becomes "nav.html" and then "nav".
    std::string name = file.substr(file.find_last_of('/') + 1);
    return name.substr(0, name.rfind('.'));
}

void internalError(http::ResponseWriter& w, const http::Request& r, const std::string& reason) {
    // The reason goes to standard error in one write call; the client gets only a plain 500.
    const std::string record = "page " + api::printablePath(r.path) + " for " + r.remoteAddr +
                               ": can't load html files: " + reason + "\n";
    (void)!::write(STDERR_FILENO, record.data(), record.size());
    http::error(w, "500 Internal Server Error", 500);
}

// What identifies one version of a file: any write changes its change time.
struct FileStamp {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    // Every field must match, nanoseconds included, so a rewrite within the same second or a file
    // replaced under a new inode counts as a change.
    bool operator==(const FileStamp& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// One stamp for each file in the set's order, or nothing if any file cannot be stat'ed.
std::optional<std::vector<FileStamp>> stampsOf(std::span<const char* const> files) {
    std::vector<FileStamp> stamps;
    stamps.reserve(files.size());
    for (const char* file : files) {
        struct stat st;
        if (::stat(file, &st) != 0) return std::nullopt;
        stamps.push_back({st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim});
    }
    return stamps;
}

// A page runs with no data, so its output depends on its files alone: it is kept
// until one of them changes, and a changed file still shows on the next request.
struct RenderedPage {
    std::vector<FileStamp> stamps;
    std::string output;
};
// renderedLock guards every read and write of rendered.
std::mutex renderedLock;
// Keyed by route; the keys view the string literals given to page(), which last for the whole run.
std::unordered_map<std::string_view, RenderedPage> rendered;

// Loads and parses the page set and runs the first file with the others as
// partials; the reason when a file cannot be read or parsed.
text::Result<std::string> renderPage(std::span<const char* const> files) {
    // The first file is the page itself; each later file becomes a partial named by partialName,
    // so html/nav.html is included as {{> nav}}.
    std::optional<mustache::mustache> page;
    mustache::data partials;
    for (const char* file : files) {
        auto text = files::readWholeFile(file);
        if (!text) return text::fail<std::string>(text.error());
        // Partials are parsed only to reject a broken file early; they are stored as raw text, not
        // in their parsed form.
        mustache::mustache parsed(*text);
        if (!parsed.is_valid()) {
            return text::fail<std::string>(std::string(file) + ": " + parsed.error_message());
        }
        if (page) {
            // The lambda owns its own copy of the text, so the partial outlives this loop pass.
            partials.set(partialName(file), mustache::partial([t = std::move(*text)] { return t; }));
        } else {
            page.emplace(std::move(parsed));
        }
    }
    // The partials are the only data the page is run with.
    return text::Result<std::string>(boost::system::in_place_value, page->render(partials));
}

void servePage(http::ResponseWriter& w, const http::Request& r, std::string_view route,
               std::span<const char* const> files) {
    // Each page answers only its exact route; any other path gets the not-found redirect.
    if (r.path != route) {
        notFoundRedirect(w, r);
        return;
    }
    // Stamps are taken before the files are read, so a file changed during a render leaves a
    // mismatch and forces a fresh render on the next request rather than keeping a stale page.
    const auto stamps = stampsOf(files);
    std::optional<std::string> output;
    // When a file cannot be stat'ed, the page is rendered on every request and never stored; a
    // missing file then fails in renderPage with its reason.
    if (stamps) {
        // The lock covers only the lookup and the copy, so two requests can render the same page
        // at once; the last one to store it wins.
        std::lock_guard lock(renderedLock);
        if (const auto it = rendered.find(route); it != rendered.end() && it->second.stamps == *stamps) {
            output = it->second.output;
        }
    }
    if (!output) {
        auto fresh = renderPage(files);
        if (!fresh) return internalError(w, r, fresh.error());
        output = std::move(*fresh);
        if (stamps) {
            std::lock_guard lock(renderedLock);
            rendered[route] = RenderedPage{*stamps, *output};
        }
    }
    // Only served pages are logged; redirects and 500s are not.
    showRequest(r);
    w.writeHeader(200);
    w.write(std::move(*output));
}

}  // namespace

void showRequest(const http::Request& r) {
    const std::string time = api::shortTime(std::time(nullptr));
    const std::string path = api::printablePath(r.path);
    api::consoleSpacedLine({"[", time, "]", color::Blue, "Request", color::Reset, "from", r.remoteAddr,
                            " to ", path});
    const std::string line = "[" + time + "] Request from " + r.remoteAddr + " to " + path + "\n";
    // A failed log write is only reported on the console; the request is still served.
    switch (api::appendLogLine(api::URL_LOG, line)) {
        case api::LogWrite::openFailed:
            api::consoleSpacedLine({"[", time, "]", "Error writing to URL log file"});
            break;
        case api::LogWrite::writeFailed:
            api::consoleSpacedLine({"[", time, "]", "Error writing to log file"});
            break;
        case api::LogWrite::ok:
            break;
    }
}

void notFoundRedirect(http::ResponseWriter& w, const http::Request& r) {
    http::redirect(w, r, "/404Err", 404);
}

void setBoardURL(std::string url) { boardURL = std::move(url); }

namespace {

// The handler of one page: its route (the one path it accepts) and its page set.
http::Handler page(std::string_view route, std::vector<const char*> files) {
    // The lambda copies the route and the file list, so each handler owns its page set.
    return [route, files = std::move(files)](http::ResponseWriter& w, const http::Request& r) {
        servePage(w, r, route, files);
    };
}

}  // namespace

// The API page has no partials, and the login page uses head without nav.
const http::Handler planPage = page("/plan/", {"html/index.html", "html/nav.html", "html/head.html"});
const http::Handler loginPage = page("/auth/", {"html/login.html", "html/head.html"});
const http::Handler specialtyPage = page("/specialty/", {"html/specialty.html", "html/nav.html", "html/head.html"});
const http::Handler bellPage = page("/bellschedule/", {"html/bellschedule.html", "html/nav.html", "html/head.html"});
const http::Handler schedulePage = page("/schedule/", {"html/schedule.html", "html/nav.html", "html/head.html"});
const http::Handler apiPage = page("/api/", {"html/api.html"});
const http::Handler subjectPage = page("/subject/", {"html/subject.html", "html/nav.html", "html/head.html"});
const http::Handler groupPage = page("/group/", {"html/group.html", "html/nav.html", "html/head.html"});
const http::Handler groupCardPage = page("/groupcard/", {"html/groupcard.html", "html/nav.html", "html/head.html"});
const http::Handler teacherCardPage =
    page("/teachercard/", {"html/teacherscard.html", "html/nav.html", "html/head.html"});
const http::Handler cyclePage = page("/cycle/", {"html/cycle.html", "html/nav.html", "html/head.html"});
const http::Handler teacherPage = page("/teacher/", {"html/teacher.html", "html/nav.html", "html/head.html"});
const http::Handler classroomPage = page("/classroom/", {"html/classroom.html", "html/nav.html", "html/head.html"});
const http::Handler auditPage = page("/audit/", {"html/audit.html", "html/nav.html", "html/head.html"});

void indexPage(http::ResponseWriter& w, const http::Request& r) { http::redirect(w, r, "/plan/", 302); }

void wekanRedirect(http::ResponseWriter& w, const http::Request& r) {
    // With no board configured, the board link answers as a missing page does.
    if (boardURL.empty()) return notFoundRedirect(w, r);
    http::redirect(w, r, boardURL, 301);
}

void downloadModels(http::ResponseWriter& w, const http::Request& r) {
    // The header is set before serveFile, so the file is offered as a download named models.txt.
    w.setHeader("Content-Disposition", "attachment; filename=\"models.txt\"");
    http::serveFile(w, r, "models.txt");
}

http::Handler handleFileServer(std::string prefix, std::string dir) {
    // The not-found handler is built once per route and reused for every request.
    return [prefix = std::move(prefix), dir = std::move(dir), missing = http::Handler(notFoundRedirect)](
               http::ResponseWriter& w, const http::Request& r) {
        std::string_view path = r.path;
        // The prefix is removed only when it is there: with prefix "/static/", "/static/a.css"
        // becomes "a.css", and a path without the prefix passes whole.
        if (path.starts_with(prefix)) path.remove_prefix(prefix.size());
        http::serveTree(w, r, dir, path, missing);
    };
}

void testPage(http::ResponseWriter&, const http::Request& r) {
    // Nothing is written to the response; the verdict shows only on the server console.
    api::consoleLine(api::CheckToken(r) ? "Access granted" : "Access denied");
}

}  // namespace web
