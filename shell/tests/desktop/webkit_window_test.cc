// Runs inside run_in_session.sh: the real WebKit window on a virtual display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/app.h"
#include "platform/app_paths.h"
#include "platform/webkit_shutdown.h"
#include "platform/webkit_window.h"
#include "test_support.h"

namespace {

// Stores the value given after "#store=" in local storage (nothing without
// one), then reports what local storage holds under "auth" at once. With
// "&hang" it then stays busy in a script that never ends.
constexpr const char* storage_page = R"(<!doctype html><meta charset="utf-8"><script>
  const params = new URLSearchParams(location.hash.slice(1));
  const wanted = params.get('store');
  if (wanted !== null) localStorage.setItem('auth', wanted);
  window.webkit.messageHandlers.qen.postMessage(
    JSON.stringify({ id: 1, cmd: 'stored', args: { value: localStorage.getItem('auth') } }));
  if (params.has('hang')) setTimeout(() => { for (;;) {} }, 0);
</script>)";

// The ways a run of the application ends.
enum class ending {
  loop_quit,       // a restart ends the loop and keeps the window
  window_closed,   // the window is destroyed under the application
  stop_signal,     // SIGTERM
};

class webkit_window_storage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
  }

  /// Opens window "main" on the page at `fragment`, waits for its report,
  /// ends the run as `how` says straight away and takes the window down.
  /// Returns what the page reported, or nothing when it never did.
  std::optional<qen::json> run_once(const std::string& fragment, ending how) {
    qen::app_context context;
    context.config.identifier = "test.webkit.window";
    context.config.product_name = "Storage test";
    context.config.window.title = "Storage test";
    context.config.window.url = "index.html#" + fragment;
    context.config.window.maximized = false;
    context.config.window.width = 400;
    context.config.window.height = 300;
    context.assets = &m_assets.table();
    std::optional<qen::json> reported;
    auto application = qen::app_builder()
                           .invoke_handler([&](qen::invocation& inv, qen::app&) {
                             if (inv.cmd != "stored") return false;
                             reported = inv.args.value("value", qen::json());
                             inv.reply.resolve(nullptr);
                             end_run(how);
                             return true;
                           })
                           .build(std::move(context));
    auto window = qen::webkit_window::create(*application);
    if (!window) {
      ADD_FAILURE() << window.error();
      return std::nullopt;
    }
    bool timed_out = false;
    const guint guard = g_timeout_add_seconds(
        30,
        [](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        &timed_out);
    gtk_main();
    if (!timed_out) g_source_remove(guard);
    window.value().reset();
    return reported;
  }

 private:
  static void end_run(ending how) {
    switch (how) {
      case ending::loop_quit:
        gtk_main_quit();
        break;
      case ending::window_closed: {
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) gtk_widget_destroy(GTK_WIDGET(w->data));
        g_list_free(windows);
        break;
      }
      case ending::stop_signal:
        std::raise(SIGTERM);
        break;
    }
  }

  qen::testing::temp_dir m_state;
  qen::testing::fixture_assets m_assets{{{"/index.html", storage_page}}};
};

// A value written an instant before the run ends is read back by the next
// run, however the run ends, and by then WebKit's helper processes have gone.
TEST_F(webkit_window_storage, KeepsLocalStorageWrittenJustBeforeTheEnd) {
  const struct {
    ending how;
    const char* name;
  } cases[] = {
      {ending::loop_quit, "restart"},
      {ending::window_closed, "window closed"},
      {ending::stop_signal, "SIGTERM"},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh value each round: the second and third rounds overwrite one already stored.
    const std::string value = "session-" + std::to_string(++round);
    EXPECT_EQ(run_once("store=" + value, c.how), qen::json(value));
    EXPECT_FALSE(qen::webkit_shutdown::helpers_running());
    EXPECT_EQ(run_once("", ending::loop_quit), qen::json(value));
  }
  // The profile holds the signed-in session: no one else may read it.
  const auto local = qen::app_local_data_dir("test.webkit.window");
  ASSERT_TRUE(local);
  for (const auto& folder : {local.value(), local.value() / "webview", local.value() / "webview" / "data",
                             local.value() / "webview" / "cache"})
    EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << folder;
}

// A page stuck in a script does not keep the application from ending, and
// what it stored before that still reaches the next run.
TEST_F(webkit_window_storage, EndsWhileThePageIsStuckInAScript) {
  EXPECT_EQ(run_once("store=stuck&hang", ending::loop_quit), qen::json("stuck"));
  // Its web process was ended rather than left spinning after the application.
  EXPECT_FALSE(qen::webkit_shutdown::helpers_running());
  EXPECT_EQ(run_once("", ending::loop_quit), qen::json("stuck"));
}

}  // namespace
