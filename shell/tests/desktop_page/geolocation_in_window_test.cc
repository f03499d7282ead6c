// Runs inside run_in_session.sh: the page's request for the computer's position
// in the real WebKit window. The window answers WebKit's permission question
// itself, so the page always hears back: a position where a location service
// (GeoClue) runs, "position unavailable" where none does — never "denied".
#include <gtest/gtest.h>

#include <string>

#include "window_session.h"

namespace {

using qen::testing::turn_until;

class geolocation_in_window : public qen::testing::window_session {};

TEST_F(geolocation_in_window, APositionRequestIsAnsweredAndNeverRefused) {
  ASSERT_TRUE(open_page("files-test", "String(!!document.querySelector('[data-testid=print-state]'))"));
  ASSERT_EQ(script("String(!!navigator.geolocation)"), "true");
  script(
      "window.__qenFix = null;"
      "navigator.geolocation.getCurrentPosition("
      "  () => { window.__qenFix = 'position'; },"
      "  (e) => { window.__qenFix = 'error ' + e.code; },"
      "  { enableHighAccuracy: true, timeout: 10000, maximumAge: 60000 });"
      "'asked'");
  ASSERT_TRUE(turn_until([&] { return script("String(window.__qenFix !== null)") == "true"; }));
  const std::string outcome = script("window.__qenFix");
  // 1 is PERMISSION_DENIED: what an unanswered request turns into.
  EXPECT_NE(outcome, "error 1");
  EXPECT_TRUE(outcome == "position" || outcome == "error 2" || outcome == "error 3") << outcome;
}

}  // namespace
