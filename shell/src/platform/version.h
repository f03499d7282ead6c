#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qen {

/// A semantic version (major.minor.patch, optional pre-release and build).
struct semantic_version {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers

  /// Parses "1.0.12", "v1.1.0-beta.2", "2.0.0+build.5"; nothing for anything else.
  static std::optional<semantic_version> parse(std::string_view text);
  std::string to_string() const;

  /// Precedence as semantic versioning orders it (build metadata ignored;
  /// a pre-release sorts before its release).
  std::strong_ordering operator<=>(const semantic_version& other) const;
  bool operator==(const semantic_version& other) const { return (*this <=> other) == 0; }
};

}  // namespace qen
