// Runs inside run_in_session.sh: Xvfb, a private D-Bus session and dunst.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <thread>

#include "platform/gtk_desktop.h"

namespace {

// The daemon starts beside the test; wait until it owns its bus name.
bool notification_daemon_ready() {
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!bus) return false;
  bool owned = false;
  // Up to 100 tries with 100 ms between them, so about ten seconds when the bus answers quickly.
  for (int i = 0; i < 100 && !owned; ++i) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", "org.freedesktop.Notifications"),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (reply) {
      // GLib writes a gboolean, which is an int; a C++ bool would be too small to receive it.
      gboolean has = FALSE;
      g_variant_get(reply, "(b)", &has);
      g_variant_unref(reply);
      owned = has;
    }
    if (!owned) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  g_object_unref(bus);
  return owned;
}

TEST(GtkDesktop, ShowsARealNotificationThroughTheSessionDaemon) {
  ASSERT_TRUE(notification_daemon_ready()) << "no notification daemon on the session bus";
  qen::gtk_desktop desktop("QEN Admin");
  // From a worker thread, as the notification service calls it.
  qen::result<qen::unit> shown = qen::fail("not run");
  // join() comes before shown is read, so the two threads never touch it at once.
  std::thread([&] { shown = desktop.notify("Download complete", "report.pdf"); }).join();
  EXPECT_TRUE(shown.ok()) << shown.error();
}

TEST(GtkDesktop, ANotificationWithoutABodyIsShownToo) {
  ASSERT_TRUE(notification_daemon_ready());
  qen::gtk_desktop desktop("QEN Admin");
  auto shown = desktop.notify("Update ready", "");
  EXPECT_TRUE(shown.ok()) << shown.error();
}

TEST(GtkDesktop, ADismissedSaveDialogAnswersNothing) {
  // Reports a missing display as a test failure, where gtk_init would end the process.
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "no display";
  qen::gtk_desktop desktop("QEN Admin");
  qen::file_dialog_request request{.mode = qen::file_dialog_request::kind::save,
                                   .title = "Save QEN backup",
                                   .default_path = "mirevald-backup-2025-01-31.mirevaldbackup",
                                   .filters = {{"QEN Backup", {"mirevaldbackup"}}}};
  bool answered = false;
  // Starts with a path, so an empty choice at the end can only come from the callback.
  qen::dialog_choice choice = std::vector<std::filesystem::path>{"/not/this"};
  desktop.show_file_dialog(request, [&](qen::result<qen::dialog_choice> r) {
    // Set before the ASSERT, which leaves just this lambda when it fails; the loop below still
    // ends.
    answered = true;
    ASSERT_TRUE(r.ok());
    choice = r.value();
  });
  // Dismiss the dialog as the user's Escape would, once it is up.
  g_timeout_add(300, [](gpointer) -> gboolean {
    // The test has no handle to the dialog, so it cancels every open one it finds among the
    // top-level windows.
    for (GList* w = gtk_window_list_toplevels(); w; w = w->next)
      if (GTK_IS_DIALOG(w->data)) gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
  }, nullptr);
  // The iteration does not block, so the deadline is checked even when no event arrives.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!answered && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  EXPECT_TRUE(answered);
  // Dismissing counts as success without a choice, not as an error.
  EXPECT_FALSE(choice.has_value());
}

}  // namespace
