// QEN Admin: the desktop executable.
#include <gtk/gtk.h>

#include <cstdio>

#include "lib/assemble.h"
#include "platform/app.h"
#include "platform/asset_table.h"
#include "platform/gtk_desktop.h"
#include "platform/process_service.h"
#include "platform/webkit_window.h"

namespace qen {

/// Assembles the application, opens window "main", runs the set-up step and
/// hands the main thread to the event loop until the window closes, or until
/// the page asks for a restart, which starts the executable again afresh.
int run() {
  // Read before an update can replace the file.
  running_executable();
  if (!gtk_init_check(nullptr, nullptr)) panic("failed to run the application: no display could be opened");
  auto application = assemble_app(embedded_assets);
  // Outlives the application: pool jobs still finishing may show a notification.
  auto desktop = std::make_unique<gtk_desktop>(application->context().config.product_name);
  application->set_desktop(desktop.get());
  auto window = webkit_window::create(*application, desktop.get());
  if (!window) panic("failed to run the application: " + window.error());
  // Runs before the event loop delivers the page's first call.
  application->run_setup();
  gtk_main();
  window.value().reset();
  application.reset();
  const bool restart = desktop->restart_requested();
  desktop.reset();
  if (restart) {
    auto restarted = exec_self();
    std::fprintf(stderr, "[process] %s\n", restarted.error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace qen

int main() { return qen::run(); }
