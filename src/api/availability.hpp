#pragma once
// When a teacher cannot teach: GET and PUT of "/api/teacher/ID/availability".
// The body is {"Unavailable":[{"Week":"odd|even|both","Day":1..6,"Pairs":[1..11]}]}
// (an empty "Pairs" is the whole day); PUT replaces the whole set and answers
// the set as stored, in its shortest form. An unknown teacher is 404, a value
// out of range 400 naming it.
#include "api/call.hpp"

namespace api {

Outcome GetAvailability(const Call& c);
Outcome PutAvailability(const Call& c);

}  // namespace api
