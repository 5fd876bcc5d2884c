#pragma once
// GET /api/schedule/generate: a week generated from the input files.
#include "http/request.hpp"
#include "http/response_writer.hpp"

namespace api {

void Generate(http::ResponseWriter& w, const http::Request& r);

}  // namespace api
