#pragma once
// The real WebKit window over the test build of the page, for the tests that
// run inside run_in_session.sh: the application assembled as the product does
// it, in a home folder of its own, with dialogs answered from the test's
// script and notices recorded.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/recording_desktop.h"
#include "platform/webkit_window.h"
#include "test_support.h"

namespace qen::testing {

/// Turns the main loop until `done` holds or `limit` passes; true when it held.
bool turn_until(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(180));

class window_session : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Called before the application is assembled, with HOME and the XDG folders set.
  virtual void prepare_home(const std::filesystem::path& /*home*/) {}

  /// Loads app://localhost/`path` and waits until `ready` (a script) answers "true".
  ::testing::AssertionResult open_page(const std::string& path, const std::string& ready);

  /// Runs `source` in the page and answers its value as text ("" when it threw).
  std::string script(const std::string& source);

  const std::filesystem::path& home() const { return m_home.path(); }
  json record() const { return m_desktop.record(); }

  temp_dir m_home;
  recording_desktop m_desktop;
  std::unique_ptr<app> m_app;
  std::unique_ptr<webkit_window> m_window;
  WebKitWebView* m_view = nullptr;
};

}  // namespace qen::testing
