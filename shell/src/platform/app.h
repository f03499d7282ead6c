#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/bridge.h"
#include "platform/desktop.h"
#include "platform/json.h"
#include "platform/permissions.h"
#include "platform/task_pool.h"

namespace qen {

class app;
struct asset_table;

/// Who made a call: the window label and whether it shows embedded content.
struct caller {
  std::string window = "main";
  bool embedded_content = true;
};

/// One call from the page: a command or a service operation, its arguments
/// object, who sent it and the responder that settles the page's promise.
struct invocation {
  std::string cmd;
  json args = json::object();
  caller from;
  responder reply;
};

/// A platform service the page reaches as "plugin:<name>|<operation>".
class service {
 public:
  virtual ~service() = default;
  virtual std::string_view name() const = 0;
  /// Main thread. Handles `op` (settling `inv.reply` now or later from a
  /// task); returns false when the service has no such operation.
  virtual bool handle(std::string_view op, invocation& inv, app& application) = 0;
};

/// The window's configuration.
struct window_config {
  std::string label = "main";
  std::string title;
  std::string url = "index.html";
  int width = 1200;
  int height = 800;
  bool maximized = true;
  bool devtools = true;
  bool file_drop = true;
};

/// The application's identity and built-in settings.
struct app_config {
  std::string identifier;
  std::string product_name;
  std::string version;
  std::string package_name;
  std::string author;
  std::string description;
  window_config window;
  json service_settings = json::object();
};

/// Everything built once before the event loop starts.
struct app_context {
  app_config config;
  permission_set permissions;
  const asset_table* assets = nullptr;
  std::vector<std::string> script_hashes;
};

/// The system's own command handler: returns false for a name it does not know.
using invoke_handler_fn = std::function<bool(invocation&, app&)>;

/// The running application: services, managed state, task pools and the page bridge.
class app {
 public:
  ~app();

  /// Main thread. Routes one call: permission check and service for
  /// "plugin:" operations, the system's command handler for the rest.
  void route(invocation inv);

  /// Runs the set-up step (once, main thread, before the first call is served).
  void run_setup();

  /// The pool for asynchronous commands and the pool for long blocking work.
  task_pool& tasks() { return *m_tasks; }
  task_pool& blocking() { return *m_blocking; }

  bridge& page() { return m_bridge; }

  /// The desktop the services reach (notifications, …). A front door installs
  /// its own at start-up (main thread, before the first call).
  desktop_backend& desktop() { return m_desktop ? *m_desktop : m_fallback_desktop; }
  void set_desktop(desktop_backend* backend) { m_desktop = backend; }

  /// Paths the user picked or dropped during this run.
  picked_paths& picked() { return m_picked; }
  const app_context& context() const { return m_context; }

  /// A managed state registered at build time. Safe from any thread (the
  /// registry is fixed after build; the state guards itself).
  template <class T>
  T& state() {
    return *static_cast<T*>(m_states.at(std::type_index(typeid(T))).get());
  }

  /// The service registered under `name`, or nullptr.
  service* find_service(std::string_view name) const;

 private:
  friend class app_builder;
  app() = default;

  app_context m_context;
  std::vector<std::unique_ptr<service>> m_services;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
  std::function<void(app&)> m_setup;
  invoke_handler_fn m_handler;
  bridge m_bridge;
  stderr_desktop m_fallback_desktop;
  desktop_backend* m_desktop = nullptr;
  picked_paths m_picked;
  std::unique_ptr<task_pool> m_tasks;
  std::unique_ptr<task_pool> m_blocking;
};

/// Assembles an `app`: services in registration order, the set-up step,
/// managed states and the command handler.
class app_builder {
 public:
  app_builder& plugin(std::unique_ptr<service> s);
  app_builder& setup(std::function<void(app&)> hook);
  app_builder& invoke_handler(invoke_handler_fn handler);

  /// Registers one managed state of type T. A second state of the same type
  /// is a programming error and ends the process (exit status 101).
  template <class T, class... Args>
  app_builder& manage(Args&&... args) {
    add_state(std::type_index(typeid(T)), typeid(T).name(),
              std::make_shared<T>(std::forward<Args>(args)...));
    return *this;
  }

  /// The service names in registration order (for checks and tests).
  std::vector<std::string> service_names() const;

  std::unique_ptr<app> build(app_context context);

 private:
  void add_state(std::type_index type, const char* mangled_name, std::shared_ptr<void> state);

  std::vector<std::unique_ptr<service>> m_services;
  std::unordered_map<std::type_index, std::shared_ptr<void>> m_states;
  std::function<void(app&)> m_setup;
  invoke_handler_fn m_handler;
};

/// Writes the message to standard error and ends the process with status 101.
[[noreturn]] void panic(const std::string& message);

}  // namespace qen
