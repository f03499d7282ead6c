#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qen {

/// One admitted copy. The copy job sees only the two shared flags.
struct download_entry {
  std::filesystem::path source;
  std::filesystem::path destination;
  std::filesystem::path part;  // the ".part" companion being written
  std::uint64_t total_bytes = 0;
  bool running = false;
  std::shared_ptr<std::atomic<bool>> pause = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
};

/// The managed state of file copies: one mutex around the table of copies by
/// id. Held only for admission, flags and bookkeeping, never while copying.
class DownloadManagerState {
 public:
  std::mutex mutex;
  std::map<std::string, download_entry> downloads;  // guarded by mutex
};

}  // namespace qen
