#include "lib/unfinished_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "lib/config.h"
#include "platform/app_paths.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

std::mutex& journal_mutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string> read_lines(const fs::path& journal) {
  std::vector<std::string> lines;
  std::ifstream in(journal);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

void write_lines(const fs::path& journal, const std::vector<std::string>& lines) {
  if (lines.empty()) {
    ::unlink(journal.c_str());
    return;
  }
  const fs::path temp = journal.string() + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    for (const auto& line : lines) out << line << '\n';
    if (!out) return;
  }
  ::rename(temp.c_str(), journal.c_str());
}

// Only working files of the app's own forms are removed, whatever the journal says.
bool is_working_name(const fs::path& file) {
  const std::string name = file.filename().string();
  return name.find(".tmp-") != std::string::npos || name.ends_with(".part");
}

// Whether `name` is what the atomic writer calls a file before it takes its final name:
// ".<final name>.tmp-<12 hex>". Every writer in the data folder goes through it (a restore's
// database, the device key, rotating backups, the speech model, the legacy merge).
bool is_atomic_temp_name(std::string_view name) {
  constexpr std::string_view marker = ".tmp-";
  constexpr std::size_t hex_digits = 12;
  if (name.size() < 1 + 1 + marker.size() + hex_digits || name.front() != '.') return false;
  const std::size_t at = name.size() - hex_digits - marker.size();
  if (name.substr(at, marker.size()) != marker) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(at + marker.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A working file whose final name is a database: it holds clear-text records.
bool holds_a_database(std::string_view name) {
  return name.ends_with(".db.staging") || name.find(".db.tmp-") != std::string_view::npos;
}

// Overwrites the file's bytes before unlinking it: a staging file is a
// decrypted database, and its blocks would otherwise linger readable.
void wipe_and_remove(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      const std::vector<char> zeros(64 * 1024, 0);
      for (off_t left = st.st_size; left > 0;) {
        const auto n = ::write(fd, zeros.data(), static_cast<std::size_t>(std::min<off_t>(left, static_cast<off_t>(zeros.size()))));
        if (n <= 0) break;
        left -= n;
      }
      ::fsync(fd);
    }
    ::close(fd);
  }
  ::unlink(file.c_str());
}

}  // namespace

unfinished_files::unfinished_files(fs::path data_dir)
    : m_data_dir(std::move(data_dir)), m_journal(m_data_dir.empty() ? fs::path() : m_data_dir / ".unfinished-files") {}

void unfinished_files::note(const fs::path& file) const {
  if (m_journal.empty()) return;
  std::lock_guard lock(journal_mutex());
  std::error_code ec;
  fs::create_directories(m_data_dir, ec);
  const int fd = ::open(m_journal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string line = fs::absolute(file, ec).string() + "\n";
  // The note must be on disk before the file it names can be.
  if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) ::fsync(fd);
  ::close(fd);
}

void unfinished_files::done(const fs::path& file) const {
  if (m_journal.empty()) return;
  std::lock_guard lock(journal_mutex());
  std::error_code ec;
  const std::string gone = fs::absolute(file, ec).string();
  auto lines = read_lines(m_journal);
  std::erase(lines, gone);
  write_lines(m_journal, lines);
}

std::size_t unfinished_files::clear_leftovers() const {
  if (m_journal.empty()) return 0;
  std::lock_guard lock(journal_mutex());
  std::size_t removed = 0;
  std::error_code ec;
  for (const auto& line : read_lines(m_journal)) {
    const fs::path file(line);
    if (!file.is_absolute() || !is_working_name(file) || !fs::is_regular_file(fs::symlink_status(file, ec))) continue;
    if (::unlink(file.c_str()) == 0) ++removed;
  }
  ::unlink(m_journal.c_str());
  // The data folder and the folders the shell makes in it (backups, models): a working file
  // there is never the user's own, so any of them left by any writer goes, noted or not.
  constexpr int deepest = 2;
  fs::recursive_directory_iterator it(m_data_dir, fs::directory_options::skip_permission_denied, ec);
  for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    if (it.depth() >= deepest) it.disable_recursion_pending();
    const std::string name = it->path().filename().string();
    if (!name.ends_with(".db.staging") && !is_atomic_temp_name(name)) continue;
    const auto type = it->symlink_status(ec).type();
    if (type == fs::file_type::regular && holds_a_database(name)) {
      wipe_and_remove(it->path());
      ++removed;
    } else if ((type == fs::file_type::regular || type == fs::file_type::symlink) &&
               ::unlink(it->path().c_str()) == 0) {
      ++removed;  // a link goes itself: nothing is written through it
    }
  }
  return removed;
}

unfinished_files app_unfinished_files() {
  auto folder = app_data_dir(app_identifier);
  return unfinished_files(folder ? folder.value() : fs::path());
}

}  // namespace qen
