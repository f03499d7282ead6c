#pragma once
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/result.h"

namespace qen {

/// One filter of a file dialog: "QEN Backup" with {"mirevaldbackup"}.
struct dialog_filter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot
};

/// What the page asked a file dialog to show.
struct file_dialog_request {
  enum class kind { open, save };
  kind mode = kind::open;
  std::string title;
  std::optional<std::string> default_path;  // a file name or a path
  std::vector<dialog_filter> filters;
  bool multiple = false;   // open only
  bool directory = false;  // open only: pick folders
  bool can_create_directories = true;
};

/// The paths the user chose; nothing when the dialog was dismissed.
using dialog_choice = std::optional<std::vector<std::filesystem::path>>;

/// What services need from the desktop itself. The WebKit window and the
/// loopback host each install their own (the loopback host records instead of
/// showing). Functions are safe from any thread unless noted.
class desktop_backend {
 public:
  virtual ~desktop_backend() = default;
  /// Shows a desktop notification. May block briefly: call from a pool thread.
  virtual result<unit> notify(const std::string& title, const std::string& body) = 0;
  /// Main thread. Shows a file dialog; `done` runs once, on the main thread.
  virtual void show_file_dialog(const file_dialog_request& request,
                                std::function<void(result<dialog_choice>)> done) = 0;
  /// Main thread. Asks the user whether to leave the app for `url` (already checked);
  /// `done` runs once, on the main thread, with their answer.
  virtual void confirm_open_url(const std::string& url, std::function<void(bool)> done) = 0;
  /// Opens an address (already checked) in the desktop's default handler. Main thread.
  virtual result<unit> open_url(const std::string& url) = 0;
  /// Shows a file or folder in the file manager. May block: call from a pool thread.
  virtual result<unit> reveal(const std::filesystem::path& path) = 0;
  /// Main thread. Ends the event loop so the process starts again afresh.
  virtual void request_restart() = 0;
};

/// Until a front door installs its own: notifications go to standard error,
/// everything that needs a window answers that it has none.
class stderr_desktop final : public desktop_backend {
 public:
  result<unit> notify(const std::string& title, const std::string& body) override;
  void show_file_dialog(const file_dialog_request&, std::function<void(result<dialog_choice>)> done) override;
  void confirm_open_url(const std::string& url, std::function<void(bool)> done) override;
  result<unit> open_url(const std::string& url) override;
  result<unit> reveal(const std::filesystem::path& path) override;
  void request_restart() override;
};

/// Files and folders the user picked in a dialog or dropped on the window
/// during this run: the only places the file service may reach.
class picked_paths {
 public:
  /// Grants `path` (a file, or a folder and everything below it).
  void allow(const std::filesystem::path& path);
  /// Whether `path` is a granted file or lies inside a granted folder, both
  /// as written (made absolute and normal) and with its symbolic links
  /// resolved, so a link inside a granted folder cannot lead out of it.
  bool allows(const std::filesystem::path& path) const;

  /// Grants `path` as a file chosen in a save dialog (besides `allow`).
  void allow_saving(const std::filesystem::path& path);
  /// Whether `path` is itself a file chosen in a save dialog, both as written
  /// and with its links resolved: commands that create or replace a whole
  /// file write nowhere else, not even beside it in the same folder.
  bool chosen_for_saving(const std::filesystem::path& path) const;

 private:
  bool covered(const std::filesystem::path& target) const;  // m_mutex held

  mutable std::mutex m_mutex;
  std::set<std::filesystem::path> m_paths;  // guarded by m_mutex
  std::set<std::filesystem::path> m_saving;  // guarded by m_mutex
};

}  // namespace qen
