#pragma once
#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "platform/result.h"

namespace qen {

/// What services need from the desktop itself. The WebKit window and the
/// loopback host each install their own (the loopback host records instead of
/// showing). Functions are safe from any thread unless noted.
class desktop_backend {
 public:
  virtual ~desktop_backend() = default;
  /// Shows a desktop notification.
  virtual result<unit> notify(const std::string& title, const std::string& body) = 0;
};

/// Until a front door installs its own: notifications go to standard error.
class stderr_desktop final : public desktop_backend {
 public:
  result<unit> notify(const std::string& title, const std::string& body) override;
};

/// Files and folders the user picked in a dialog or dropped on the window
/// during this run: the only places the file service may reach.
class picked_paths {
 public:
  /// Grants `path` (a file, or a folder and everything below it).
  void allow(const std::filesystem::path& path);
  /// Whether `path` (made absolute and normal, without following links) is
  /// a granted file or lies inside a granted folder.
  bool allows(const std::filesystem::path& path) const;

 private:
  mutable std::mutex m_mutex;
  std::set<std::filesystem::path> m_paths;  // guarded by m_mutex
};

}  // namespace qen
