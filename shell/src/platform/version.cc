/*
 * Turns version text into a comparable value, prints it back and ranks two versions. Parsing peels
 * the text from the right: the build part is checked and dropped, the pre-release part is cut off
 * and stored, and what remains must be three numbers. Ordering relies on that checking, because it
 * reads numeric identifiers without testing again whether they convert.
 */
#include "platform/version.h"

#include <charconv>
#include <tuple>

namespace qen {

namespace {

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

bool identifier_chars(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
  return true;
}

std::optional<std::uint64_t> number(std::string_view s) {
  // No leading zeros: "01" is not a version number.
  if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
  // A value beyond 64 bits makes from_chars report an error, so it is refused rather than wrapped.
  std::uint64_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Empty parts are kept, so "1..2" gives "1", "" and "2", and the callers' checks then refuse the
// empty one. The parts are views into `s` and must not outlive its text.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::optional<semantic_version> semantic_version::parse(std::string_view text) {
  if (!text.empty() && (text[0] == 'v' || text[0] == 'V')) text.remove_prefix(1);
  // The build part goes first because it may hold a hyphen: in "1.0.0+a-b" the search below would
  // otherwise take "b" for a pre-release.
  if (const auto plus = text.find('+'); plus != std::string_view::npos) {
    for (auto id : split(text.substr(plus + 1), '.'))
      if (!identifier_chars(id)) return std::nullopt;
    text = text.substr(0, plus);
  }
  semantic_version v;
  // Only the first hyphen separates, so "1.0.0-rc-1" keeps "rc-1" as one identifier.
  if (const auto dash = text.find('-'); dash != std::string_view::npos) {
    for (auto id : split(text.substr(dash + 1), '.')) {
      if (!identifier_chars(id) || (all_digits(id) && !number(id))) return std::nullopt;
      v.pre_release.emplace_back(id);
    }
    text = text.substr(0, dash);
  }
  const auto core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = number(core[0]), minor = number(core[1]), patch = number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  v.major = *major;
  v.minor = *minor;
  v.patch = *patch;
  return v;
}

std::string semantic_version::to_string() const {
  std::string s = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
  for (std::size_t i = 0; i < pre_release.size(); ++i) s += (i == 0 ? "-" : ".") + pre_release[i];
  return s;
}

std::strong_ordering semantic_version::operator<=>(const semantic_version& o) const {
  if (auto c = std::tie(major, minor, patch) <=> std::tie(o.major, o.minor, o.patch); c != 0) return c;
  // A release ranks above any of its pre-releases.
  if (pre_release.empty() || o.pre_release.empty()) return pre_release.empty() <=> o.pre_release.empty();
  for (std::size_t i = 0; i < pre_release.size() && i < o.pre_release.size(); ++i) {
    const auto& a = pre_release[i];
    const auto& b = o.pre_release[i];
    const bool an = all_digits(a), bn = all_digits(b);
    // Numeric identifiers compare by value, so "beta.2" ranks below "beta.10", which a text
    // comparison would reverse.
    if (an && bn) {
      if (auto c = *number(a) <=> *number(b); c != 0) return c;
    } else if (an != bn) {
      return an ? std::strong_ordering::less : std::strong_ordering::greater;  // numbers sort first
    } else if (auto c = a.compare(b) <=> 0; c != 0) {
      return c;
    }
  }
  // With all shared identifiers equal, the longer list ranks higher: "1.0.0-beta" comes before
  // "1.0.0-beta.1".
  return pre_release.size() <=> o.pre_release.size();
}

}  // namespace qen
