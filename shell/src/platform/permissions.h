#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"
#include "platform/result.h"

namespace qen {

/// Which platform-service operations the page may call, and from which window.
/// Built once from the compiled-in capability file; read-only afterwards.
class permission_set {
 public:
  /// Parses the capability document; fails with a message naming what is wrong.
  static result<permission_set> parse(const json& capability);

  /// Whether `identifier` ("plugin:sql|load") may be called from `window`.
  bool allows(std::string_view window, std::string_view identifier) const;

  /// The opener's address patterns ("https://*"); '*' matches any run of characters.
  const std::vector<std::string>& opener_scope() const { return m_opener_scope; }

  std::size_t size() const { return m_allowed.size(); }

 private:
  std::set<std::string, std::less<>> m_windows;
  std::set<std::string, std::less<>> m_allowed;
  std::vector<std::string> m_opener_scope;
};

/// Glob match where '*' stands for any run of characters (nothing else is special).
bool glob_match(std::string_view pattern, std::string_view text);

}  // namespace qen
