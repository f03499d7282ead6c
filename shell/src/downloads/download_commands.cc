#include "downloads/download_commands.h"

#include <system_error>

#include "platform/unavailable_service.h"

namespace qen {

result<json> start_download(app&, DownloadManagerState&, const std::string&, const std::string&, const std::string&) {
  return fail(not_available_message("File copies"));
}

result<json> resume_download(app&, DownloadManagerState&, const std::string&) {
  return fail(not_available_message("File copies"));
}

void pause_download(DownloadManagerState& state, const std::string& download_id) {
  std::lock_guard lock(state.mutex);
  if (auto it = state.downloads.find(download_id); it != state.downloads.end()) it->second.pause->store(true);
}

void cancel_download(DownloadManagerState& state, const std::string& download_id) {
  std::lock_guard lock(state.mutex);
  auto it = state.downloads.find(download_id);
  if (it == state.downloads.end()) return;
  it->second.cancel->store(true);
  if (!it->second.running) {
    std::error_code ignored;
    std::filesystem::remove(it->second.part, ignored);
    state.downloads.erase(it);
  }
}

}  // namespace qen
