/*
 * Answers the page's built-in calls for application details and events. Each handler compares the
 * operation name, then settles the reply itself and returns true, or returns false with the reply
 * untouched if the name is unknown to it. Events the page emits go back to it through the bridge.
 */
#include "platform/core_services.h"

#include <atomic>

namespace qen {

bool app_info_service::handle(std::string_view op, invocation& inv, app& application) {
  const auto& cfg = application.context().config;
  if (op == "name") {
    inv.reply.resolve(cfg.product_name);
  } else if (op == "version") {
    inv.reply.resolve(cfg.version);
  } else if (op == "identifier") {
    inv.reply.resolve(cfg.identifier);
  } else if (op == "framework_version") {
    inv.reply.resolve(framework_version);
  } else if (op == "bundle_type") {
    inv.reply.resolve("deb");
  } else if (op == "register_listener" || op == "remove_listener") {
    inv.reply.resolve(nullptr);
  } else {
    return false;
  }
  return true;
}

bool event_service::handle(std::string_view op, invocation& inv, app& application) {
  // Listeners live in the page; the shell sends every event to it and the
  // page's own table picks the handlers.
  static std::atomic<std::int64_t> next_listener{1};
  if (op == "emit" || op == "emit_to") {
    const auto ev = inv.args.find("event");
    if (ev == inv.args.end() || !ev->is_string() || ev->get<std::string>().empty()) {
      inv.reply.reject("plugin:event|" + std::string(op) + " missing required key event");
      // True means the call was answered, even though the answer is a rejection.
      return true;
    }
    const auto payload = inv.args.find("payload");
    // A missing payload is sent as null. The event is posted before the reply, so the page
    // receives it first.
    application.page().emit(ev->get<std::string>(), payload == inv.args.end() ? json(nullptr) : *payload);
    inv.reply.resolve(nullptr);
  } else if (op == "listen") {
    // The atomic counter gives concurrent callers different ids, starting at 1.
    inv.reply.resolve(next_listener++);
  } else if (op == "unlisten") {
    inv.reply.resolve(nullptr);
  } else {
    return false;
  }
  return true;
}

}  // namespace qen
