#include "platform/main_thread.h"

#include <glib.h>

namespace qen {

void dispatch_main(std::function<void()> fn) {
  // Always through a source on the default context: g_main_context_invoke
  // would run the function at once on a worker thread that manages to acquire
  // the context, and WebKit must only ever be called on the main thread.
  // Sources of one priority run in the order they were added, which keeps
  // replies and events in order.
  auto* boxed = new std::function<void()>(std::move(fn));
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  g_source_attach(source, nullptr);
  g_source_unref(source);
}

}  // namespace qen
