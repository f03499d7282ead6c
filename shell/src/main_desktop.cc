// QEN Admin: the desktop executable.
#include <gtk/gtk.h>

#include <cstdio>

#include "lib/assemble.h"
#include "platform/app.h"
#include "platform/asset_table.h"
#include "platform/webkit_window.h"

namespace qen {

/// Assembles the application, opens window "main", runs the set-up step and
/// hands the main thread to the event loop until the window closes.
int run() {
  if (!gtk_init_check(nullptr, nullptr)) panic("failed to run the application: no display could be opened");
  auto application = assemble_app(embedded_assets);
  auto window = webkit_window::create(*application);
  if (!window) panic("failed to run the application: " + window.error());
  // Runs before the event loop delivers the page's first call.
  application->run_setup();
  gtk_main();
  window.value().reset();
  application.reset();
  return 0;
}

}  // namespace qen

int main() { return qen::run(); }
