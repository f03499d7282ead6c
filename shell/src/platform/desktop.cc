#include "platform/desktop.h"

#include <algorithm>
#include <cstdio>

namespace qen {

namespace fs = std::filesystem;

namespace {
constexpr const char* no_window = " needs the desktop window.";

// "/a/b/" and "/a/b" name the same folder.
fs::path without_trailing_slash(fs::path out) {
  if (!out.has_filename() && out != out.root_path()) out = out.parent_path();
  return out;
}

fs::path canonical_form(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  return without_trailing_slash((ec ? p : abs).lexically_normal());
}

// Follows the links of the part that exists; the rest stays as written.
fs::path resolved_form(const fs::path& p) {
  std::error_code ec;
  fs::path out = fs::weakly_canonical(canonical_form(p), ec);
  return ec ? canonical_form(p) : without_trailing_slash(out.lexically_normal());
}
}  // namespace

result<unit> stderr_desktop::notify(const std::string& title, const std::string& body) {
  std::fprintf(stderr, "[notification] %s: %s\n", title.c_str(), body.c_str());
  return unit{};
}

void stderr_desktop::show_file_dialog(const file_dialog_request&, std::function<void(result<dialog_choice>)> done) {
  done(fail(std::string("A file dialog") + no_window));
}

// Nobody is there to agree.
void stderr_desktop::confirm_open_url(const std::string&, std::function<void(bool)> done) { done(false); }

result<unit> stderr_desktop::open_url(const std::string&) { return fail(std::string("Opening links") + no_window); }

result<unit> stderr_desktop::reveal(const fs::path&) { return fail(std::string("Showing files") + no_window); }

void stderr_desktop::request_restart() { std::fprintf(stderr, "[process] restart requested without a window\n"); }

void picked_paths::allow(const fs::path& path) {
  std::lock_guard lock(m_mutex);
  m_paths.insert(canonical_form(path));
  // A picked path that is itself reached through a link is granted where it
  // really lies too.
  m_paths.insert(resolved_form(path));
}

bool picked_paths::covered(const fs::path& target) const {
  for (const auto& granted : m_paths) {
    // The target is the grant itself or lies below it, component by component.
    const auto [g, t] = std::mismatch(granted.begin(), granted.end(), target.begin(), target.end());
    if (g == granted.end()) return true;
  }
  return false;
}

bool picked_paths::allows(const fs::path& path) const {
  const fs::path written = canonical_form(path);
  const fs::path real = resolved_form(path);
  std::lock_guard lock(m_mutex);
  return covered(written) && covered(real);
}

void picked_paths::allow_saving(const fs::path& path) {
  allow(path);
  std::lock_guard lock(m_mutex);
  m_saving.insert(canonical_form(path));
  m_saving.insert(resolved_form(path));
}

bool picked_paths::chosen_for_saving(const fs::path& path) const {
  const fs::path written = canonical_form(path);
  const fs::path real = resolved_form(path);
  std::lock_guard lock(m_mutex);
  return m_saving.contains(written) && m_saving.contains(real);
}

}  // namespace qen
