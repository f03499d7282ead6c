/*
 * Resolves the user's base folders from the environment and GLib, and places the application's own
 * folders below them. Each lookup falls back to a fixed place under the home folder, so the
 * failure of home travels up through the result.
 */
#include "platform/app_paths.h"

#include <glib.h>

#include <cstdlib>

namespace qen {

namespace fs = std::filesystem;

namespace {

result<fs::path> home() {
  const char* h = std::getenv("HOME");
  // An empty HOME counts as unset and falls through to GLib's answer.
  if (h && *h) return fs::path(h);
  const char* g = g_get_home_dir();
  if (g && *g) return fs::path(g);
  return fail("the home folder is unknown (HOME is not set)");
}

// An XDG variable is honoured only when it holds an absolute path.
result<fs::path> xdg(const char* var, const char* fallback_below_home) {
  const char* v = std::getenv(var);
  // With HOME=/home/u, XDG_DATA_HOME="data" is relative and therefore ignored, giving
  // /home/u/.local/share.
  if (v && *v && fs::path(v).is_absolute()) return fs::path(v);
  auto h = home();
  if (!h) return h;
  return h.value() / fallback_below_home;
}

}  // namespace

result<fs::path> base_dir(base_directory which) {
  switch (which) {
    case base_directory::data:
      return xdg("XDG_DATA_HOME", ".local/share");
    case base_directory::config:
      return xdg("XDG_CONFIG_HOME", ".config");
    case base_directory::local_data:
      return xdg("XDG_STATE_HOME", ".local/state");
    case base_directory::cache:
      return xdg("XDG_CACHE_HOME", ".cache");
    case base_directory::home:
      return home();
    case base_directory::temp:
      return fs::path(g_get_tmp_dir());
    case base_directory::download: {
      const char* d = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
      // GLib answers null when the user has no such folder configured.
      if (d && *d) return fs::path(d);
      auto h = home();
      if (!h) return h;
      return h.value() / "Downloads";
    }
    case base_directory::document: {
      const char* d = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
      if (d && *d) return fs::path(d);
      auto h = home();
      if (!h) return h;
      return h.value() / "Documents";
    }
  }
  // Reached only by a value outside the enumerators.
  return fail("unknown folder");
}

result<fs::path> app_data_dir(std::string_view identifier) {
  auto base = base_dir(base_directory::data);
  if (!base) return base;
  // The identifier must be relative: joining an absolute path would discard the base.
  return base.value() / identifier;
}

result<fs::path> app_local_data_dir(std::string_view identifier) {
  auto base = base_dir(base_directory::local_data);
  if (!base) return base;
  return base.value() / identifier;
}

}  // namespace qen
