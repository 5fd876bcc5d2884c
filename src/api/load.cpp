// The teaching load of one group or one teacher: the subject rows of the groups
// (subject, group, teacher, semester, attestation, hours) selected by the
// database, for the group and teacher cards.
#include "api/load.hpp"

#include <string>
#include <string_view>
#include <vector>

#include "api/records.hpp"
#include "api/resource_route.hpp"

namespace api {
namespace {

constexpr std::string_view LOAD_PREFIX = "/api/load/";

// Which column the remainder's first word selects by.
struct LoadKind {
    std::string_view word;       // "group/" or "teacher/"
    std::string_view condition;  // a column comparison with one "?"
};
constexpr LoadKind KINDS[] = {
    {"group/", "id_group = ?"},
    {"teacher/", "id_teacher = ?"},
};

}  // namespace

void LoadRoute(W& w, const Req& r) {
    if (verbOf(r.method) != Verb::get) return;

    const std::string rest = remainderOf(r.path, LOAD_PREFIX);
    for (const LoadKind& kind : KINDS) {
        if (!std::string_view(rest).starts_with(kind.word)) continue;
        return replyRowsOfId<Subjectofgroup>(w, r, std::string_view(rest).substr(kind.word.size()), kind.condition);
    }
    replyError(w, texts::UNKNOWN_LOAD);
}

}  // namespace api
