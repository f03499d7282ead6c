/*
 * Reads the capability document into sets of window labels and operation identifiers, and answers
 * whether a window may call an operation. The first malformed entry fails the whole parse, so a
 * half-read set is not returned. glob_match is independent of the sets and compares a text with a
 * '*' pattern.
 */
#include "platform/permissions.h"

namespace qen {

result<permission_set> permission_set::parse(const json& capability) {
  permission_set set;
  if (!capability.is_object()) return fail("capability must be an object");
  const auto windows = capability.find("windows");
  const auto allow = capability.find("allow");
  if (windows == capability.end() || !windows->is_array()) return fail("capability lacks \"windows\"");
  if (allow == capability.end() || !allow->is_object()) return fail("capability lacks \"allow\"");
  for (const auto& w : *windows) {
    if (!w.is_string()) return fail("window labels must be strings");
    set.m_windows.insert(w.get<std::string>());
  }
  for (const auto& [service, ops] : allow->items()) {
    if (!ops.is_array()) return fail("operations of " + service + " must be a list");
    for (const auto& op : ops) {
      if (!op.is_string()) return fail("operation names of " + service + " must be strings");
      // Stored in the same form that allows() looks up, so service "sql" with operation "load"
      // becomes "plugin:sql|load".
      set.m_allowed.insert("plugin:" + service + "|" + op.get<std::string>());
    }
  }
  // The scope is optional; without it the pattern list stays empty.
  if (auto scope = capability.find("openerScope"); scope != capability.end()) {
    for (const auto& p : *scope) {
      if (!p.is_string()) return fail("opener scope entries must be strings");
      set.m_opener_scope.push_back(p.get<std::string>());
    }
  }
  return set;
}

bool permission_set::allows(std::string_view window, std::string_view identifier) const {
  // Windows and operations are separate sets: each listed window may call each listed operation.
  return m_windows.contains(window) && m_allowed.contains(identifier);
}

bool glob_match(std::string_view pattern, std::string_view text) {
  // Iterative matcher with one backtrack point: linear enough for short URLs.
  std::size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last star takes one more character and matching resumes after it. With
      // "*.org" and "a.b.org", the first dot matches but 'b' is not 'o', so the star grows until
      // it covers "a.b".
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The text is used up, so anything left but stars means no match: "a*b" fails on "a".
  return p == pattern.size();
}

}  // namespace qen
