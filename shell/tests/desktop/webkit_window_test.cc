// Runs inside run_in_session.sh: the real WebKit window on a virtual display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
// "&hang" it then stays busy in that same script, never ending: stuck before
// the report can end the run, so closing always meets a page that cannot
// answer. (A hang left to a later task could start only after closing had
// asked the page to settle, which a busy machine's scheduling allows.) The
// script is a file of the assets: the page's policy refuses inline ones.
constexpr const char* storage_page = R"(<!doctype html><meta charset="utf-8"><script src="/storage.js"></script>)";
constexpr const char* storage_script = R"(
  const params = new URLSearchParams(location.hash.slice(1));
  const wanted = params.get('store');
  if (wanted !== null) localStorage.setItem('auth', wanted);
  window.webkit.messageHandlers.qen.postMessage(
    JSON.stringify({ id: 1, cmd: 'stored', args: { value: localStorage.getItem('auth') } }));
  if (params.has('hang')) for (;;) {}
)";

// The ways a run of the application ends.
enum class ending {
  loop_quit,       // a restart ends the loop and keeps the window
  window_closed,   // the window is destroyed under the application
  stop_signal,     // SIGTERM
};

// A small window on `assets`' page at `url`, as every test here opens it.
qen::app_context window_context(const qen::testing::fixture_assets& assets, const std::string& url) {
  qen::app_context context;
  context.config.identifier = "test.webkit.window";
  context.config.product_name = "Window test";
  context.config.window.title = "Window test";
  context.config.window.url = url;
  context.config.window.maximized = false;
  context.config.window.width = 400;
  context.config.window.height = 300;
  context.assets = &assets.table();
  return context;
}

/// Opens window "main" of `context`, runs the main loop until the page calls
/// `cmd` (`end` then ends the run straight away) or 30 s pass, and takes the
/// window down. Returns the call's arguments, or nothing when it never came.
std::optional<qen::json> first_call(qen::app_context context, const std::string& cmd,
                                    const std::function<void()>& end) {
  std::optional<qen::json> reported;
  auto application = qen::app_builder()
                         .invoke_handler([&](qen::invocation& inv, qen::app&) {
                           if (inv.cmd != cmd) return false;
                           reported = inv.args;
                           inv.reply.resolve(nullptr);
                           end();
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
      120,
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
    const auto reported =
        first_call(window_context(m_assets, "index.html#" + fragment), "stored", [how] { end_run(how); });
    if (!reported) return std::nullopt;
    return reported->value("value", qen::json());
  }

  /// Whether WebKit's helper processes end after a run. The window waits only
  /// a few seconds for them, so as not to hold up a closing application; on a
  /// busy machine they may still be ending then, so this waits for the
  /// condition itself, bounded only against helpers that never end.
  static bool helpers_end() { return qen::webkit_shutdown::wait_for_helpers(std::chrono::minutes(2)); }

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
  qen::testing::fixture_assets m_assets{{{"/index.html", storage_page}, {"/storage.js", storage_script}}};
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
    EXPECT_TRUE(helpers_end());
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
  EXPECT_TRUE(helpers_end());
  EXPECT_EQ(run_once("", ending::loop_quit), qen::json("stuck"));
}

// The page as an attacker would leave it: an inline script and an inline
// handler injected beside the application's own script files.
constexpr const char* injected_page = R"(<!doctype html><meta charset="utf-8">
<script type="module" crossorigin src="/assets/entry.js"></script>
<script src="/assets/classic.js"></script>
<body onload="window.handlerRan = true">
<script>window.inlineRan = true;</script>
</body>)";

constexpr const char* classic_script = R"(
  window.violations = [];
  document.addEventListener('securitypolicyviolation', (e) => window.violations.push(e.effectiveDirective));
  window.classicRan = true;
)";

// Reports, once everything that could run has run, what did.
constexpr const char* module_script = R"(
  let evalRan = false;
  try { eval('evalRan = true'); } catch (e) {}
  let functionRan = false;
  try { functionRan = new Function('return true')(); } catch (e) {}
  const report = () => window.webkit.messageHandlers.qen.postMessage(JSON.stringify({ id: 1, cmd: 'probe', args: {
    module: true, classic: !!window.classicRan, inline: !!window.inlineRan, handler: !!window.handlerRan,
    eval: evalRan, function: functionRan, violations: [...window.violations].sort() } }));
  // Violation reports are tasks of their own: report once each refused piece's has come.
  const refused = () => [!window.inlineRan, !window.handlerRan, !evalRan, !functionRan].filter(Boolean).length;
  const whenReported = () => window.violations.length >= refused() ? report() : setTimeout(whenReported, 20);
  window.addEventListener('load', whenReported);
)";

// The page's Content-Security-Policy holds in the real window: the assets' own
// script files run (a module script loaded as the page's build loads it, and a
// classic one); an injected inline script, an inline event handler, eval and
// new Function do not, and each is reported as a violation.
TEST(WebkitWindowPolicy, RunsTheAssetsScriptsAndNothingInjected) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  qen::testing::temp_dir state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  const qen::testing::fixture_assets assets{
      {{"/index.html", injected_page}, {"/assets/entry.js", module_script}, {"/assets/classic.js", classic_script}}};
  const auto reported = first_call(window_context(assets, "index.html"), "probe", [] { gtk_main_quit(); });

  ASSERT_TRUE(reported) << "the page's own module script never reported";
  EXPECT_EQ(*reported, (qen::json{{"module", true},
                                  {"classic", true},
                                  {"inline", false},
                                  {"handler", false},
                                  {"eval", false},
                                  {"function", false},
                                  {"violations", {"script-src", "script-src", "script-src-attr", "script-src-elem"}}}));
}

}  // namespace
