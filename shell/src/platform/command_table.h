#pragma once
// The system's own commands as data: each command folder registers
// {name, argument decoder, handler}; the router looks the name up.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// Where a command's handler runs.
enum class runs_on {
  main_thread,  // quick: answers before the next call is read
  task,         // on the task pool; its arguments are decoded there too
};

/// One command: its arguments are decoded into `Args`, then handled. A
/// decoder failure is the page's answer and the handler does not run.
template <class Args>
struct command_def {
  std::string_view name;
  runs_on where = runs_on::task;
  result<Args> (*decode)(const json& args, std::string_view name) = nullptr;
  result<json> (*handle)(app& application, const Args& args) = nullptr;
};

/// The arguments of a command that takes none.
struct no_args {};
result<no_args> decode_no_args(const json& args, std::string_view name);

/// Reads a command's arguments in order: the first missing or ill-typed key
/// decides the failure, and reads after it return empty values. Messages
/// are the bridge's ("command greet missing required key name").
class arg_reader {
 public:
  arg_reader(const json& args, std::string_view command) : m_args(args), m_command(command) {}

  /// A required string.
  std::string text(const char* key);
  /// A required unsigned integer (a negative or fractional number is refused).
  std::uint64_t u64(const char* key);

  /// `decoded`, unless a read failed.
  template <class Args>
  result<Args> finish(Args decoded) {
    if (m_failure) return *m_failure;
    return decoded;
  }

 private:
  const json* find(const char* key);

  const json& m_args;
  std::string_view m_command;
  std::optional<failure> m_failure;
};

/// The table the router consults. Filled once at start-up, read-only after.
class command_table {
 public:
  /// Adds a command; a name registered twice is a programming error (panics).
  template <class Args>
  void add(command_def<Args> def) {
    add_erased(def.name, def.where, [def](const json& args, app& application) -> result<json> {
      auto decoded = def.decode(args, def.name);
      if (!decoded) return decoded.fault();
      return def.handle(application, decoded.value());
    });
  }

  /// Main thread. Runs the command `inv.cmd` names, answering on
  /// `inv.reply`; returns false (and answers nothing) for an unknown name.
  bool dispatch(invocation& inv, app& application) const;

  bool contains(std::string_view name) const { return m_entries.contains(name); }

 private:
  using erased_command = std::function<result<json>(const json& args, app& application)>;
  struct entry {
    runs_on where;
    erased_command run;
  };
  void add_erased(std::string_view name, runs_on where, erased_command run);

  std::map<std::string, entry, std::less<>> m_entries;
};

}  // namespace qen
