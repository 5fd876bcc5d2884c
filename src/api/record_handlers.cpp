/*
 * Sends a handler's decode or id-parse failure message to the channel its Report value names;
 * Report::none reports nothing.
 */
#include "api/record_handlers.hpp"

#include "api/management.hpp"

namespace api {

void reportFailure(const http::Request& r, Report how, std::string_view message) {
    switch (how) {
        case Report::none:
            break;
        case Report::console:
            consoleLine(message);
            break;
        case Report::showError:
            showError(r, message);
            break;
    }
}

}  // namespace api
