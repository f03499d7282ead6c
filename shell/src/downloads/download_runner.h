#pragma once
#include "downloads/copy_job.h"
#include "downloads/download_registry.h"
#include "platform/task_pool.h"

namespace qen {

/// Runs an admitted copy on `blocking`, waits for it without the registry
/// lock, records its outcome and answers a `DownloadResult` or a message.
/// A copy job that throws frees its slot and answers "Download task panicked: {}".
result<json> run_download_job(DownloadManagerState& state, const download_job& job, task_pool& blocking,
                              const copy_hooks& hooks);

}  // namespace qen
