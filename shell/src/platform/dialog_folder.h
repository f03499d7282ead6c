#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace qen {

/// What decides the folder a file or print dialog opens in.
struct dialog_folder_inputs {
  /// The page's `defaultPath`: a file name, a folder or a whole path; may be empty.
  std::string default_path;
  /// The folder of the user's last choice in a dialog of this run, when there was one.
  std::optional<std::filesystem::path> last_folder;
  /// The user's Documents folder (XDG), when known.
  std::optional<std::filesystem::path> documents;
  /// The user's home folder, when known.
  std::optional<std::filesystem::path> home;
};

/// The folder a dialog starts in, first that exists: the folder the page named (an absolute
/// `default_path` that is a folder, or the folder of an absolute file path), the folder last
/// chosen, Documents, home. Nothing when none exists; the caller then leaves the dialog alone.
/// Never the process's working folder: a file saved there lands wherever the app was started
/// from. Safe from any thread (reads the file system only).
std::optional<std::filesystem::path> dialog_start_folder(const dialog_folder_inputs& inputs);

/// The folder to remember after a dialog's choice: the chosen folder itself when folders were
/// picked, else the folder holding the chosen file.
std::filesystem::path folder_of_choice(const std::filesystem::path& chosen, bool picked_folders);

}  // namespace qen
