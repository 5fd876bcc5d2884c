#include "webPage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <kainjow/mustache.hpp>
#include <optional>
#include <vector>

#include "api/management.hpp"
#include "api/token.hpp"
#include "color/color.hpp"
#include "http/file_server.hpp"
#include "http/path.hpp"
#include "http/redirect.hpp"

namespace web {
namespace {

namespace mustache = kainjow::mustache;

std::string boardURL;

// Reads a template file whole; nullopt with the reason when it cannot be read.
std::optional<std::string> readTemplate(const std::string& file, std::string& error) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
    const int readErrno = errno;
    ::close(fd);
    if (n < 0) {
        error = file + ": " + std::strerror(readErrno);
        return std::nullopt;
    }
    return text;
}

// The name by which a page includes a file of its set: "html/nav.html" is "nav".
std::string partialName(const std::string& file) {
    std::string name = file.substr(file.find_last_of('/') + 1);
    return name.substr(0, name.rfind('.'));
}

void internalError(http::ResponseWriter& w, const http::Request& r, const std::string& reason) {
    const std::string record = "page " + api::printablePath(r.path) + " for " + r.remoteAddr +
                               ": can't load html files: " + reason + "\n";
    (void)!::write(STDERR_FILENO, record.data(), record.size());
    w.setHeader("Content-Type", "text/plain; charset=utf-8");
    w.setHeader("X-Content-Type-Options", "nosniff");
    w.writeHeader(500);
    w.write("500 Internal Server Error\n");
}

// Loads and parses the page set on every request (a changed file shows at once),
// reports the request and runs the first file with the others as partials.
void servePage(http::ResponseWriter& w, const http::Request& r, std::string_view route,
               std::initializer_list<const char*> files) {
    if (r.path != route) {
        notFoundRedirect(w, r);
        return;
    }
    std::vector<mustache::mustache> templates;
    mustache::data partials;
    std::string error;
    for (const char* file : files) {
        auto text = readTemplate(file, error);
        if (!text) return internalError(w, r, error);
        mustache::mustache parsed(*text);
        if (!parsed.is_valid()) return internalError(w, r, std::string(file) + ": " + parsed.error_message());
        if (!templates.empty()) {
            partials.set(partialName(file), mustache::partial([t = std::move(*text)] { return t; }));
        }
        templates.push_back(std::move(parsed));
    }
    showRequest(r);
    w.writeHeader(200);
    w.write(templates.front().render(partials));
}

}  // namespace

void showRequest(const http::Request& r) {
    const std::string time = api::shortTime(std::time(nullptr));
    const std::string path = api::printablePath(r.path);
    api::consoleSpacedLine({"[", time, "]", color::Blue, "Request", color::Reset, "from", r.remoteAddr,
                            " to ", path});
    const std::string line = "[" + time + "] Request from " + r.remoteAddr + " to " + path + "\n";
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

#define PAGE(handler, route, page, ...)                                  \
    void handler(http::ResponseWriter& w, const http::Request& r) {      \
        servePage(w, r, route, {page, ##__VA_ARGS__});                   \
    }

PAGE(planPage, "/plan/", "html/index.html", "html/nav.html", "html/head.html")
PAGE(loginPage, "/auth/", "html/login.html", "html/head.html")
PAGE(specialtyPage, "/specialty/", "html/specialty.html", "html/nav.html", "html/head.html")
PAGE(bellPage, "/bellschedule/", "html/bellschedule.html", "html/nav.html", "html/head.html")
PAGE(schedulePage, "/schedule/", "html/schedule.html", "html/nav.html", "html/head.html")
PAGE(apiPage, "/api/", "html/api.html")
PAGE(subjectPage, "/subject/", "html/subject.html", "html/nav.html", "html/head.html")
PAGE(groupPage, "/group/", "html/group.html", "html/nav.html", "html/head.html")
PAGE(groupCardPage, "/groupcard/", "html/groupcard.html", "html/nav.html", "html/head.html")
PAGE(teacherCardPage, "/teachercard/", "html/teacherscard.html", "html/nav.html", "html/head.html")
PAGE(cyclePage, "/cycle/", "html/cycle.html", "html/nav.html", "html/head.html")
PAGE(teacherPage, "/teacher/", "html/teacher.html", "html/nav.html", "html/head.html")
PAGE(classroomPage, "/classroom/", "html/classroom.html", "html/nav.html", "html/head.html")

#undef PAGE

void indexPage(http::ResponseWriter& w, const http::Request& r) { http::redirect(w, r, "/plan/", 302); }

void wekanRedirect(http::ResponseWriter& w, const http::Request& r) {
    if (boardURL.empty()) return notFoundRedirect(w, r);
    http::redirect(w, r, boardURL, 301);
}

void downloadModels(http::ResponseWriter& w, const http::Request& r) {
    w.setHeader("Content-Disposition", "attachment; filename=\"models.txt\"");
    http::serveFile(w, r, "models.txt");
}

http::Handler handleFileServer(std::string prefix, std::string dir) {
    return [prefix = std::move(prefix), dir = std::move(dir)](http::ResponseWriter& w, const http::Request& r) {
        http::Request inner = r;
        if (inner.path.compare(0, prefix.size(), prefix) == 0) inner.path.erase(0, prefix.size());
        // Rooted and cleaned, so that no request reaches outside the directory.
        std::string name = dir + http::cleanPath("/" + inner.path);
        if (name.size() > dir.size() + 1 && name.back() == '/') name.pop_back();
        const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return notFoundRedirect(w, r);
        if (fd >= 0) ::close(fd);
        http::serveTree(w, inner, dir);
    };
}

void testPage(http::ResponseWriter&, const http::Request& r) {
    api::consoleLine(api::CheckToken(r) ? "Access granted" : "Access denied");
}

}  // namespace web
