#pragma once
// The page's copy commands. start/resume run as tasks and wait for the copy
// on the blocking pool; pause/cancel answer at once in the command handler.
#include <string>

#include "downloads/download_registry.h"
#include "downloads/download_state.h"
#include "platform/app.h"
#include "platform/command_table.h"
#include "platform/result.h"

namespace qen {

/// Admits and runs a copy; answers its `DownloadResult`. The source must lie in
/// the application data folder or have been picked by the user; the
/// destination must have been picked.
result<json> start_download(app& application, DownloadManagerState& state, const std::string& download_id,
                            const std::string& source_path, const std::string& dest_path);

/// Continues a paused or failed copy from its ".part" file.
result<json> resume_download(app& application, DownloadManagerState& state, const std::string& download_id);

/// Adds start, resume (tasks), pause and cancel (quick) over the managed
/// DownloadManagerState.
void register_download_commands(command_table& table);

}  // namespace qen
