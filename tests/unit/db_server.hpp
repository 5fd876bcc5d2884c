#pragma once
// A real MariaDB for the database layer's tests: the instance that scripts/test
// started (TIMETABLE_TEST_DB_DIR), or a private one started through scripts/db in a
// temporary folder on a free port. Each user gets a database of its own with every
// table the migrations of db/migrations make.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testdb {

// The checkout the tests were built from (set by the build; __FILE__ may be
// relative when the compiler cache rewrites paths).
inline std::string sourceDir() { return TIMETABLE_SOURCE_DIR; }

inline bool serverInstalled() {
    return std::system("command -v mariadbd >/dev/null 2>&1 || test -x /usr/sbin/mariadbd") == 0;
}

inline int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

inline std::string run(const std::string& command, int* status = nullptr) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        int rc = ::pclose(p);
        if (status) *status = rc;
    }
    return out;
}

inline std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::string s;
    std::getline(f, s);
    return s;
}

class Server {
public:
    // `privateInstance`: always start an instance of our own (a test that stops and
    // restarts the server must not disturb anyone else's).
    explicit Server(bool privateInstance = false) {
        const char* shared = std::getenv("TIMETABLE_TEST_DB_DIR");
        if (shared && *shared && !privateInstance) {
            dir_ = shared;
        } else {
            char tmpl[] = "/tmp/tt-unit-db-XXXXXX";
            if (!::mkdtemp(tmpl)) return;
            dir_ = tmpl;
            owned_ = true;
            int status = 0;
            std::string out = run(script() + " start " + dir_ + " " + std::to_string(freePort()) + " 2>&1", &status);
            if (status != 0) {
                error_ = "scripts/db start failed: " + out;
                return;
            }
        }
        database_ = "unit_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++);
        // The project's migrations make the database and give the service's account its rights.
        int status = 0;
        std::string out = run(script() + " migrate " + dir_ + " " + database_ + " 2>&1", &status);
        if (status != 0) error_ = "migrations failed: " + out;
        else ready_ = true;
    }

    ~Server() {
        if (!dir_.empty() && !database_.empty()) root("DROP DATABASE IF EXISTS `" + database_ + "`", false);
        if (owned_) {
            stop();
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    const std::string& dir() const { return dir_; }

    std::string password() const { return readFile(dir_ + "/password"); }
    std::string port() const { return readFile(dir_ + "/port"); }

    std::string dsn(const std::string& params = "?parseTime=true&charset=utf8mb4&loc=Local") const {
        return "timetable:" + password() + "@tcp(127.0.0.1:" + port() + ")/" + database_ + params;
    }
    std::string socketDsn() const {
        return "timetable:" + password() + "@unix(" + dir_ + "/mysqld.sock)/" + database_;
    }

    // Runs SQL as root in the test's database and returns the client's tab-separated output.
    std::string root(const std::string& sql, bool inDatabase = true) const {
        std::string quoted = "'";
        for (char c : sql) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        return run(script() + " root " + dir_ + " -N " + (inDatabase ? database_ : std::string()) + " -e " + quoted + " 2>&1");
    }

    void stop() const { run(script() + " stop " + dir_ + " >/dev/null 2>&1"); }
    void start() const { run(script() + " start " + dir_ + " " + port() + " >/dev/null 2>&1"); }

private:
    static std::string script() { return sourceDir() + "/scripts/db"; }
    static int& counter() {
        static int n = 0;
        return n;
    }

    std::string dir_, database_, error_;
    bool owned_ = false, ready_ = false;
};

}  // namespace testdb
