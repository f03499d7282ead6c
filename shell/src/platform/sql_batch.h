#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/json.h"
#include "platform/result.h"

namespace qen {

/// One statement of a batch and the parameter sets it runs with, in order.
struct sql_batch_step {
  std::string query;
  std::vector<json> value_sets;  // each a list; one empty list for a statement without parameters
};

/// The statements of one `plugin:sql|batch` call, checked for shape and size
/// before they reach the connection's worker.
struct sql_batch {
  /// The most statement runs (a statement once per parameter set) one call may
  /// carry: a call's work and its answer stay bounded.
  static constexpr std::size_t max_runs = 20'000;
  /// The most bound values one call may carry, over all its runs.
  static constexpr std::size_t max_values = 400'000;

  std::vector<sql_batch_step> steps;

  /// Reads `args.statements`: a list of `{query, values?}` (one run) or
  /// `{query, valueSets: [[…], …]}` (one run per set). Fails with a message
  /// naming the first fault, or the bound a call exceeds.
  static result<sql_batch> parse(const json& args);
};

}  // namespace qen
