/*
 * Answers the page's notification operations. The two permission operations get fixed answers at
 * once; notify checks its options on the calling thread and then shows the notification from a
 * background task, which sends the reply when the desktop call returns. A rejected request still
 * counts as handled.
 */
#include "platform/notification_service.h"

namespace qen {

namespace {
constexpr std::size_t max_text = 4096;
}

bool notification_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op == "is_permission_granted") {
    inv.reply.resolve(true);
  } else if (op == "request_permission") {
    inv.reply.resolve("granted");
  } else if (op == "notify") {
    const auto options = inv.args.find("options");
    if (options == inv.args.end() || !options->is_object())
      return inv.reply.reject("A notification needs its options {title, body}."), true;
    const auto title = options->find("title");
    if (title == options->end() || !title->is_string() || title->get<std::string>().empty())
      return inv.reply.reject("A notification needs a title."), true;
    // A missing or null body leaves this empty, and the notification is shown with its title
    // alone.
    std::string body;
    if (const auto b = options->find("body"); b != options->end() && !b->is_null()) {
      if (!b->is_string()) return inv.reply.reject("A notification's body must be text."), true;
      body = b->get<std::string>();
    }
    std::string heading = title->get<std::string>();
    // Bounded: a runaway text must not flood the notification daemon.
    if (heading.size() > max_text) heading.resize(max_text);
    // The limit counts bytes: a body of 5000 is cut to its first 4096.
    if (body.size() > max_text) body.resize(max_text);
    // The desktop's notification call is a D-Bus round trip: off the main thread.
    application.tasks().spawn([reply = inv.reply, &application, heading = std::move(heading), body = std::move(body)] {
      // Runs after handle() may have returned, so the task owns copies of the reply and both
      // texts. `application` is held by reference and must outlive it.
      auto shown = application.desktop().notify(heading, body);
      if (!shown) return reply.reject("Could not show the notification: " + shown.error());
      reply.resolve(nullptr);
    });
  } else {
    // The reply is left untouched for an operation this service does not know.
    return false;
  }
  return true;
}

}  // namespace qen
