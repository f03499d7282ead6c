/*
 * Decides whether a path sent by the page may be read or saved to. Both checks first demand a
 * usable path, then ask the application's record of picked files; reading also accepts the data
 * folder, through lies_inside.
 */
#include "platform/page_paths.h"

#include "platform/app_paths.h"

namespace qen {

namespace fs = std::filesystem;

bool lies_inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec1, ec2;
  // Resolves links in the part that exists and normalizes the rest, so a file not yet created can
  // be compared too.
  const fs::path p = fs::weakly_canonical(path, ec1);
  const fs::path f = fs::weakly_canonical(folder, ec2);
  if (ec1 || ec2) return false;
  const auto [fi, pi] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  // Whole components are compared: for /data/app, the path /data/app/x is inside and /data/apple
  // is not. A trailing slash on the folder leaves one empty last component, which is accepted.
  return fi == f.end() || (std::next(fi) == f.end() && fi->empty());
}

namespace {

bool usable(const std::string& path) {
  // System calls end a path at the first NUL, so the path checked would differ from the one
  // opened.
  return !path.empty() && path.find('\0') == std::string::npos && fs::path(path).is_absolute();
}

}  // namespace

result<unit> check_page_read(app& application, const std::string& path, std::string_view doing) {
  if (usable(path)) {
    const auto data = app_data_dir(application.context().config.identifier);
    if (data && lies_inside(path, data.value())) return unit{};
    if (application.picked().allows(path)) return unit{};
  }
  return fail(std::string(doing) + " " + path + " is not allowed: choose the file in a dialog first.");
}

result<unit> check_page_save(app& application, const std::string& path) {
  if (usable(path) && application.picked().chosen_for_saving(path)) return unit{};
  return fail("Saving to " + path + " is not allowed: choose the destination in a save dialog first.");
}

}  // namespace qen
