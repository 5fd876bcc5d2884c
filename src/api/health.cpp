// Probes and the metrics page, and the counting of every request.
#include "api/health.hpp"

#include <chrono>
#include <string>

#include "api/access.hpp"
#include "api/management.hpp"
#include "api/reply.hpp"
#include "api/week.hpp"
#include "http/server.hpp"
#include "metrics/registry.hpp"
#include "settings/schema_version.hpp"

#ifndef TIMETABLE_VERSION
// The version label for the build info metric; a build that does not define it reports "unknown".
#define TIMETABLE_VERSION "unknown"
#endif

namespace api {
namespace {

constexpr std::string_view PROMETHEUS_TEXT = "text/plain; version=0.0.4; charset=utf-8";
constexpr std::string_view PLAIN_TEXT = "text/plain; charset=utf-8";
// The route label of a request that was redirected or found nothing to serve it.
constexpr std::string_view UNMATCHED = "unmatched";

void answerText(http::ResponseWriter& w, int status, std::string_view contentType, std::string body) {
    w.setHeader("Content-Type", std::string(contentType));
    // no-store keeps caches from holding an old probe or metrics answer.
    w.setHeader("Cache-Control", "no-store");
    w.writeHeader(status);
    w.write(std::move(body));
}

// Installed as the database layer's error observer in startMetrics, so each reported error code is
// counted.
void countDatabaseError(int code) { metrics::registry().countDatabaseError(code); }

// Why the instance cannot take traffic now; empty when it can.
std::string notReadyBecause(db::Database& database) {
    // Ready only when the database answers and its applied schema is at least the required one; a
    // newer schema passes. Example: applied 11 with 12 required gives "database schema 11, this
    // service needs 12".
    const auto applied = settings::appliedSchemaVersion(database);
    if (!applied) return "database unreachable: " + applied.error().message();
    if (*applied < settings::SCHEMA_VERSION) {
        return "database schema " + std::to_string(*applied) + ", this service needs " +
               std::to_string(settings::SCHEMA_VERSION);
    }
    return {};
}

}  // namespace

text::Result<MetricsAccess> parseMetricsAccess(std::string_view value) {
    // An unset or empty value means loopback.
    if (value.empty() || value == "loopback") return MetricsAccess::loopback;
    if (value == "open") return MetricsAccess::open;
    return text::fail<MetricsAccess>("TIMETABLE_METRICS must be loopback or open, not \"" +
                                     printablePath(value) + "\"");
}

bool isLoopback(std::string_view remoteAddr) {
    std::string_view host = remoteAddr.substr(0, remoteAddr.rfind(':'));
    if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
    if (host == "::1") return true;
    if (host.starts_with("::ffff:")) host.remove_prefix(7);
    return host.starts_with("127.");
}

void startMetrics(db::Database& database) {
    auto& r = metrics::registry();
    // Each gauge gets a callback that is read when the page is rendered, so a scrape shows the
    // value at that moment. The lambdas hold `database` by reference, so it must outlive the
    // registry's use of them.
    r.addGauge("timetable_http_open_connections", "Client connections open now.",
               [] { return static_cast<double>(http::openConnectionCount()); });
    r.addGauge("timetable_db_pool_in_use", "Database connections lent to requests now.",
               [&database] { return static_cast<double>(database.poolLoad().inUse); });
    r.addGauge("timetable_db_pool_waiting", "Requests waiting for a free database connection now.",
               [&database] { return static_cast<double>(database.poolLoad().waiting); });
    r.addGauge("timetable_generations_running", "Weeks being generated now.",
               [] { return static_cast<double>(generationLoad().running); });
    r.addGauge("timetable_generations_queued", "Weeks waiting for a free generator now.",
               [] { return static_cast<double>(generationLoad().queued); });
    r.setInfo("timetable_build_info", "The running build.", {{"version", TIMETABLE_VERSION}});
    db::setErrorObserver(&countDatabaseError);
}

void registerHealthRoutes(http::ServeMux& mux, db::Database& database, MetricsAccess access) {
    mux.handle("/livez", [](http::ResponseWriter& w, const http::Request&) {
        answerText(w, 200, PLAIN_TEXT, "ok\n");
    });
    mux.handle("/readyz", [&database](http::ResponseWriter& w, const http::Request&) {
        const std::string reason = notReadyBecause(database);
        if (reason.empty()) return answerText(w, 200, PLAIN_TEXT, "ready\n");
        answerText(w, 503, PLAIN_TEXT, "not ready: " + reason + "\n");
    });
    mux.handle("/metrics", [access](http::ResponseWriter& w, const http::Request& r) {
        // The role check runs only when metrics are loopback-only and the peer is not loopback:
        // then no token gives the unauthorized error and any role but admin the forbidden one.
        if (access != MetricsAccess::open && !isLoopback(r.remoteAddr)) {
            const auto role = presentedRole(r);
            // These refusals are API errors and go out as JSON, unlike the plain-text page.
            setJSONContentType(w);
            if (!role) return deliver(w, r, apiError(ErrorKind::UNAUTHORIZED, std::string(texts::UNAUTHORIZED)));
            if (*role != Role::admin) return deliver(w, r, apiError(ErrorKind::FORBIDDEN, std::string(texts::FORBIDDEN)));
        }
        answerText(w, 200, PROMETHEUS_TEXT, metrics::registry().render());
    });
}

http::Handler withMetrics(const http::ServeMux& mux, http::Handler next) {
    // The handler keeps a reference to mux, so the mux must outlive it.
    return [&mux, next = std::move(next)](http::ResponseWriter& w, const http::Request& r) {
        const auto start = std::chrono::steady_clock::now();
        const auto count = [&](int status) {
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            // The pattern is looked up after next has run; a request no pattern matched is counted
            // under "unmatched".
            const std::string_view pattern = mux.patternOf(r);
            metrics::registry().countRequest(pattern.empty() ? UNMATCHED : pattern, r.method, status, took.count());
        };
        // An exception is counted as 500 and then rethrown so the server still answers it; without
        // the catch such a request would go uncounted. A normal return counts the status the
        // writer holds.
        try {
            next(w, r);
        } catch (...) {
            count(500);  // the server answers an escaped exception with 500
            throw;
        }
        count(w.status());
    };
}

}  // namespace api
