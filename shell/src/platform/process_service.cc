/*
 * Restarts the program in place. The page's request is answered and handed to the desktop, while
 * exec_self does the replacement, rebuilding the argument list from /proc and starting the path
 * that running_executable remembered.
 */
#include "platform/process_service.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qen {

namespace fs = std::filesystem;

const fs::path& running_executable() {
  // After an update, /proc/self/exe names the replaced file as "(deleted)";
  // the path read at start is where the new executable now is.
  static const fs::path path = [] {
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    // A failed read is remembered as an empty path, which exec_self reports as a failure.
    return ec ? fs::path() : p;
  }();
  return path;
}

result<unit> exec_self() {
  const fs::path& exe = running_executable();
  if (exe.empty()) return fail("the running executable's path is unknown");
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  for (std::size_t start = 0; start < raw.size();) {
    // Arguments are separated by NUL bytes: "qen\0-v\0" gives "qen" and "-v". Empty arguments are
    // kept, and a last one without a NUL is taken to the end.
    const auto end = raw.find('\0', start);
    args.emplace_back(raw.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (args.empty()) args.push_back(exe.string());
  std::vector<char*> argv;
  // These pointers refer into the strings of args, so args must not change between here and execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(exe.c_str(), argv.data());
  return fail(std::string("could not restart ") + exe.string() + ": " + std::strerror(errno));
}

bool process_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op != "restart") return false;
  // Answered first, since this process cannot reply once it has been replaced.
  inv.reply.resolve(nullptr);
  application.desktop().request_restart();
  return true;
}

}  // namespace qen
