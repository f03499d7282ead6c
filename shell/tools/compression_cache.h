// Brotli compression for the asset embedding step, with finished results kept
// on disk by content. Quality 11 over the whole page build costs most of a
// minute of a core, and every build directory (the app's, the sanitizer and
// update-test builds, each fresh clone) embeds the same files again.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qen::embed {

class compression_cache {
 public:
  // An empty `dir` keeps nothing: every file is compressed.
  explicit compression_cache(std::filesystem::path dir);

  // `data` compressed at the highest quality. A kept copy is used only when it
  // decompresses to `data` again, so a damaged entry costs a compression, never
  // a broken page. Safe to call from several threads.
  std::string compressed(const std::string& data) const;

  // Every input compressed, on as many threads as the machine has cores.
  std::vector<std::string> compressed_all(const std::vector<const std::string*>& inputs) const;

  // Deletes kept copies not used for `age` (a use renews an entry's time).
  void prune(std::chrono::hours age) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace qen::embed
