// The service's entry: opens the database, creates the log files, registers the
// route table and serves HTTP on the port given as the one argument.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "api/management.hpp"
#include "api/routes.hpp"
#include "api/scheduleGenerator.hpp"
#include "http/mux.hpp"
#include "http/server.hpp"
#include "settings/connection_settings.hpp"
#include "settings/settings.hpp"
#include "webPage.hpp"

namespace {

// Creates (or empties) a log file; false when it cannot be created.
bool createLogFile(const char* file) {
    const int fd = ::open(file, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

const char* setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? "" : value;
}

void registerRoutes(http::ServeMux& mux) {
    mux.handle("/api/teacher/", api::TeacherRoute);
    mux.handle("/api/classroom/", api::ClassroomRoute);
    mux.handle("/api/classroom/computer", api::GetClassroomByComputer);
    mux.handle("/api/classroom/lecture", api::GetClassroomByComputer);
    mux.handle("/api/classroom/name/", api::ClassroomByNumber);
    mux.handle("/api/group/", api::GroupRoute);
    mux.handle("/api/group/specialty/", api::GetGroupBySpecialty);
    mux.handle("/api/schedule/generate", api::Generate);
    mux.handle("/api/subject/module/", api::GetSubjectByModule);
    mux.handle("/api/subject/", api::SubjectRoute);
    mux.handle("/api/module/", api::ModuleApi);
    mux.handle("/api/cycle/", api::CycleApi);
    mux.handle("/api/specialty/", api::SpecialtyRoute);
    mux.handle("/api/building/", api::GetBuilding);
    mux.handle("/api/groupschedule/", api::ScheduleOfGroupRoute);
    mux.handle("/api/bellschedule/", api::BellScheduleRoute);
    mux.handle("/api/attestation/", api::AttestationRoute);
    mux.handle("/api/semester/", api::SemesterRoute);
    mux.handle("/api/studyplan/", api::StudyplanRoute);
    mux.handle("/api/subjectofplan/", api::SubjectofplanRoute);
    mux.handle("/api/subjecttype/", api::SubjecttypeRoute);
    mux.handle("/api/logs", web::testPage);
    mux.handle("/api/getteachers", api::GetDataTeachers);
    mux.handle("/api/getgroups/", api::GetDataGroups);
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
    mux.handle("/api/", web::apiPage);
    mux.handle("/auth/", web::loginPage);
    mux.handle("/api/modelsDownload", web::downloadModels);
    mux.handle("/wekan", web::wekanRedirect);
    mux.handle("/test/", web::testPage);
}

}  // namespace

int main(int argc, char** argv) {
    // A connection setting that is not a number stops the start at once.
    const auto connections = settings::readConnectionSettings();
    if (!connections) {
        const std::string message = connections.error() + "\n";
        (void)!::write(STDERR_FILENO, message.data(), message.size());
        return 2;
    }
    http::ServerOptions serverOptions;
    serverOptions.headerTimeout = connections->headerTimeout;
    serverOptions.idleTimeout = connections->idleTimeout;
    serverOptions.writeTimeout = connections->writeTimeout;
    serverOptions.maxConnections = connections->maxConnections;
    http::raiseOpenFileLimit();

    // The database is opened and pinged once; a failure is shown and the service
    // goes on serving everything that needs no database.
    if (const std::string error = settings::DB.open(setting("TIMETABLE_DSN")); !error.empty()) {
        api::consoleLine(error);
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

    registerRoutes(mux);

    if (argc < 2) {
        const std::string usage = std::string("usage: ") + argv[0] + " PORT\n";
        (void)!::write(STDERR_FILENO, usage.data(), usage.size());
        return 2;
    }
    const std::string port = argv[1];
    api::PrintConsole("Server is listening");
    api::consoleLine(port);

    const std::string error = http::listenAndServe(":" + port, [&mux](http::ResponseWriter& w, const http::Request& r) {
        mux.serve(w, r);
    }, serverOptions);
    const std::string message = error + "\n";
    (void)!::write(STDERR_FILENO, message.data(), message.size());
    return 1;
}
