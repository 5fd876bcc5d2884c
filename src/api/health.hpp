#pragma once
// The operator's view of a running instance: the two probes and the metrics page.
//
// GET /livez answers 200 whenever the process serves requests. GET /readyz answers
// 200 when the database answers within its deadline (TIMETABLE_DB_TIMEOUT) and has
// taken the migrations this binary needs, else 503 with the reason. GET /metrics is
// the Prometheus text format; it is served without a token only to loopback
// clients, unless TIMETABLE_METRICS=open (anyone else presents an admin token).
#include <string_view>

#include "db/database.hpp"
#include "http/handler.hpp"
#include "http/mux.hpp"
#include "text/result.hpp"

namespace api {

enum class MetricsAccess { loopback, open };

// The setting's value ("" or "loopback", "open"); an error text for any other.
text::Result<MetricsAccess> parseMetricsAccess(std::string_view value);

// Whether a client address ("127.0.0.1:5000", "[::1]:5000", "[::ffff:127.0.0.1]:5000")
// is the machine itself.
bool isLoopback(std::string_view remoteAddr);

// Sets up the process's figures: gauges read at every scrape (open connections,
// database pool, generations), the build's version, and the count of database errors.
void startMetrics(db::Database& database);

// Registers /livez, /readyz and /metrics on `mux`.
void registerHealthRoutes(http::ServeMux& mux, db::Database& database, MetricsAccess access);

// `next` (which serves through `mux`) with every request counted by the pattern that
// serves it, its method and status, and timed.
http::Handler withMetrics(const http::ServeMux& mux, http::Handler next);

}  // namespace api
