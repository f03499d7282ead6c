#pragma once
#include <filesystem>
#include <string_view>

#include "platform/result.h"

namespace qen {

/// The application identifier of the earlier release, whose folders are merged once.
inline constexpr const char* legacy_app_identifier = "olvex.mirevald.admin";

/// The empty file in the application data folder that says the merge is done.
inline constexpr const char* legacy_marker_name = ".legacy-data-migrated";

/// Merge-copies `source` into `destination`, recursively: existing files are
/// never replaced, symbolic links and the web view's "EBWebView" profile
/// folder are skipped. Each file is written under a temporary name, flushed
/// and then renamed without replacing, so no half-copied file ever carries a
/// final name. Stops at the first error and answers it; what was copied stays.
result<unit> copy_dir_merge(const std::filesystem::path& source, const std::filesystem::path& destination);

/// Copies the earlier release's data, configuration and local-data folders
/// (siblings of the current ones, named by `legacy_identifier`) into the
/// current ones, once: a marker in the application data folder is written when
/// every copy succeeded. Failures go to standard error only, one
/// "[legacy_data] copying <legacy> -> <current> failed: <why>" line per
/// folder, and the next start tries again. Never stops start-up.
void migrate_legacy_data(std::string_view identifier, std::string_view legacy_identifier = legacy_app_identifier);

}  // namespace qen
