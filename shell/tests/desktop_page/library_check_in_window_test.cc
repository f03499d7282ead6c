// Runs inside run_in_session.sh: every library the page carries, tried by the
// test build's "/library-check" in the real WebKit window, as the window serves
// it and again under the page's Content-Security-Policy.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <ostream>
#include <string>

#include "window_session.h"

namespace {

using qen::json;
using qen::testing::turn_until;

/**
 * The page's policy, laid over whatever the window itself sends: scripts only
 * from the embedded assets (WebAssembly may compile, JavaScript eval may not),
 * inline styles, connections to the page itself, the school server the build
 * names (nothing answers there in the test) and data addresses (the PDF layout
 * engine reads its own WebAssembly bytes from one), workers from the assets or
 * blobs. Given as a <meta> policy, which is enforced on top of a
 * header policy, so the check holds with or without the window's own.
 */
constexpr const char* page_policy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:; "
    "connect-src 'self' data: http://127.0.0.1:4000 ws://127.0.0.1:4000; "
    "worker-src 'self' blob:; "
    "object-src 'none'; base-uri 'none'";

/// Records what the page reports about itself from its first moment: policy
/// violations, uncaught errors and rejections, console errors and warnings.
constexpr const char* recorder = R"JS(
(() => {
  const seen = (window.__qenSeen = { violations: [], errors: [], console: [] });
  document.addEventListener('securitypolicyviolation', (e) =>
    seen.violations.push({ directive: e.effectiveDirective, blocked: e.blockedURI, at: `${e.sourceFile}:${e.lineNumber}` }),
  );
  window.addEventListener('error', (e) => seen.errors.push(`${e.message} at ${e.filename}:${e.lineno}`));
  window.addEventListener('unhandledrejection', (e) =>
    seen.errors.push(`unhandled rejection: ${(e.reason && e.reason.stack) || e.reason}`),
  );
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = (...args) => {
      seen.console.push(`${level}: ${args.map((a) => (a && a.stack) || String(a)).join(' ')}`);
      original.apply(console, args);
    };
  }
})();
)JS";

/// Puts `policy` into the document's head before the parser reaches the page's scripts.
std::string policy_script(const std::string& policy) {
  return "(() => { const meta = document.createElement('meta'); meta.httpEquiv = 'Content-Security-Policy';"
         " meta.content = " +
         json(policy).dump() +
         "; const head = document.createElement('head'); head.append(meta);"
         " document.documentElement.prepend(head); })();";
}

struct policy_case {
  const char* name;
  bool with_page_policy;
  // GoogleTest looks for this name when it prints a case.
  friend void PrintTo(const policy_case& c, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << c.name;
  }
};

class library_check_in_window : public qen::testing::window_session, public ::testing::WithParamInterface<policy_case> {
 protected:
  void SetUp() override {
    window_session::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // WebKit's own console lines (policy refusals among them) go to the test's output.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(m_view), TRUE);
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(m_view);
    std::string source = recorder;
    if (GetParam().with_page_policy) source += policy_script(page_policy);
    WebKitUserScript* user_script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, user_script);
    webkit_user_script_unref(user_script);
  }

  /// Each row of the check: library, result ("pending", "pass", "fail") and what it saw.
  json rows() {
    const std::string text = script(
        "JSON.stringify([...document.querySelectorAll('tr[data-library]')].map((tr) => ({ library: "
        "tr.dataset.library, result: tr.dataset.result, detail: tr.querySelector('td:last-child').textContent })))");
    return json::parse(text.empty() ? "[]" : text, nullptr, false);
  }

  json seen() {
    const std::string text = script("JSON.stringify(window.__qenSeen ?? null)");
    return json::parse(text.empty() ? "null" : text, nullptr, false);
  }
};

// Every library's check passes in the real window, with no page error and no
// refusal by the policy beyond the sanitiser's hostile sample.
TEST_P(library_check_in_window, EveryLibraryPasses) {
  ASSERT_TRUE(open_page("library-check", "String(!!document.querySelector('[data-library-check]'))"));
  // Each check gives up on its own after a while, so every row settles.
  const bool settled = turn_until(
      [&] { return script("document.querySelector('[data-library-check]')?.dataset.libraryCheck") == "done"; },
      std::chrono::seconds(300));
  const json all = rows();
  const json report = seen();
  ASSERT_TRUE(settled) << "rows: " << all.dump(2) << "\nseen: " << report.dump(2);
  ASSERT_FALSE(all.empty());

  json failed = json::array();
  for (const auto& row : all)
    if (row["result"] != "pass") failed.push_back(row);
  EXPECT_EQ(failed, json::array()) << "seen: " << report.dump(2);

  ASSERT_TRUE(report.is_object()) << "the recorder did not run";
  EXPECT_EQ(report["errors"], json::array()) << report.dump(2);
  // Parsing the sanitiser's sample meets its inline event handlers, which the
  // policy refuses (reported though never run; the sanitiser then drops them).
  // Anything else refused is a library breaking the policy.
  json refused = json::array();
  for (const auto& v : report["violations"])
    if (!(v["blocked"] == "inline" && (v["directive"] == "script-src-attr" || v["directive"] == "script-src")))
      refused.push_back(v);
  EXPECT_EQ(refused, json::array()) << report.dump(2);
  // Printed for the log of a failing run.
  if (HasFailure()) std::printf("console of the page:\n%s\n", report["console"].dump(2).c_str());
}

INSTANTIATE_TEST_SUITE_P(policies, library_check_in_window,
                         ::testing::Values(policy_case{"AsServed", false}, policy_case{"UnderPagePolicy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
