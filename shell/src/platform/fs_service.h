#pragma once
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/app.h"

namespace qen {

/// File access for the page: open, read_file, write and write_file, only on
/// files and folders the user picked in a dialog or dropped on the window
/// during this run; any other path is refused as a "forbidden path".
///
/// Binary data crosses as base64. write_file {path, data, options?: {append,
/// create}} replaces a file through a temporary file in the same folder that
/// is flushed and renamed, so a failed write never leaves half a file under
/// the chosen name. open {path, options: {read, write, append, truncate,
/// create, createNew}} answers a handle for write {rid, data}; the handle is
/// released with resources|close.
class fs_service final : public service {
 public:
  ~fs_service() override;
  std::string_view name() const override { return "fs"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;

  /// Closes a handle from open; false when there is no such handle.
  bool close_handle(std::int64_t rid);

 private:
  void open(invocation& inv, app& application);
  void write(invocation& inv);

  std::mutex m_mutex;  // guards the two below
  std::map<std::int64_t, int> m_handles;  // rid → file descriptor
  std::int64_t m_next_rid = 1;
};

/// The framework's resource table as the page reaches it: close only, for the
/// handles the file service hands out.
class resources_service final : public service {
 public:
  std::string_view name() const override { return "resources"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
