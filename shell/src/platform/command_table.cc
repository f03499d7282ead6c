/*
 * Looks up a command by name, runs it on the calling thread or on the task pool, and settles the
 * page's call with the outcome. Decoders read keys through arg_reader, which holds on to the first
 * failure until finish reports it. The stored run function decodes before it handles, so a
 * decoding failure and a handler failure reach settle in the same way.
 */
#include "platform/command_table.h"

namespace qen {

namespace {

// How a JSON value is described when it has the wrong type.
std::string describe(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return std::string("boolean `") + (v.get<bool>() ? "true" : "false") + "`";
    case json::value_t::number_integer:
      return "integer `" + std::to_string(v.get<std::int64_t>()) + "`";
    case json::value_t::number_unsigned:
      return "integer `" + std::to_string(v.get<std::uint64_t>()) + "`";
    case json::value_t::number_float:
      return "floating point `" + v.dump() + "`";
    case json::value_t::string:
      return "string " + v.dump();
    case json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

failure invalid(std::string_view command, const char* key, const std::string& why) {
  return fail("invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + why);
}

void settle(const responder& reply, const result<json>& out) {
  if (out)
    reply.resolve(out.value());
  else
    reply.reject(out.error());
}

}  // namespace

result<no_args> decode_no_args(const json&, std::string_view) { return no_args{}; }

const json* arg_reader::find(const char* key) {
  // Stopping here keeps m_failure at the first bad key instead of letting a later one replace it.
  if (m_failure) return nullptr;
  if (!m_args.is_object()) {
    m_failure = invalid(m_command, key, "invalid type: " + describe(m_args) + ", expected a map");
    return nullptr;
  }
  const auto it = m_args.find(key);
  if (it == m_args.end()) {
    m_failure = fail("command " + std::string(m_command) + " missing required key " + key);
    return nullptr;
  }
  // Points into the caller's arguments, so it is valid only as long as they are.
  return &*it;
}

std::string arg_reader::text(const char* key) {
  const json* v = find(key);
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  m_failure = invalid(m_command, key, "invalid type: " + describe(*v) + ", expected a string");
  return {};
}

std::uint64_t arg_reader::u64(const char* key) {
  const json* v = find(key);
  if (!v) return 0;
  if (v->is_number_unsigned()) return v->get<std::uint64_t>();
  // A non-negative number in signed storage is accepted too: 5 passes, while -1 is reported as an
  // invalid value and 1.5 as an invalid type.
  if (v->is_number_integer() && v->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v->get<std::int64_t>());
  const char* what = v->is_number_integer() ? "invalid value: " : "invalid type: ";
  m_failure = invalid(m_command, key, what + describe(*v) + ", expected u64");
  return 0;
}

void command_table::add_erased(std::string_view name, runs_on where, erased_command run) {
  // emplace leaves an existing entry alone and reports false, which is how a duplicate name is
  // noticed.
  if (!m_entries.emplace(std::string(name), entry{where, std::move(run)}).second)
    panic("command '" + std::string(name) + "' is registered twice");
}

bool command_table::dispatch(invocation& inv, app& application) const {
  const auto it = m_entries.find(inv.cmd);
  if (it == m_entries.end()) return false;
  const entry& command = it->second;
  if (command.where == runs_on::main_thread) {
    settle(inv.reply, command.run(inv.args, application));
    return true;
  }
  // The task can run after this call has returned, so it takes its own copies of the reply,
  // arguments and handler. The application is held by reference and must outlive the task.
  application.tasks().spawn([reply = inv.reply, args = inv.args, run = command.run, &application] {
    try {
      settle(reply, run(args, application));
    } catch (const std::exception& e) {
      // Turns an exception from the handler into a rejection; otherwise the page's call would get
      // no answer.
      reply.reject(std::string("The command failed unexpectedly: ") + e.what());
    }
  });
  return true;
}

}  // namespace qen
