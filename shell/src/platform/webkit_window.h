#pragma once
#include <memory>

#include "platform/app.h"
#include "platform/bridge.h"
#include "platform/result.h"

namespace qen {

class gtk_desktop;

/// The desktop front door: window "main", a GTK window holding a WebKit view
/// that shows the embedded page on app://localhost/. Page → native through a
/// script message handler; native → page by evaluating script. Files dropped
/// on it become reachable by the file service. Main thread only.
///
/// Closing the window, SIGTERM and SIGINT end the GTK loop. The destructor
/// then takes the view down in order and waits (a few seconds at most) for
/// WebKit's helper processes to write the web view's storage and end, so a
/// change the page made an instant before is on disk when the process exits
/// or restarts.
class webkit_window final : public page_transport {
 public:
  /// `desktop`, when given, shows its file dialogs over this window.
  static result<std::unique_ptr<webkit_window>> create(app& application, gtk_desktop* desktop = nullptr);
  /// Turns the main loop while it waits for the page and WebKit's helpers.
  ~webkit_window() override;

  void deliver(const std::string& message) override;

  struct impl;

 private:
  explicit webkit_window(std::unique_ptr<impl> p);
  std::unique_ptr<impl> m_impl;
};

}  // namespace qen
