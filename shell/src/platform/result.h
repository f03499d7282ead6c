#pragma once
#include <string>
#include <utility>
#include <variant>

namespace qen {

/// A failure that reaches the page as one plain message string.
struct failure {
  std::string message;
};

/// The value of an operation, or the message that explains why it failed.
/// Exceptions do not cross module lines; commands return this instead.
template <class T>
class [[nodiscard]] result {
 public:
  result(T value) : m_state(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  result(failure f) : m_state(std::move(f)) {}    // NOLINT(google-explicit-constructor)

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(m_state); }
  const T& value() const { return std::get<0>(m_state); }
  const std::string& error() const { return std::get<1>(m_state).message; }

 private:
  std::variant<T, failure> m_state;
};

struct unit {};

inline failure fail(std::string message) { return failure{std::move(message)}; }

}  // namespace qen
