/*
 * Runs a page test against the real application and window, with its home and XDG folders
 * redirected to the test's own. SetUp builds the application, then its window, and finds the web
 * view that open_page and script use. Both wait through turn_until, which turns GTK's main loop on
 * the calling thread, so WebKit's callbacks can arrive while a test waits.
 */
#include "window_session.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <utility>

#include "lib/assemble.h"
#include "platform/asset_table.h"

namespace qen::testing {

bool turn_until(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Wakes the loop now and then, so the condition is looked at even when nothing else happens.
  const guint tick = g_timeout_add(
      50, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // Checked before the first turn, so a condition that already holds returns true even with a
  // limit of zero.
  bool held = done();
  while (!held && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    held = done();
  }
  g_source_remove(tick);
  return held;
}

void window_session::SetUp() {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  const std::filesystem::path& folder = home();
  setenv("HOME", folder.c_str(), 1);
  for (const auto& [name, sub] : {std::pair{"XDG_DATA_HOME", "data"},
                                  {"XDG_STATE_HOME", "state"},
                                  {"XDG_CACHE_HOME", "cache"},
                                  {"XDG_CONFIG_HOME", "config"}})
    setenv(name, (folder / sub).c_str(), 1);
  // Comes before the application is assembled, so files a fixture writes here are in place when it
  // starts.
  prepare_home(folder);

  m_app = assemble_app(embedded_assets);
  m_app->set_desktop(&m_desktop);
  auto window = webkit_window::create(*m_app);
  ASSERT_TRUE(window) << window.error();
  m_window = std::move(window.value());
  m_app->run_setup();
  // Finds only a web view that is a toplevel's direct child; one nested deeper would leave m_view
  // null.
  for (GList* w = gtk_window_list_toplevels(); w && !m_view; w = w->next)
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(w->data)); child && WEBKIT_IS_WEB_VIEW(child))
      m_view = WEBKIT_WEB_VIEW(child);
  ASSERT_NE(m_view, nullptr);
}

// The window was created on the application, so it goes first.
void window_session::TearDown() {
  m_window.reset();
  m_app.reset();
}

::testing::AssertionResult window_session::open_page(const std::string& path, const std::string& ready) {
  webkit_web_view_load_uri(m_view, ("app://localhost/" + path).c_str());
  if (turn_until([&] { return script(ready) == "true"; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the test page \"/" << path << "\" did not come up";
}

std::string window_session::script(const std::string& source) {
  struct outcome {
    bool done = false;
    std::string text;
  } result;
  webkit_web_view_evaluate_javascript(
      m_view, source.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* res, gpointer data) {
        auto* out = static_cast<outcome*>(data);
        // A script that throws gives null here and leaves the text empty, so open_page keeps
        // polling; a boolean true arrives as "true".
        if (JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), res, nullptr)) {
          gchar* text = jsc_value_to_string(value);
          out->text = text;
          g_free(text);
          g_object_unref(value);
        }
        out->done = true;
      },
      &result);
  turn_until([&] { return result.done; });
  return result.text;
}

}  // namespace qen::testing
