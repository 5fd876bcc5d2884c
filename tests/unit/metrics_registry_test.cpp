// The metrics page: counters and histograms as the Prometheus text format asks,
// with label values escaped and methods from a bounded set.
#include <gtest/gtest.h>

#include <string>

#include "metrics/registry.hpp"

namespace {

// The trailing newline forces the whole line to end there, so a count of 2 cannot match a line
// reading 20.
bool has(const std::string& page, const std::string& line) { return page.find(line + "\n") != std::string::npos; }

TEST(MetricsRegistry, CountsRequestsAndLatencyByRoute) {
    metrics::Registry r;
    r.countRequest("/api/teacher/", "GET", 200, 0.003);
    r.countRequest("/api/teacher/", "GET", 200, 0.2);
    r.countRequest("/api/teacher/", "BREW", 405, 0.0001);
    const std::string page = r.render();
    EXPECT_TRUE(has(page, "# TYPE timetable_http_requests_total counter"));
    EXPECT_TRUE(has(page, R"(timetable_http_requests_total{route="/api/teacher/",method="GET",status="200"} 2)"));
    EXPECT_TRUE(has(page, R"(timetable_http_requests_total{route="/api/teacher/",method="other",status="405"} 1)"));
    EXPECT_TRUE(has(page, R"(timetable_http_request_duration_seconds_bucket{route="/api/teacher/",le="0.0005"} 1)"));
    EXPECT_TRUE(has(page, R"(timetable_http_request_duration_seconds_bucket{route="/api/teacher/",le="0.005"} 2)"));
    EXPECT_TRUE(has(page, R"(timetable_http_request_duration_seconds_bucket{route="/api/teacher/",le="+Inf"} 3)"));
    EXPECT_TRUE(has(page, R"(timetable_http_request_duration_seconds_count{route="/api/teacher/"} 3)"));
}

// The gauge callback runs during render, so it reports 5, the value at render time, not the 3 set
// earlier. Quote, backslash and newline in label values are written as escapes.
TEST(MetricsRegistry, EscapesLabelValuesAndReadsGaugesAtRender) {
    metrics::Registry r;
    r.setInfo("timetable_build_info", "The build.", {{"version", "1.0 \"x\"\\y\nz"}});
    double open = 3;
    r.addGauge("timetable_http_open_connections", "Open connections.", [&] { return open; });
    r.countDatabaseError(1213);
    open = 5;
    const std::string page = r.render();
    EXPECT_TRUE(has(page, R"(timetable_build_info{version="1.0 \"x\"\\y\nz"} 1)"));
    EXPECT_TRUE(has(page, "timetable_http_open_connections 5"));
    EXPECT_TRUE(has(page, R"(timetable_db_errors_total{code="1213"} 1)"));
}

}  // namespace
