// The service's entry: opens the database, creates the log files, registers the
// route table and serves HTTP on the port given as the one argument.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "api/access.hpp"
#include "api/audit.hpp"
#include "api/database_repository.hpp"
#include "api/health.hpp"
#include "api/ical.hpp"
#include "api/idempotency.hpp"
#include "api/management.hpp"
#include "api/read_your_writes.hpp"
#include "api/role_route.hpp"
#include "api/route.hpp"
#include "api/week.hpp"
#include "calendar/system_zone.hpp"
#include "http/mux.hpp"
#include "http/server.hpp"
#include "settings/connection_settings.hpp"
#include "settings/database_limits.hpp"
#include "settings/schema_version.hpp"
#include "settings/settings.hpp"
#include "settings/whole_number.hpp"
#include "webPage.hpp"
#include "webView.hpp"

namespace {

// Creates (or empties) a log file; false when it cannot be created. Logs name
// clients and what they asked for: readable by the owner and its group only.
bool createLogFile(const char* file) {
    const int fd = ::open(file, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0640);
    if (fd < 0) return false;
    (void)::fchmod(fd, 0640);
    ::close(fd);
    return true;
}

// A setting that cannot be used: its message on standard error, exit status 2.
int refuseStart(const std::string& message) {
    const std::string line = message + "\n";
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    return 2;
}

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

// The API's routes come from its table (api/route_table.cpp); the pages and
// downloads are the site's own.
void registerRoutes(http::ServeMux& mux, api::Repository& repository) {
    api::registerRoutes(mux, api::apiRoutes(), repository);
    mux.handle("/api/logs", web::testPage);
    mux.handle("/", web::indexPage);
    mux.handle("/plan/", web::planPage);
    mux.handle("/teacher/", web::teacherPage);
    mux.handle("/classroom/", web::classroomPage);
    mux.handle("/groupcard/", web::groupCardPage);
    mux.handle("/schedule/", web::schedulePage);
    mux.handle("/teachercard/", web::teacherCardPage);
    mux.handle("/group/", web::groupPage);
    mux.handle("/cycle/", web::cyclePage);
    mux.handle("/subject/", web::subjectPage);
    mux.handle("/specialty/", web::specialtyPage);
    mux.handle("/bellschedule/", web::bellPage);
    mux.handle("/audit/", web::auditPage);
    mux.handle("/api/", web::apiPage);
    mux.handle("/auth/", web::loginPage);
    mux.handle("/api/modelsDownload", web::downloadModels);
    mux.handle("/wekan", web::wekanRedirect);
    mux.handle("/test/", web::testPage);
    mux.handle("/view/", web::viewPage(repository));
}

}  // namespace

int main(int argc, char** argv) {
    // Settings that are set wrong stop the start, before anything is opened.
    const auto accessRule = api::parseAccessRule(setting("TIMETABLE_AUTH"));
    if (!accessRule) return refuseStart(accessRule.error());
    api::setAccessRuleInForce(*accessRule);
    const auto metricsAccess = api::parseMetricsAccess(setting("TIMETABLE_METRICS"));
    if (!metricsAccess) return refuseStart(metricsAccess.error());
    const auto audit = api::parseAuditSetting(setting("TIMETABLE_AUDIT"));
    if (!audit) return refuseStart(audit.error());
    api::setAuditOn(*audit);
    auto databaseLimits = settings::readDatabaseLimits();
    if (!databaseLimits) return refuseStart(databaseLimits.error());
    const auto readYourWrites = settings::readYourWritesWindow();
    if (!readYourWrites) return refuseStart(readYourWrites.error());
    databaseLimits->causalOnlyWhenAsked = *readYourWrites != 0;
    const auto connections = settings::readConnectionSettings();
    if (!connections) return refuseStart(connections.error());
    http::ServerOptions serverOptions;
    serverOptions.headerTimeout = connections->headerTimeout;
    serverOptions.bodyTimeout = connections->bodyTimeout;
    serverOptions.idleTimeout = connections->idleTimeout;
    serverOptions.writeTimeout = connections->writeTimeout;
    serverOptions.maxConnections = connections->maxConnections;
    http::raiseOpenFileLimit();
    const auto generationQueue = settings::wholeNumberSetting(
        "TIMETABLE_GENERATION_QUEUE", std::max(1u, std::thread::hardware_concurrency()), 1000);
    if (!generationQueue) {
        return refuseStart("TIMETABLE_GENERATION_QUEUE: the queue must be a whole number from 1 to 1000");
    }
    api::setGenerationQueue(*generationQueue);
    auto zone = calendar::zoneOfSetting(setting("TIMETABLE_TIMEZONE"));
    if (!zone) return refuseStart(zone.error());
    api::setTimetableZone(std::move(*zone));

    api::startMetrics(settings::DB);
    // The database is opened and pinged once; a failure is shown and the service
    // goes on serving everything that needs no database.
    if (const auto opened = settings::DB.open(setting("TIMETABLE_DSN"), *databaseLimits); !opened) {
        api::consoleLine(opened.error());
    } else if (const auto older = settings::olderSchemaMessage(settings::DB)) {
        return refuseStart(*older);  // a database that lacks migrations this binary needs
    }
    web::setBoardURL(setting("TIMETABLE_BOARD_URL"));

    http::ServeMux mux;
    mux.handle("/static/", web::handleFileServer("/static/", "static"));

    if (!createLogFile(api::API_LOG)) {
        api::consoleLine("api log file not created");
        return 1;
    }
    const std::string time = api::shortTime(std::time(nullptr));
    api::consoleSpacedLine({"[", time, "]", "API log file can be found at log/Requests_API.log"});
    if (!createLogFile(api::URL_LOG)) {
        api::consoleLine("url log file not created");
        return 1;
    }
    api::consoleSpacedLine({"[", time, "]", "URL log file can be found at log/Requests_URL.log"});
    if (!createLogFile(api::ERROR_LOG)) {
        api::consoleLine("Error log file not created");
        return 1;
    }
    api::consoleSpacedLine({"[", time, "]", "Error log file can be found at log/error.log"});

    api::DatabaseRepository repository(settings::DB);
    registerRoutes(mux, repository);
    api::registerHealthRoutes(mux, settings::DB, *metricsAccess);

    if (argc < 2) {
        const std::string usage = std::string("usage: ") + argv[0] + " PORT\n";
        (void)!::write(STDERR_FILENO, usage.data(), usage.size());
        return 2;
    }
    const std::string port = argv[1];
    api::PrintConsole("Server is listening");
    api::consoleLine(port);

    http::Handler serve = api::withAuditContext(api::withIdempotencyKeys(
        settings::DB, [&mux](http::ResponseWriter& w, const http::Request& r) { mux.serve(w, r); }));
    if (*readYourWrites != 0) serve = api::withReadYourWrites(*readYourWrites, std::move(serve));
    // The gate stands in front of the multiplexer (its refusals come before any
    // redirect), so it asks the table which row the multiplexer will choose.
    const api::RowAccess rowAccess = [&mux](const http::Request& r) {
        return api::accessOf(api::apiRoutes(), mux.patternOf(r), r.method, r.path);
    };
    const auto served = http::listenAndServe(
        ":" + port, api::withMetrics(mux, api::withAccessRule(*accessRule, serve, rowAccess)), serverOptions);
    const std::string message = (served ? std::string("http: Server closed") : served.error()) + "\n";
    (void)!::write(STDERR_FILENO, message.data(), message.size());
    return 1;
}
