// libFuzzer target for reading records from request bodies. Whatever the bytes, the
// reader returns a record or a reason; a record it returns, written and read again,
// comes back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "api/records.hpp"
#include "json/record.hpp"

namespace {

template <class R>
void roundTrip(std::string_view body) {
    auto first = json::readRecord<R>(body);
    if (!first) {
        if (first.error().empty()) std::abort();  // a failure always names its reason
        return;
    }
    std::string written;
    json::appendRecord(written, *first);
    auto second = json::readRecord<R>(written);
    if (!second) std::abort();
    std::string rewritten;
    json::appendRecord(rewritten, *second);
    if (rewritten != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    roundTrip<api::Classroom>(body);
    roundTrip<api::Schedule>(body);
    roundTrip<api::Subjectofplan>(body);
    return 0;
}
