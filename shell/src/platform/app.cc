/*
 * Builds the application from registered services, states and handlers, then answers the page's
 * calls. The builder collects everything first and build moves it into an app, which then gets its
 * two task pools. Each call enters through route, which picks a service operation or the system's
 * command handler by the "plugin:" prefix and turns refusals, unknown names and exceptions into
 * rejected replies.
 */
#include "platform/app.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace qen {

namespace {

std::string demangle(const char* mangled) {
  int status = 0;
  char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = (status == 0 && name) ? name : mangled;
  // The demangler allocates its result with malloc, so it must go back through free, which accepts
  // the null left by a failed call.
  std::free(name);
  return out;
}

std::string not_found(std::string_view cmd) { return "Command " + std::string(cmd) + " not found"; }

}  // namespace

void panic(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  // _Exit skips destructors and exit handlers, so no pool or service is torn down half-built;
  // buffered output is not written either, hence the flush above.
  std::_Exit(101);
}

app::~app() {
  // Pools first: their jobs may still reach the services and states.
  m_tasks.reset();
  // Goes second because jobs in the other pool may be waiting on this one. Left to member order,
  // this pool would be destroyed first.
  m_blocking.reset();
}

service* app::find_service(std::string_view name) const {
  for (const auto& s : m_services)
    if (s->name() == name) return s.get();
  return nullptr;
}

void app::run_setup() {
  if (m_setup) m_setup(*this);
}

void app::route(invocation inv) {
  // A copy, because a handler may move the invocation away while the rejections below still need
  // the name.
  const std::string cmd = inv.cmd;
  try {
    if (cmd.starts_with("plugin:")) {
      const auto bar = cmd.find('|');
      // "plugin:" is 7 characters, so a bar at 7 means an empty service name. "plugin:dialog|open"
      // has its bar at 13, giving the service "dialog" and the operation "open".
      if (bar == std::string::npos || bar == 7 || bar + 1 == cmd.size()) {
        inv.reply.reject(not_found(cmd));
        return;
      }
      // Checked before the lookup, so a refused caller gets the same answer whether or not the
      // service exists.
      if (!inv.from.embedded_content || !m_context.permissions.allows(inv.from.window, cmd)) {
        inv.reply.reject("Command " + cmd + " not allowed by ACL");
        return;
      }
      const std::string_view service_name = std::string_view(cmd).substr(7, bar - 7);
      service* target = find_service(service_name);
      if (!target) {
        inv.reply.reject("plugin " + std::string(service_name) + " not found");
        return;
      }
      const std::string op = cmd.substr(bar + 1);
      if (!target->handle(op, inv, *this)) inv.reply.reject(not_found(cmd));
      return;
    }
    // The system's own commands are callable only from the main window's
    // embedded page, like every service operation.
    if (inv.from.window != "main" || !inv.from.embedded_content) {
      inv.reply.reject("Command " + cmd + " not allowed by ACL");
      return;
    }
    if (!m_handler || !m_handler(inv, *this)) inv.reply.reject(not_found(cmd));
  } catch (const std::exception& e) {
    // Nothing unwinds into the event loop.
    inv.reply.reject(std::string("Internal error while running ") + cmd + ": " + e.what());
  }
}

app_builder& app_builder::plugin(std::unique_ptr<service> s) {
  m_services.push_back(std::move(s));
  return *this;
}

app_builder& app_builder::setup(std::function<void(app&)> hook) {
  m_setup = std::move(hook);
  return *this;
}

app_builder& app_builder::invoke_handler(invoke_handler_fn handler) {
  m_handler = std::move(handler);
  return *this;
}

void app_builder::add_state(std::type_index type, const char* mangled_name, std::shared_ptr<void> state) {
  // Checked first because emplace would silently keep the earlier state and drop the new one.
  if (m_states.contains(type))
    panic("state for type '" + demangle(mangled_name) + "' is already being managed");
  m_states.emplace(type, std::move(state));
}

std::vector<std::string> app_builder::service_names() const {
  std::vector<std::string> names;
  for (const auto& s : m_services) names.emplace_back(s->name());
  return names;
}

std::unique_ptr<app> app_builder::build(app_context context) {
  std::unique_ptr<app> a(new app());
  a->m_context = std::move(context);
  a->m_services = std::move(m_services);
  a->m_states = std::move(m_states);
  a->m_setup = std::move(m_setup);
  a->m_handler = std::move(m_handler);
  // Async commands mostly wait on files or the blocking pool; copies,
  // transcription and capture joins get a pool of their own.
  a->m_tasks = std::make_unique<task_pool>("tasks", 8);
  a->m_blocking = std::make_unique<task_pool>("blocking", 12);
  return a;
}

}  // namespace qen
