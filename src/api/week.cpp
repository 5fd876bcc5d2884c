// The week handlers: read the parameters, build the input, generate, answer.
#include "api/week.hpp"

#include <algorithm>
#include <charconv>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "api/export_records.hpp"
#include "http/query.hpp"
#include "jobs/bounded_pool.hpp"
#include "jobs/recent_results.hpp"
#include "schedule/fingerprint.hpp"

namespace api {
namespace {

// Generation's own threads: one per core, as many waiting, at a lower priority
// than the threads that serve requests.
constexpr int GENERATION_NICENESS = 10;
// The recentWeeks cache is built with room for this many generated weeks.
constexpr std::size_t RECENT_WEEKS = 16;

// hardware_concurrency may return 0 when the count is unknown; the max keeps the pool at one
// thread or more.
std::size_t cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// This is read only once, when generationPool is first called and builds its static pool. A later
// setGenerationQueue call leaves the queue length unchanged.
std::size_t generationQueue = 0;  // 0: one per core

// A function-local static, so it is built on first use. The pool has cores() threads and a queue
// of generationQueue, or cores() when that is 0. Example: 8 cores and no setting gives 8 threads
// and 8 waiting places.
jobs::BoundedPool& generationPool() {
    static jobs::BoundedPool pool(cores(), generationQueue == 0 ? cores() : generationQueue, GENERATION_NICENESS);
    return pool;
}

// Shared by every request. Entries are keyed by the text built in generatedWeek.
jobs::RecentResults<schedule::GeneratedWeek>& recentWeeks() {
    static jobs::RecentResults<schedule::GeneratedWeek> weeks(RECENT_WEEKS);
    return weeks;
}

ApiError badParameter(std::string text) { return apiError(ErrorKind::BAD_PARAMETER, std::move(text)); }

// The steps run in order: parameters, then the busy check, then the input, then generation. A bad
// parameter therefore gets 400 even while the pool is full.
WeekResult generate(const Call& c) {
    const auto request = readWeekRequest(c.request);
    if (!request) return request.error();
    // Refused before the input is read: a crowd asking while every generator is
    // taken costs the request threads nothing but the parameters.
    if (generatorsBusy()) return busy();
    auto input = weekInput(c.repository, request->fromDatabase);
    if (!input) return input.error();
    return generatedWeek(*input, *request);
}

}  // namespace

// This is a snapshot only. The pool can fill between this check and the submit in generatedWeek,
// which then answers busy as well.
bool generatorsBusy() { return generationPool().full(); }

ApiError busy() { return apiError(ErrorKind::BUSY, "busy: every generator is at work; try again shortly"); }

boost::system::result<schedule::WeekInput, ApiError> weekInput(Repository& repository, bool fromDatabase) {
    // Starts as an empty input so that both branches assign to the same result.
    schedule::Result<schedule::WeekInput> input = schedule::WeekInput{};
    if (fromDatabase) {
        auto rows = repository.generatorRows();
        if (!rows) return apiError(ErrorKind::FAILED, std::string(texts::DATABASE));
        input = exporting::weekInputFromRows(*rows);
    } else {
        // These paths are relative to the process's working directory.
        input = schedule::readWeekInput("input/groups.json", "input/teachers.json");
    }
    if (!input) return apiError(ErrorKind::FAILED, input.error());
    return std::move(*input);
}

WeekResult generatedWeek(const schedule::WeekInput& input, const WeekRequest& request) {
    // The key holds the input's fingerprint, so a catalogue edit gives a new key rather than an
    // old week. Example: with mode complete, 2 weeks and seed 42, the key ends in /complete/2/42
    // (given that weekModeName yields the query name).
    const std::string key = schedule::fingerprint(input) + "/" + schedule::weekModeName(request.mode) + "/" +
                            std::to_string(request.weeks) + "/" + std::to_string(request.seed);
    // A cache hit returns without touching the pool.
    if (KeptWeek kept = recentWeeks().find(key)) return kept;
    auto job = generationPool().trySubmitTask(
        [input, request] { return schedule::generateWeek(input, request.mode, request.seed, request.weeks); });
    if (!job) return busy();
    KeptWeek week;
    try {
        // get blocks this request thread until the generator finishes. An exception that reaches
        // here from get becomes a FAILED error.
        week = std::make_shared<const schedule::GeneratedWeek>(job->get());
    } catch (const std::exception& e) {
        return apiError(ErrorKind::FAILED, std::string("generation failed: ") + e.what());
    }
    // A week cut by the time cap is not stored, so the same key generates again on the next
    // request.
    if (!week->Cut) recentWeeks().put(key, week);
    return week;
}

std::uint64_t drawSeed() {
    std::random_device device;
    return device();
}

void setGenerationQueue(std::size_t length) { generationQueue = length; }

// The mode and the source are read before the default for weeks, because that default depends on
// both.
boost::system::result<WeekRequest, ApiError> readWeekRequest(const http::Request& r) {
    WeekRequest request;
    if (const auto mode = http::queryValue(r.rawQuery, "mode")) {
        const auto parsed = schedule::parseWeekMode(*mode);
        if (!parsed) return badParameter("bad parameter mode: want described or complete");
        request.mode = *parsed;
    }
    if (const auto source = http::queryValue(r.rawQuery, "source")) {
        if (*source != "db" && *source != "files") return badParameter("bad parameter source: want db or files");
        request.fromDatabase = *source == "db";
    }
    if (const auto seed = http::queryValue(r.rawQuery, "seed")) {
        const char* end = seed->data() + seed->size();
        const auto [at, ec] = std::from_chars(seed->data(), end, request.seed);
        // The checks turn away "", "-1", "12x" and anything above the uint64 range, which makes
        // from_chars report out of range.
        if (seed->empty() || ec != std::errc() || at != end) {
            return badParameter("bad parameter seed: want a whole number from 0 to 18446744073709551615");
        }
    } else {
        request.seed = drawSeed();
    }
    // Example: with no parameters (complete, db) this gives 2. Mode described or source files
    // gives 1. An explicit weeks value then overrides either.
    request.weeks = request.mode == schedule::WeekMode::Complete && request.fromDatabase ? 2 : 1;
    if (const auto weeks = http::queryValue(r.rawQuery, "weeks")) {
        if (*weeks != "1" && *weeks != "2") return badParameter("bad parameter weeks: want 1 or 2");
        request.weeks = *weeks == "1" ? 1 : 2;
    }
    return request;
}

Outcome GetWeek(const Call& c) {
    const auto week = generate(c);
    if (!week) return week.error();
    return jsonReply(schedule::generatedWeekJSON(**week));
}

Outcome GetWeekWorkbook(const Call& c) {
    const auto week = generate(c);
    if (!week) return week.error();
    auto bytes = schedule::generatedWeekWorkbook(**week);
    if (!bytes) return apiError(ErrorKind::FAILED, bytes.error());
    const std::string name =
        "week-" + std::string(schedule::weekModeName((*week)->Mode)) + "-" + std::to_string((*week)->Seed) + ".xlsx";
    Reply reply;
    reply.headers = {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
                     {"Content-Disposition", "attachment; filename=\"" + name + "\""}};
    reply.body = std::move(*bytes);
    return reply;
}

}  // namespace api
