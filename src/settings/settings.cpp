#include "settings/settings.hpp"

namespace settings {

db::Database DB;

}  // namespace settings
