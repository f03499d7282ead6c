#pragma once
#include <filesystem>
#include <string_view>

#include "platform/result.h"

namespace qen {

/// The per-user base folders of this desktop (XDG). Resolution never creates a folder.
enum class base_directory { data, config, local_data, cache, home, temp, download, document };

/// The base folder itself ($XDG_DATA_HOME or ~/.local/share, …); fails with a cause text.
result<std::filesystem::path> base_dir(base_directory which);

/// The application data folder: database files, backups/, models/, the device
/// backup key and the legacy-migration marker. $XDG_DATA_HOME/<identifier>.
result<std::filesystem::path> app_data_dir(std::string_view identifier);

/// The application's local-data folder, kept apart from the data folder: the
/// web view's own profile lives here. $XDG_STATE_HOME/<identifier>.
result<std::filesystem::path> app_local_data_dir(std::string_view identifier);

}  // namespace qen
