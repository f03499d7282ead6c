#pragma once
// Files the app writes under a working name and moves into place when done: an
// export's ".tmp-" file in the folder the user chose, a copy's ".part" file, a
// restore's database before it takes the live name. A kill leaves them behind.
// Those outside the application data folder are noted in a small journal there,
// since nothing else would ever look for them; those inside it are found by
// their names. Both kinds are removed at the next start-up.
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
  /// (only names of the working-file forms) and empties the journal; then
  /// removes every working file in the data folder and the folders below it,
  /// noted or not: the atomic writer's ".<name>.tmp-<hex>" files and old
  /// ".db.staging" files, wiping first those that hold a database (clear-text
  /// records). Returns how many files went.
  std::size_t clear_leftovers() const;

 private:
  std::filesystem::path m_data_dir;
  std::filesystem::path m_journal;
};

/// The journal of this application's data folder; answers a journal of an
/// empty path (which notes nothing) when the folder cannot be resolved.
unfinished_files app_unfinished_files();

}  // namespace qen
