#pragma once
// Shared fixtures of the shell's unit tests.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/asset_table.h"

namespace qen::testing {

/// The whole file as bytes in a string (empty when it cannot be read).
inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// Writes `text` as the whole file, making its folder first.
inline void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

/// A fresh folder, removed with everything in it at the end.
class temp_dir {
 public:
  temp_dir();
  ~temp_dir();
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

/// An asset table made in the test from (key, content) pairs.
class fixture_assets {
 public:
  explicit fixture_assets(const std::vector<std::pair<std::string, std::string>>& files);
  const asset_table& table() const { return m_table; }

 private:
  std::vector<std::string> m_keys;
  std::vector<asset_entry> m_slots;
  std::vector<std::uint32_t> m_displacements;
  std::string m_blob;
  asset_table m_table{};
};

struct reply {
  bool ok = false;
  json payload;
};

/// The application assembled as the product does it, with XDG_DATA_HOME in a
/// temporary folder; calls are routed and the main context pumped until the
/// reply arrives.
class app_fixture {
 public:
  /// `assets`, when given, replace the embedded ones in the application's context.
  explicit app_fixture(const asset_table* assets = nullptr);
  ~app_fixture();

  reply call(const std::string& cmd, json args = json::object(), caller from = {});
  /// Events the page received so far.
  std::vector<json> events() const;
  app& application() { return *m_app; }
  const std::filesystem::path& data_home() const { return m_home.path(); }
  std::filesystem::path app_data_dir() const;

 private:
  class transport;
  temp_dir m_home;
  std::unique_ptr<transport> m_transport;
  std::unique_ptr<app> m_app;
  std::int64_t m_next_id = 1;
};

}  // namespace qen::testing
