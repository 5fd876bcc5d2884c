#pragma once
// GET /api/schedule/generate: a week generated from the input files.
#include "api/call.hpp"

namespace api {

// Every request reads the files again and starts a fresh generator on Monday.
// The reply has no Content-Type: the server's sniffing names the JSON text as plain text.
Outcome Generate(const Call& c);

}  // namespace api
