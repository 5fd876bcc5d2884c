// The database's own throughput at a given concurrency, as the yardstick of the API
// load figures: each client thread loops one statement on a connection of its own.
//
//   db_clients MODE DSN SECONDS CLIENTS
//   MODE: raw-point   prepared SELECT of teacher 100 over plain Connector/C
//         raw-list    prepared SELECT of every teacher over plain Connector/C
//         raw-insert  prepared INSERT of a teacher over plain Connector/C
//         layer-point firstByKey<Teacher>(100) through db::Database (one shared pool), the
//                     read behind GET /api/teacher/ID when the row exists
//         layer-list  findAll<Teacher> through db::Database
// Prints "<queries per second>".
#include <mysql.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "api/records.hpp"
#include "db/database.hpp"
#include "db/dsn.hpp"

namespace {

using Clock = std::chrono::steady_clock;

enum class Raw { Point, List, Insert };

bool rawLoop(const db::Dsn& dsn, Raw kind, Clock::time_point end, std::atomic<long>& count) {
    const bool list = kind == Raw::List;
    MYSQL* m = mysql_init(nullptr);
    unsigned protocol = MYSQL_PROTOCOL_TCP;
    mysql_optionsv(m, MYSQL_OPT_PROTOCOL, &protocol);
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, dsn.charset.c_str());
    if (!mysql_real_connect(m, dsn.host.c_str(), dsn.user.c_str(), dsn.password.c_str(), dsn.database.c_str(),
                            dsn.port, nullptr, 0)) {
        std::fprintf(stderr, "connect: %s\n", mysql_error(m));
        return false;
    }
    const char* sql = list ? "SELECT * FROM `teacher`" : "SELECT * FROM `teacher` WHERE `id` = ?";
    if (kind == Raw::Insert)
        sql = "INSERT INTO `teacher` (`name`,`id_classroom`,`surname`,`patronymic`) VALUES (?,?,?,?)";
    if (const char* custom = std::getenv("RAW_SQL")) sql = custom;
    MYSQL_STMT* st = mysql_stmt_init(m);
    if (mysql_stmt_prepare(st, sql, std::strlen(sql)) != 0) {
        std::fprintf(stderr, "prepare: %s\n", mysql_stmt_error(st));
        return false;
    }
    long long id = 100;
    MYSQL_BIND param{};
    param.buffer_type = MYSQL_TYPE_LONGLONG;
    param.buffer = &id;
    // The insert's values, as the POST of the load script sends them.
    static const char name[] = "Нагрузка", surname[] = "Тестов", patronymic[] = "Петрович";
    unsigned long lens[3] = {sizeof name - 1, sizeof surname - 1, sizeof patronymic - 1};
    long long room = 3;
    MYSQL_BIND insert[4]{};
    const char* texts3[3] = {name, surname, patronymic};
    for (int i = 0, t = 0; i < 4; ++i) {
        if (i == 1) {
            insert[i].buffer_type = MYSQL_TYPE_LONGLONG;
            insert[i].buffer = &room;
            continue;
        }
        insert[i].buffer_type = MYSQL_TYPE_STRING;
        insert[i].buffer = const_cast<char*>(texts3[t]);
        insert[i].buffer_length = lens[t];
        insert[i].length = &lens[t];
        ++t;
    }
    if (kind == Raw::Insert) mysql_stmt_bind_param(st, insert);
    else if (!list) mysql_stmt_bind_param(st, &param);
    // Fetch every column, as a reader of the rows would.
    constexpr int kColumns = 16;  // columns past the result's are never read
    unsigned long long numbers[kColumns];
    char texts[kColumns][256];
    unsigned long lengths[kColumns];
    my_bool nulls[kColumns], errors[kColumns];
    MYSQL_BIND result[kColumns]{};
    for (int i = 0; i < kColumns; ++i) {
        bool text = i == 1 || i == 3 || i == 4;  // id, name, id_classroom, surname, patronymic
        result[i].buffer_type = text ? MYSQL_TYPE_STRING : MYSQL_TYPE_LONGLONG;
        result[i].buffer = text ? static_cast<void*>(texts[i]) : static_cast<void*>(&numbers[i]);
        result[i].buffer_length = text ? sizeof texts[i] : 0;
        result[i].is_unsigned = 1;
        result[i].length = &lengths[i];
        result[i].is_null = &nulls[i];
        result[i].error = &errors[i];
    }
    if (kind != Raw::Insert) mysql_stmt_bind_result(st, result);
    long local = 0;
    while (Clock::now() < end) {
        if (mysql_stmt_execute(st) != 0) {
            std::fprintf(stderr, "execute: %s\n", mysql_stmt_error(st));
            return false;
        }
        if (kind != Raw::Insert)
            while (mysql_stmt_fetch(st) == 0) {
            }
        ++local;
    }
    count += local;
    mysql_stmt_close(st);
    mysql_close(m);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: db_clients raw-point|raw-list|raw-insert|layer-point|layer-list DSN SECONDS CLIENTS\n");
        return 2;
    }
    const std::string mode = argv[1];
    const double seconds = std::atof(argv[3]);
    const int clients = std::atoi(argv[4]);
    auto dsn = db::parseDsn(argv[2]);
    if (!dsn) {
        std::fprintf(stderr, "%s\n", dsn.error().c_str());
        return 2;
    }
    mysql_library_init(0, nullptr, nullptr);
    db::Database database;
    if (mode.rfind("layer", 0) == 0) {
        if (const auto opened = database.open(argv[2]); !opened) {
            std::fprintf(stderr, "%s\n", opened.error().c_str());
            return 1;
        }
    }
    std::atomic<long> count{0};
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        threads.emplace_back([&] {
            if (mode == "raw-point" || mode == "raw-list" || mode == "raw-insert") {
                rawLoop(*dsn, mode == "raw-list" ? Raw::List : mode == "raw-insert" ? Raw::Insert : Raw::Point, end, count);
            } else if (mode == "layer-point") {
                long local = 0;
                while (Clock::now() < end) {
                    (void)database.firstByKey<api::Teacher>(100);
                    ++local;
                }
                count += local;
            } else {
                long local = 0;
                while (Clock::now() < end) {
                    (void)database.findAll<api::Teacher>();
                    ++local;
                }
                count += local;
            }
        });
    }
    for (auto& t : threads) t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.0f\n", static_cast<double>(count.load()) / elapsed);
    return 0;
}
