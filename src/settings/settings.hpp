#pragma once
// The process's one database handle, opened at start-up and shared by every handler.
#include "db/database.hpp"

namespace settings {

extern db::Database DB;

}  // namespace settings
