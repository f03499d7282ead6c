#include "platform/webkit_shutdown.h"

#include <dirent.h>
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace qen::webkit_shutdown {

namespace {

// WebKitNetworkProcess, WebKitWebProcess, … (the kernel keeps 15 characters).
constexpr std::string_view helper_name_prefix = "WebKit";

// WebKit offers no handle on its helper processes, so they are found as our
// own children by name in /proc/<pid>/stat: "pid (name) state ppid …".
// (With WebKit's sandbox on they would run under bwrap; it is off here.)
bool is_running_helper(const char* pid, pid_t self) {
  // Any process may end between listing and reading, and reading its stat then fails (ESRCH):
  // read through the stream, which turns that into an empty line instead of an exception.
  std::ifstream in(std::string("/proc/") + pid + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto open = stat.find('(');
  const auto close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  const std::string_view name(stat.data() + open + 1, close - open - 1);
  char state = 0;
  int parent = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2) return false;
  return parent == self && name.starts_with(helper_name_prefix) && state != 'Z' && state != 'X';
}

}  // namespace

bool helpers_running() {
  DIR* proc = opendir("/proc");
  if (!proc) return false;
  const pid_t self = getpid();
  bool found = false;
  while (dirent* entry = readdir(proc)) {
    if (!g_ascii_isdigit(entry->d_name[0])) continue;
    if (is_running_helper(entry->d_name, self)) {
      found = true;
      break;
    }
  }
  closedir(proc);
  return found;
}

bool turn_main_loop_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // A tick wakes the blocking iteration when nothing else arrives.
  const guint tick = g_timeout_add(10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(tick);
  return done();
}

bool wait_for_helpers(std::chrono::milliseconds limit) {
  return turn_main_loop_until([] { return !helpers_running(); }, limit);
}

}  // namespace qen::webkit_shutdown
