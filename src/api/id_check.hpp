#pragma once
// The id check of the checked routes: an id passes when it is 0 or more and at
// most the table's largest id plus one (so 0 and one past the end still pass,
// and gaps in the ids never make a row unreachable). The bound is read with one
// aggregate query.
#include <cstdint>
#include <mutex>

namespace api {

// What the latest id check of a route read, under the route's own lock, so that
// concurrent checks never see a half-written value.
class CheckedIds {
public:
    // Records `largest` as the latest bound and tells whether `id` passes it.
    bool admit(std::int64_t id, std::uint64_t largest);

private:
    std::mutex mutex_;
    std::uint64_t largest_ = 0;
};

// Whether `id` lies within 0 .. largest + 1.
bool withinBound(std::int64_t id, std::uint64_t largest);

// The per-route state of the checked routes that keep one (the study plan and
// subject type routes keep none; their checks stand alone).
extern CheckedIds attestations;
extern CheckedIds Lessons;
extern CheckedIds Semesters;
extern CheckedIds Teachers;
extern CheckedIds ScheduleOfGroups;

}  // namespace api
