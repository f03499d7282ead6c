#pragma once
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/desktop.h"

typedef struct _GtkWindow GtkWindow;

namespace qen {

/// The real desktop: GtkFileChooserNative dialogs (portal-aware) over the
/// main window, libnotify notifications, the default handler for addresses,
/// the file manager's ShowItems, and a restart that ends the GTK loop.
class gtk_desktop final : public desktop_backend {
 public:
  /// `app_name` names the application to the notification daemon.
  explicit gtk_desktop(std::string app_name);
  ~gtk_desktop() override;

  /// Main thread. The window dialogs are shown over (may be null).
  void set_parent(GtkWindow* window);
  /// Main thread. The folder the next save, open or print dialog starts in: the folder of the
  /// user's last choice, else Documents, else home; nothing when none of them exists.
  std::optional<std::filesystem::path> dialog_folder() const;
  /// Whether a restart was asked for before the loop ended.
  bool restart_requested() const { return m_restart.load(); }

  result<unit> notify(const std::string& title, const std::string& body) override;
  void show_file_dialog(const file_dialog_request& request, std::function<void(result<dialog_choice>)> done) override;
  void confirm_open_url(const std::string& url, std::function<void(bool)> done) override;
  result<unit> open_url(const std::string& url) override;
  result<unit> reveal(const std::filesystem::path& path) override;
  void request_restart() override;

  struct impl;

 private:
  std::unique_ptr<impl> m_impl;
  std::atomic<bool> m_restart{false};
};

}  // namespace qen
