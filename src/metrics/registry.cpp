/*
 * Collects service metrics under one mutex and renders them in the Prometheus text format. The
 * metrics are request counts by route, method label and status, a latency histogram per route,
 * database error counts by code, gauges whose read functions run at render time, and info series
 * that always show 1. Counting methods lock per call; render holds the lock while it builds the
 * whole text.
 */
#include "metrics/registry.hpp"

#include <charconv>

namespace metrics {
namespace {

// Any other method is counted as other, so client-chosen methods yield at most nine distinct
// method labels.
constexpr std::string_view KNOWN_METHODS[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "UPDATE", "DELETE", "OPTIONS"};

// A label value with backslash, double quote and line feed escaped.
void appendLabelValue(std::string& out, std::string_view value) {
    out += '"';
    for (const char c : value) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    out += '"';
}

// The shortest text that reads back as the same double.
void appendNumber(std::string& out, double value) {
    char text[32];
    // Without a precision, to_chars gives the shortest form that reads back the same, e.g. 0.1
    // rather than 0.1000000000000000055.
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general).ptr;
    out.append(text, end);
}

void appendHeader(std::string& out, std::string_view name, std::string_view help, std::string_view type) {
    out.append("# HELP ").append(name).append(" ").append(help).append("\n");
    out.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

}  // namespace

std::string_view methodLabel(std::string_view method) {
    for (const auto known : KNOWN_METHODS)
        if (method == known) return known;
    return "other";
}

void Registry::countRequest(std::string_view route, std::string_view method, int status, double seconds) {
    std::lock_guard lock(mutex_);
    // operator[] creates a missing series at zero, so the first request of a kind counts as 1.
    ++requests_[{std::string(route), std::string(methodLabel(method)), status}];
    Histogram& h = latency_[std::string(route)];
    // Buckets are cumulative: every bound at or above the time is incremented. With bounds 0.1 and
    // 0.5, a 0.3 s request adds to the 0.5 bucket only, while a 0.05 s one adds to both.
    for (std::size_t i = 0; i < LATENCY_BUCKETS.size(); ++i)
        if (seconds <= LATENCY_BUCKETS[i]) ++h.buckets[i];
    ++h.count;
    h.sum += seconds;
}

void Registry::countDatabaseError(int code) {
    std::lock_guard lock(mutex_);
    ++dbErrors_[code];
}

// read is called by render with the lock held, each time the metrics are rendered.
void Registry::addGauge(std::string name, std::string help, std::function<double()> read) {
    std::lock_guard lock(mutex_);
    gauges_.push_back({std::move(name), std::move(help), std::move(read)});
}

void Registry::setInfo(std::string name, std::string help, std::vector<std::pair<std::string, std::string>> labels) {
    std::lock_guard lock(mutex_);
    infos_.push_back({std::move(name), std::move(help), std::move(labels)});
}

std::string Registry::render() const {
    std::string out;
    std::lock_guard lock(mutex_);
    appendHeader(out, "timetable_http_requests_total", "Requests served, by route pattern, method and status.",
                 "counter");
    for (const auto& [key, count] : requests_) {
        const auto& [route, method, status] = key;
        out += "timetable_http_requests_total{route=";
        appendLabelValue(out, route);
        out += ",method=";
        appendLabelValue(out, method);
        out += ",status=\"" + std::to_string(status) + "\"} " + std::to_string(count) + "\n";
    }
    appendHeader(out, "timetable_http_request_duration_seconds",
                 "Time from a request's dispatch to its reply, by route pattern.", "histogram");
    for (const auto& [route, h] : latency_) {
        // The extra last iteration writes the +Inf bucket, whose value is the total count since
        // every request falls under it.
        for (std::size_t i = 0; i <= LATENCY_BUCKETS.size(); ++i) {
            out += "timetable_http_request_duration_seconds_bucket{route=";
            appendLabelValue(out, route);
            out += ",le=\"";
            if (i < LATENCY_BUCKETS.size()) appendNumber(out, LATENCY_BUCKETS[i]);
            else out += "+Inf";
            out += "\"} " + std::to_string(i < LATENCY_BUCKETS.size() ? h.buckets[i] : h.count) + "\n";
        }
        out += "timetable_http_request_duration_seconds_sum{route=";
        appendLabelValue(out, route);
        out += "} ";
        appendNumber(out, h.sum);
        out += "\ntimetable_http_request_duration_seconds_count{route=";
        appendLabelValue(out, route);
        out += "} " + std::to_string(h.count) + "\n";
    }
    appendHeader(out, "timetable_db_errors_total", "Failed database operations, by MariaDB error number.",
                 "counter");
    for (const auto& [code, count] : dbErrors_)
        out += "timetable_db_errors_total{code=\"" + std::to_string(code) + "\"} " + std::to_string(count) + "\n";
    for (const Gauge& g : gauges_) {
        appendHeader(out, g.name, g.help, "gauge");
        out += g.name + " ";
        appendNumber(out, g.read());
        out += "\n";
    }
    for (const Info& info : infos_) {
        appendHeader(out, info.name, info.help, "gauge");
        out += info.name + "{";
        for (std::size_t i = 0; i < info.labels.size(); ++i) {
            if (i) out += ',';
            // Label names are written as given; only their values are escaped.
            out += info.labels[i].first + "=";
            appendLabelValue(out, info.labels[i].second);
        }
        out += "} 1\n";
    }
    return out;
}

// A function-local static is constructed once, on first call, even with concurrent callers.
Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace metrics
