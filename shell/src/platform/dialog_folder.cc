/*
 * Picks a dialog's starting folder by probing candidates in order of preference, and works out
 * from a finished choice which folder to offer as the last one next time.
 */
#include "platform/dialog_folder.h"

#include <system_error>

namespace qen {

namespace fs = std::filesystem;

namespace {

bool is_folder(const std::optional<fs::path>& p) {
  std::error_code ec;
  // With the error code overload, a path that is missing or cannot be examined counts as no folder
  // instead of throwing.
  return p && p->is_absolute() && fs::is_directory(*p, ec);
}

}  // namespace

std::optional<fs::path> dialog_start_folder(const dialog_folder_inputs& inputs) {
  const fs::path named(inputs.default_path);
  if (named.is_absolute()) {
    if (is_folder(named)) return named;
    // A file to be saved need not exist yet: for `/a/b/new.csv` the folder `/a/b` is used.
    if (named.has_parent_path() && is_folder(named.parent_path())) return named.parent_path();
  }
  for (const auto& candidate : {inputs.last_folder, inputs.documents, inputs.home}) {
    if (is_folder(candidate)) return *candidate;
  }
  return std::nullopt;
}

fs::path folder_of_choice(const fs::path& chosen, bool picked_folders) {
  return picked_folders ? chosen : chosen.parent_path();
}

}  // namespace qen
