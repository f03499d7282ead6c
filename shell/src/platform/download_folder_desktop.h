#pragma once
#include <filesystem>

#include "platform/desktop.h"

namespace qen {

/// The loopback host's desktop when a person uses it in a browser (the run
/// command without a display): a save goes straight into a folder, normally
/// the user's Downloads, under the name the page suggested, as a browser's own
/// download would; notifications and opened addresses are printed on the
/// host's console. There is no script and no test door. Safe from any thread.
class download_folder_desktop final : public desktop_backend {
 public:
  explicit download_folder_desktop(std::filesystem::path folder);

  result<unit> notify(const std::string& title, const std::string& body) override;
  void show_file_dialog(const file_dialog_request& request, std::function<void(result<dialog_choice>)> done) override;
  void confirm_open_url(const std::string& url, std::function<void(bool)> done) override;
  result<unit> open_url(const std::string& url) override;
  result<unit> reveal(const std::filesystem::path& path) override;
  void request_restart() override;

 private:
  std::filesystem::path m_folder;
};

/// A path in `folder` for the file name of `suggested` (its last part only;
/// "download" when it has none) that names no existing file: "report.csv",
/// then "report (1).csv", "report (2).csv", …
std::filesystem::path unused_path_in(const std::filesystem::path& folder, const std::string& suggested);

}  // namespace qen
