#pragma once
// Admission of copies into the registry and the bookkeeping after each run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "downloads/download_state.h"
#include "platform/json.h"
#include "platform/result.h"

namespace qen {

/// How many copies may run at once.
inline constexpr std::size_t max_running_downloads = 4;

/// What one run of the copy job needs: copies of the entry's fields.
struct download_job {
  std::string id;
  std::filesystem::path source;
  std::filesystem::path destination;
  std::filesystem::path part;
  std::uint64_t total = 0;
  /// A first admission: whatever sits at the ".part" path is not ours, so the
  /// copy starts from nothing.
  bool fresh = false;
  std::shared_ptr<std::atomic<bool>> pause;
  std::shared_ptr<std::atomic<bool>> cancel;
};

/// How one run of the copy job ended, when it did not fail.
enum class copy_outcome { completed, paused, cancelled };

/// Decides whether a new copy may read `source` and write near `destination`.
using copy_path_check = std::function<result<unit>(const std::filesystem::path& source,
                                                   const std::filesystem::path& destination)>;

/// Admits a start. A registered idle id is re-admitted as stored (the paths
/// given are ignored); a new id is checked by `check`, sized and given a free
/// destination name. Any thread.
result<download_job> begin_download(DownloadManagerState& state, const std::string& download_id,
                                    const std::string& source_path, const std::string& dest_path,
                                    const copy_path_check& check = {});

/// Admits a resume of a registered idle id. Any thread.
result<download_job> admit_resume(DownloadManagerState& state, const std::string& download_id);

/// The first of `requested`, "stem (1).ext" … "stem (9999).ext" that `taken`
/// does not claim, or nothing when all are taken.
std::optional<std::filesystem::path> free_destination(const std::filesystem::path& requested,
                                                      const std::function<bool(const std::filesystem::path&)>& taken);

/// Records a run's outcome and builds the command's answer (a `DownloadResult`
/// or the run's message). Any thread.
result<json> record_outcome(DownloadManagerState& state, const download_job& job, const result<copy_outcome>& outcome);

/// Records a copy job that threw: its slot is freed like a failure's.
result<json> record_panic(DownloadManagerState& state, const download_job& job, const std::string& what);

/// Sets the copy's pause flag when it is in the table. Any thread.
void pause_download(DownloadManagerState& state, const std::string& download_id);

/// Sets the cancel flag; an entry that is not running is removed at once and
/// its ".part" file deleted. Any thread.
void cancel_download(DownloadManagerState& state, const std::string& download_id);

}  // namespace qen
