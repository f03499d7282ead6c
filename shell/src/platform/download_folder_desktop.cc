/*
 * Serves desktop requests without a window: a save is answered at once with an unused path in a
 * fixed folder, opening a file is refused, and the other messages become tagged lines on standard
 * output. The folder given at construction is the only state, and no method changes it.
 */
#include "platform/download_folder_desktop.h"

#include <cstdio>

namespace qen {

namespace fs = std::filesystem;

namespace {

void print_line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  // Output to a pipe or a file is normally buffered in blocks, so without the flush a line could
  // appear much later than the event.
  std::fflush(stdout);
}

}  // namespace

fs::path unused_path_in(const fs::path& folder, const std::string& suggested) {
  // Drops any folders in the suggestion, so the result stays directly in `folder`: `../../x.csv`
  // becomes `x.csv`, while `reports/` has no last part and becomes `download`.
  fs::path name = fs::path(suggested).filename();
  if (name.empty() || name == "." || name == "..") name = "download";
  // Only the last extension is split off, so a second `archive.tar.gz` becomes `archive.tar
  // (1).gz`.
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  std::error_code ec;
  fs::path candidate = folder / name;
  for (int n = 1; fs::exists(candidate, ec); ++n)
    candidate = folder / (stem + " (" + std::to_string(n) + ")" + extension);
  return candidate;
}

download_folder_desktop::download_folder_desktop(fs::path folder) : m_folder(std::move(folder)) {}

result<unit> download_folder_desktop::notify(const std::string& title, const std::string& body) {
  print_line("[notice] " + title + (body.empty() ? "" : ": " + body));
  return unit{};
}

void download_folder_desktop::show_file_dialog(const file_dialog_request& request,
                                               std::function<void(result<dialog_choice>)> done) {
  if (request.mode == file_dialog_request::kind::open)
    return done(fail("Choosing a file on this computer needs the desktop window; in a browser the app can only save files."));
  std::error_code ec;
  fs::create_directories(m_folder, ec);
  if (ec) return done(fail("Could not create the folder for saved files (" + m_folder.string() + "): " + ec.message()));
  const fs::path path = unused_path_in(m_folder, request.default_path.value_or(""));
  print_line("[save] " + path.string());
  // The callback runs before this function returns. The path names a file that is still to be
  // created by whoever saves to it.
  done(dialog_choice{std::vector<fs::path>{path}});
}

// The person already clicked in their own browser, and the address is only printed.
void download_folder_desktop::confirm_open_url(const std::string&, std::function<void(bool)> done) { done(true); }

result<unit> download_folder_desktop::open_url(const std::string& url) {
  print_line("[open] " + url);
  return unit{};
}

result<unit> download_folder_desktop::reveal(const fs::path& path) {
  print_line("[saved] " + path.string());
  return unit{};
}

void download_folder_desktop::request_restart() { print_line("[restart] asked by the page: start the run command again"); }

}  // namespace qen
