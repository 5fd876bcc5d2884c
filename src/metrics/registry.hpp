#pragma once
// The service's own figures in the Prometheus text format: counters and latency
// histograms of the requests by route pattern, method and status, counters of
// database errors by error number, and gauges read when the page is asked for.
// Every label takes its values from a bounded set (route patterns of the table,
// a fixed list of methods, status codes, error numbers), so the page stays small.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace metrics {

// Upper bounds of the latency buckets, in seconds.
inline constexpr std::array<double, 12> LATENCY_BUCKETS = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                           0.05,   0.1,   0.25,   0.5,   1,     2.5};

// A method as a label: the methods the service knows, anything else "other".
std::string_view methodLabel(std::string_view method);

class Registry {
public:
    // One request served: its route pattern ("" for none), method, status and time.
    void countRequest(std::string_view route, std::string_view method, int status, double seconds);
    // One failed database operation with MariaDB's (or the client's) error number.
    void countDatabaseError(int code);
    // A gauge read at every scrape: name, help text, and the function that reads it.
    void addGauge(std::string name, std::string help, std::function<double()> read);
    // A fixed "…_info" line with labels, value 1 (e.g. the build's version).
    void setInfo(std::string name, std::string help, std::vector<std::pair<std::string, std::string>> labels);

    // The whole page, text format 0.0.4.
    std::string render() const;

private:
    struct Histogram {
        std::array<std::uint64_t, LATENCY_BUCKETS.size()> buckets{};
        std::uint64_t count = 0;
        double sum = 0;
    };
    struct Gauge {
        std::string name, help;
        std::function<double()> read;
    };
    struct Info {
        std::string name, help;
        std::vector<std::pair<std::string, std::string>> labels;
    };

    mutable std::mutex mutex_;
    std::map<std::tuple<std::string, std::string, int>, std::uint64_t> requests_;
    std::map<std::string, Histogram> latency_;
    std::map<int, std::uint64_t> dbErrors_;
    std::vector<Gauge> gauges_;
    std::vector<Info> infos_;
};

// The process's registry.
Registry& registry();

}  // namespace metrics
