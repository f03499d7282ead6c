#pragma once
// One JSON type for the whole shell.
#include <nlohmann/json.hpp>

namespace qen {
using json = nlohmann::json;
}  // namespace qen
