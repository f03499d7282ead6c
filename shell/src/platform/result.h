#pragma once
#include <string>
#include <system_error>
#include <utility>
#include <variant>

namespace qen {

/// Failure kinds of our own that a caller may branch on. System call
/// failures use std::errc (the generic category) instead.
enum class errc {
  encryption_failed = 1,  // the cipher refused; the message is what the page shows
  http_status,            // the server answered something other than success
  too_large,              // a body or file over the caller's size cap
  stopped,                // the caller's own callback asked to stop
  interrupted,            // a transfer broke off after the answer began
  unreachable,            // no answer from the server at all
  forbidden_address,      // an address the fetch rule does not allow
};

/// The category of qen::errc codes ("qen").
const std::error_category& qen_category() noexcept;

inline std::error_code make_error_code(errc e) noexcept { return {static_cast<int>(e), qen_category()}; }

/// A failure: a code the caller can branch on (empty when only the message
/// tells) and the plain message the page receives.
struct failure {
  std::error_code code;
  std::string message;
};

/// The value of an operation, or the failure that explains why it did not
/// happen. Exceptions do not cross module lines; commands return this instead.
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
  /// The failure's code; empty when it carries none.
  const std::error_code& code() const { return std::get<1>(m_state).code; }
  /// The failure itself, to pass on unchanged as another result type.
  const failure& fault() const { return std::get<1>(m_state); }

 private:
  std::variant<T, failure> m_state;
};

struct unit {};

inline failure fail(std::string message) { return failure{{}, std::move(message)}; }
inline failure fail(std::error_code code, std::string message) { return failure{code, std::move(message)}; }
inline failure fail(errc code, std::string message) { return failure{make_error_code(code), std::move(message)}; }
/// A failed system call: its errno as the code, with the caller's message.
inline failure fail_errno(int err, std::string message) {
  return failure{std::error_code(err, std::generic_category()), std::move(message)};
}

}  // namespace qen

template <>
struct std::is_error_code_enum<qen::errc> : std::true_type {};
