/*
 * Carries out the page's file calls on POSIX descriptors. A call that names a path has its path,
 * data and options checked before the file is opened. Whole-file reads and writes then run in a
 * spawned task and answer from there, while opening a file and writing to a handle happen within
 * the call itself. Handles stay in a table under one mutex from `open` until `close_handle` or the
 * destructor, and resources_service reaches that table by looking up the file service by name.
 */
#include "platform/fs_service.h"

#include "platform/atomic_file.h"
#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/base64.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// Files travel as base64 inside one bridge message of at most 64 MiB.
constexpr std::uint64_t max_read_bytes = 48ull * 1024 * 1024;
constexpr std::size_t max_open_handles = 32;

// Reads errno at the moment of the call, so it has to run before a `close` or another call that
// may overwrite the value.
std::string errno_text() { return std::strerror(errno); }

failure forbidden(const std::string& path) {
  return fail("forbidden path: " + path +
              " (only files picked in a dialog or dropped on the window during this run can be reached)");
}

result<fs::path> read_path(const json& args, app& application) {
  const auto it = args.find("path");
  if (it == args.end() || !it->is_string() || it->get<std::string>().empty())
    return fail("A file path is required.");
  const std::string& text = it->get_ref<const std::string&>();
  // System calls stop at a zero byte, so a path holding one would be checked in full but opened in
  // a shortened form. A relative path would depend on the process's working folder.
  if (text.find('\0') != std::string::npos || !fs::path(text).is_absolute())
    return fail("forbidden path: " + text + " (the path must be absolute)");
  if (!application.picked().allows(text)) return forbidden(text);
  // The grant check normalises the path the same way, so later steps use the form it judged:
  // `/a/b/../c.txt` becomes `/a/c.txt`.
  return fs::path(text).lexically_normal();
}

result<std::string> read_data(const json& args) {
  const auto it = args.find("data");
  if (it == args.end() || !it->is_string()) return fail("The file contents (`data`, base64) are required.");
  auto bytes = base64_decode(it->get_ref<const std::string&>());
  if (!bytes) return fail("The file contents (`data`) are not valid base64.");
  return std::move(*bytes);
}

/// The option flags a call may carry, each true or false; anything else is refused.
result<std::map<std::string, bool>> read_flags(const json& args, std::initializer_list<const char*> known) {
  std::map<std::string, bool> flags;
  const auto it = args.find("options");
  // An empty map means no flag was given, which leaves the default for each flag to the caller.
  if (it == args.end() || it->is_null()) return flags;
  if (!it->is_object()) return fail("The file options must be an object.");
  for (const auto& [key, v] : it->items()) {
    bool is_known = false;
    for (const char* k : known) is_known = is_known || key == k;
    if (!is_known) return fail("Unknown file option `" + key + "`.");
    if (!v.is_boolean()) return fail("The file option `" + key + "` must be true or false.");
    flags[key] = v.get<bool>();
  }
  return flags;
}

result<unit> replace_file(const fs::path& path, const std::string& bytes, bool must_exist) {
  struct stat existing{};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (!exists && must_exist) return fail("Could not write " + path.string() + ": the file does not exist.");
  if (exists && S_ISDIR(existing.st_mode)) return fail("Could not write " + path.string() + ": it is a folder.");
  auto file = atomic_file::create(path, 0600);
  // From here `done` carries the first failure: each later step runs only if the one before it
  // succeeded, and the message at the end reports that one reason.
  auto done = file ? file.value().write(bytes.data(), bytes.size()) : result<unit>(file.fault());
  // An existing file keeps its permission bits: the mask strips the file type, so 0100640 gives
  // 0640. A new file gets 0644. This comes before the commit so that the file does not appear
  // under its final name with the narrower 0600 it was created with.
  if (done) done = file.value().set_mode(exists ? (existing.st_mode & 07777) : 0644);
  if (done) done = file.value().commit();
  if (!done) return fail(done.code(), "Could not write " + path.string() + ": " + done.error());
  return unit{};
}

// Opens `path` through its folder, opened first and checked where it really
// lies, and never follows a link at the name itself: a link placed anywhere
// in the path (a dangling one included) cannot send a new file or an append
// outside what the user picked. Fails with "forbidden path" or the system's reason.
result<int> open_without_links(const fs::path& path, int flags, app& application) {
  // This descriptor pins the folder: the check and the `openat` below both go through it, so they
  // concern the same folder even if something in its path is renamed or replaced in between.
  const int folder = ::open(path.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return fail("Could not open " + path.string() + ": " + errno_text());
  char real[PATH_MAX + 1];
  const std::string fd_link = "/proc/self/fd/" + std::to_string(folder);
  // The link in /proc gives the folder's real location. If `/a/link` leads to `/b`, then
  // `/a/link/x.txt` is checked as `/b/x.txt`. `readlink` adds no closing zero, so the text is
  // built from the length `n`.
  const ssize_t n = ::readlink(fd_link.c_str(), real, PATH_MAX);
  if (n <= 0 ||
      !application.picked().allows(fs::path(std::string(real, static_cast<std::size_t>(n))) / path.filename())) {
    ::close(folder);
    return forbidden(path.string());
  }
  // O_NOFOLLOW covers only the last part of a path, which is enough here because the folder is
  // already open and only a bare name is passed. The mode matters only when O_CREAT makes a new
  // file, and the umask narrows it.
  const int fd = ::openat(folder, path.filename().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0644);
  // Saved at once, because closing the folder may change errno.
  const int err = errno;
  ::close(folder);
  if (fd >= 0) return fd;
  if (err == ELOOP) return fail("Could not open " + path.string() + ": it is a link, and links are not followed.");
  return fail("Could not open " + path.string() + ": " + std::strerror(err));
}

result<unit> append_file(const fs::path& path, const std::string& bytes, bool create, app& application) {
  auto opened = open_without_links(path, O_WRONLY | O_APPEND | (create ? O_CREAT : 0), application);
  if (!opened) return fail(opened.error());
  const int fd = opened.value();
  // Success is reported only after `fsync`, so a failure to flush the data reaches the page as a
  // failed write.
  const bool ok = write_all(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  // Taken before `close`, which may overwrite errno; the text is used only when `ok` is false.
  const std::string why = errno_text();
  ::close(fd);
  if (!ok) return fail("Could not write " + path.string() + ": " + why);
  return unit{};
}

result<std::string> read_whole_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("Could not read " + path.string() + ": " + errno_text());
  struct stat st{};
  // The type and size are taken from the open descriptor, not from the path, so they belong to the
  // file that is then read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("Could not read " + path.string() + ": it is not a file.");
  }
  if (static_cast<std::uint64_t>(st.st_size) > max_read_bytes) {
    ::close(fd);
    return fail("Could not read " + path.string() + ": it is larger than 48 MiB.");
  }
  std::string out;
  char buf[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A signal can interrupt a read before any data arrives; that is no error, and the read is
    // tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const std::string why = errno_text();
      ::close(fd);
      return fail("Could not read " + path.string() + ": " + why);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
    // The size seen above is not final: a file can grow while it is read, and files under /proc
    // report zero. Checking after each block means `out` passes the limit by at most one buffer of
    // 64 KiB before the read is given up.
    if (out.size() > max_read_bytes) {
      ::close(fd);
      return fail("Could not read " + path.string() + ": it is larger than 48 MiB.");
    }
  }
  ::close(fd);
  return out;
}

}  // namespace

fs_service::~fs_service() {
  // Handles the page never released are closed together with the service.
  for (auto& [rid, fd] : m_handles) ::close(fd);
}

bool fs_service::close_handle(std::int64_t rid) {
  // `write` holds the same lock while it uses a descriptor. Closing and erasing under it keeps a
  // write from picking up a number that the system may already have given to another file.
  std::lock_guard lock(m_mutex);
  const auto it = m_handles.find(rid);
  if (it == m_handles.end()) return false;
  ::close(it->second);
  m_handles.erase(it);
  return true;
}

bool fs_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op == "write_file") {
    auto path = read_path(inv.args, application);
    if (!path) return inv.reply.reject(path.error()), true;
    auto data = read_data(inv.args);
    if (!data) return inv.reply.reject(data.error()), true;
    auto flags = read_flags(inv.args, {"append", "create"});
    if (!flags) return inv.reply.reject(flags.error()), true;
    const bool append = flags.value().contains("append") && flags.value()["append"];
    // Unlike in `open`, a missing `create` counts as true here. Only an explicit false demands an
    // existing file: a replacement gets it as `must_exist`, an append by going without O_CREAT.
    const bool create = !flags.value().contains("create") || flags.value()["create"];
    // The task takes its own reply, path and data, since `inv` is only borrowed for this call.
    // `application` is captured by reference and has to outlive the task.
    application.tasks().spawn(
        [reply = inv.reply, p = path.value(), bytes = std::move(data.value()), append, create, &application] {
          auto done = append ? append_file(p, bytes, create, application) : replace_file(p, bytes, !create);
          if (!done) return reply.reject(done.error());
          reply.resolve(nullptr);
        });
  } else if (op == "read_file") {
    auto path = read_path(inv.args, application);
    if (!path) return inv.reply.reject(path.error()), true;
    application.tasks().spawn([reply = inv.reply, p = path.value()] {
      auto bytes = read_whole_file(p);
      if (!bytes) return reply.reject(bytes.error());
      reply.resolve(base64_encode(bytes.value()));
    });
  } else if (op == "open") {
    open(inv, application);
  } else if (op == "write") {
    write(inv);
  } else {
    return false;
  }
  return true;
}

void fs_service::open(invocation& inv, app& application) {
  auto path = read_path(inv.args, application);
  if (!path) return inv.reply.reject(path.error());
  auto flags = read_flags(inv.args, {"read", "write", "append", "truncate", "create", "createNew"});
  if (!flags) return inv.reply.reject(flags.error());
  auto on = [&](const char* k) { return flags.value().contains(k) && flags.value()[k]; };
  const bool writes = on("write") || on("append");
  if (!on("read") && !writes) return inv.reply.reject("Open a file for reading, writing or appending.");
  // Append counts as writing, so read with append and create gives O_RDWR, O_APPEND and O_CREAT
  // together.
  int mode = on("read") && writes ? O_RDWR : (writes ? O_WRONLY : O_RDONLY);
  if (on("append")) mode |= O_APPEND;
  if (on("truncate")) mode |= O_TRUNC;
  if (on("create")) mode |= O_CREAT;
  // `createNew` implies `create`; with O_EXCL the open fails if the name is already taken, even by
  // a link.
  if (on("createNew")) mode |= O_CREAT | O_EXCL;
  {
    std::lock_guard lock(m_mutex);
    if (m_handles.size() >= max_open_handles) return inv.reply.reject("Too many files are open; close one first.");
  }
  // Reading follows links the grant check already resolved; anything that
  // writes never follows one.
  int fd = -1;
  // Creating counts as writing even when the handle is only for reading, because it can place a
  // new file in the folder.
  if (writes || (mode & O_CREAT)) {
    auto opened = open_without_links(path.value(), mode, application);
    if (!opened) return inv.reply.reject(opened.error());
    fd = opened.value();
  } else {
    fd = ::open(path.value().c_str(), mode | O_CLOEXEC);
    if (fd < 0) return inv.reply.reject("Could not open " + path.value().string() + ": " + errno_text());
  }
  std::int64_t rid;
  {
    std::lock_guard lock(m_mutex);
    // Numbers count up and are not handed out again, so a `rid` kept after closing finds nothing.
    // A raw descriptor number would be reused by the system and could then mean another file.
    rid = m_next_rid++;
    m_handles[rid] = fd;
  }
  inv.reply.resolve(rid);
}

// Runs on the main thread so the writes to one handle land in the order the page sent them.
void fs_service::write(invocation& inv) {
  const auto rid = inv.args.find("rid");
  if (rid == inv.args.end() || !rid->is_number_integer()) return inv.reply.reject("The file handle (`rid`) is required.");
  auto data = read_data(inv.args);
  if (!data) return inv.reply.reject(data.error());
  // Decoding is done before the lock is taken. The lock is then held through the whole write, so
  // the handle cannot be closed halfway.
  std::lock_guard lock(m_mutex);
  const auto it = m_handles.find(rid->get<std::int64_t>());
  if (it == m_handles.end()) return inv.reply.reject("The file handle is not open.");
  if (!write_all(it->second, data.value().data(), data.value().size())) return inv.reply.reject("Could not write the file: " + errno_text());
  // Answers the number of decoded bytes, not the length of the base64 text: `QUJD` gives 3.
  inv.reply.resolve(data.value().size());
}

bool resources_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op != "close") return false;
  const auto rid = inv.args.find("rid");
  if (rid == inv.args.end() || !rid->is_number_integer()) return inv.reply.reject("The handle (`rid`) is required."), true;
  // The cast yields null both when no service is found and when it is of another type; either way
  // the page is told that the handle is not open.
  auto* files = dynamic_cast<fs_service*>(application.find_service("fs"));
  if (!files || !files->close_handle(rid->get<std::int64_t>())) return inv.reply.reject("The handle is not open."), true;
  inv.reply.resolve(nullptr);
  return true;
}

}  // namespace qen
