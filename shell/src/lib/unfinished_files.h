#pragma once
// Files the app writes under a working name and moves into place when done: an
// export's ".tmp-" file in the folder the user chose, a copy's ".part" file, a
// restore's ".staging" database. A kill leaves them behind, and nothing else
// would ever look for the first two, so they are noted in a small journal in
// the application data folder and removed at the next start-up.
#include <filesystem>

namespace qen {

/// The journal of one application data folder. Every function is safe from
/// any thread; the journal's edits are serialised process-wide.
class unfinished_files {
 public:
  explicit unfinished_files(std::filesystem::path data_dir);

  /// Notes a working file before it is created; best effort.
  void note(const std::filesystem::path& file) const;

  /// Forgets a working file once it is moved into place or removed; best effort.
  void done(const std::filesystem::path& file) const;

  /// Start-up, before any command runs: removes every noted file still there
  /// (only names of the working-file forms), wipes and removes restore staging
  /// files in the data folder (they hold clear-text records), and empties the
  /// journal. Returns how many files went.
  std::size_t clear_leftovers() const;

 private:
  std::filesystem::path m_data_dir;
  std::filesystem::path m_journal;
};

/// The journal of this application's data folder; answers a journal of an
/// empty path (which notes nothing) when the folder cannot be resolved.
unfinished_files app_unfinished_files();

}  // namespace qen
