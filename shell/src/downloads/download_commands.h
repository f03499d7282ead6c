#pragma once
#include <string>

#include "downloads/download_state.h"
#include "platform/app.h"
#include "platform/result.h"

namespace qen {

result<json> start_download(app& application, DownloadManagerState& state, const std::string& download_id,
                            const std::string& source_path, const std::string& dest_path);
result<json> resume_download(app& application, DownloadManagerState& state, const std::string& download_id);

/// Runs at once: sets the copy's pause flag when it is in the table.
void pause_download(DownloadManagerState& state, const std::string& download_id);

/// Runs at once: sets the cancel flag; an entry that is not running is removed
/// at once and its ".part" file deleted.
void cancel_download(DownloadManagerState& state, const std::string& download_id);

}  // namespace qen
