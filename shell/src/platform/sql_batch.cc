/*
 * Turns the JSON arguments of a batch call into steps that a connection's worker can run without
 * looking at the JSON's shape again. Parsing stops at the first fault and returns only its
 * message, so a partly read batch never reaches the caller. SQL text and parameter types are not
 * examined here; they fail later, when the worker prepares and binds.
 */
#include "platform/sql_batch.h"

namespace qen {

namespace {

constexpr const char* prefix = "plugin:sql|batch: ";

// Counts from one for the reader: index 0 gives "statement 1".
std::string at(std::size_t index) { return "statement " + std::to_string(index + 1); }

}  // namespace

result<sql_batch> sql_batch::parse(const json& args) {
  const auto list = args.find("statements");
  if (list == args.end() || list->is_null()) return fail(std::string(prefix) + "missing required key statements");
  if (!list->is_array()) return fail(std::string(prefix) + "statements must be a list");
  if (list->empty()) return fail(std::string(prefix) + "statements must hold at least one statement");

  sql_batch batch;
  batch.steps.reserve(list->size());
  std::size_t runs = 0;
  std::size_t values = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& item = (*list)[i];
    if (!item.is_object()) return fail(std::string(prefix) + at(i) + " must be an object with a query");
    const auto query = item.find("query");
    if (query == item.end() || !query->is_string()) return fail(std::string(prefix) + at(i) + ": query must be text");
    const auto one = item.find("values");
    const auto many = item.find("valueSets");
    // An explicit null counts as absent, so null values beside a real valueSets list is accepted.
    const bool has_one = one != item.end() && !one->is_null();
    const bool has_many = many != item.end() && !many->is_null();
    if (has_one && has_many) return fail(std::string(prefix) + at(i) + " gives both values and valueSets");

    sql_batch_step step{.query = query->get<std::string>(), .value_sets = {}};
    if (has_many) {
      if (!many->is_array()) return fail(std::string(prefix) + at(i) + ": valueSets must be a list of lists");
      for (const auto& set : *many) {
        if (!set.is_array()) return fail(std::string(prefix) + at(i) + ": valueSets must be a list of lists");
        values += set.size();
      }
      // An empty valueSets list leaves no sets: the worker prepares the statement but never steps
      // it, and it adds no runs.
      step.value_sets.assign(many->begin(), many->end());
    } else {
      if (has_one && !one->is_array()) return fail(std::string(prefix) + at(i) + ": values must be a list");
      // The worker runs a statement once per set, so one without parameters needs this single
      // empty list to run at all.
      step.value_sets.push_back(has_one ? *one : json::array());
      values += step.value_sets.back().size();
    }
    // Three sets of two values add 3 runs and 6 values; reaching a bound exactly still passes.
    runs += step.value_sets.size();
    // Checked as we go, so an oversized call is refused before it is all copied.
    if (runs > max_runs || values > max_values)
      return fail("A batch may carry at most " + std::to_string(max_runs) + " statement runs and " +
                  std::to_string(max_values) + " values; split it into smaller batches.");
    batch.steps.push_back(std::move(step));
  }
  return batch;
}

}  // namespace qen
