#pragma once
// Small fixtures shared by the backup and copy tests: a temporary folder,
// whole-file helpers and a database made with SQLite.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace qen::testing {

/// A fresh folder under the system's temporary folder, removed afterwards.
class temp_folder {
 public:
  temp_folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qen-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
  }
  ~temp_folder() {
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(m_path, ignored);
  }
  temp_folder(const temp_folder&) = delete;
  temp_folder& operator=(const temp_folder&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline std::vector<std::uint8_t> read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void write_bytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> random_content(std::size_t size, unsigned seed = 7) {
  std::mt19937 gen(seed);
  std::vector<std::uint8_t> out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(gen());
  return out;
}

/// Runs SQL on a database file (created when missing); returns SQLite's code.
inline int run_sql(const std::filesystem::path& db_file, const std::string& sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(db_file.c_str(), &db);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

/// The output of a shell command.
inline std::string command_output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

/// The sqlite3 tool's ".dump" of a database file.
inline std::string sql_dump(const std::filesystem::path& db_file) {
  return command_output("sqlite3 -readonly '" + db_file.string() + "' .dump");
}

}  // namespace qen::testing
