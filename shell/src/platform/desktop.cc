#include "platform/desktop.h"

#include <algorithm>
#include <cstdio>

namespace qen {

namespace fs = std::filesystem;

result<unit> stderr_desktop::notify(const std::string& title, const std::string& body) {
  std::fprintf(stderr, "[notification] %s: %s\n", title.c_str(), body.c_str());
  return unit{};
}

namespace {
fs::path canonical_form(const fs::path& p) {
  std::error_code ec;
  fs::path abs = fs::absolute(p, ec);
  fs::path out = (ec ? p : abs).lexically_normal();
  // "/a/b/" and "/a/b" name the same folder.
  if (!out.has_filename() && out != out.root_path()) out = out.parent_path();
  return out;
}
}  // namespace

void picked_paths::allow(const fs::path& path) {
  std::lock_guard lock(m_mutex);
  m_paths.insert(canonical_form(path));
}

bool picked_paths::allows(const fs::path& path) const {
  const fs::path target = canonical_form(path);
  std::lock_guard lock(m_mutex);
  for (const auto& granted : m_paths) {
    // The target is the grant itself or lies below it, component by component.
    const auto [g, t] = std::mismatch(granted.begin(), granted.end(), target.begin(), target.end());
    if (g == granted.end()) return true;
  }
  return false;
}

}  // namespace qen
