/*
 * Runs an admitted copy on the blocking pool and turns either ending, a returned outcome or an
 * exception, into a registry record that frees the slot.
 */
#include "downloads/download_runner.h"

#include <exception>
#include <string>

namespace qen {

result<json> run_download_job(DownloadManagerState& state, const download_job& job, task_pool& blocking,
                              const copy_hooks& hooks) {
  auto running = blocking.run([job, hooks] { return copy_resumable(job, hooks); });
  try {
    const auto outcome = running.get();
    return record_outcome(state, job, outcome);
  } catch (const std::exception& e) {
    return record_panic(state, job, e.what());
  } catch (...) {
    return record_panic(state, job, "unknown exception");
  }
}

}  // namespace qen
