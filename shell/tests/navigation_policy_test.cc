// Where the window may go: its own assets stay, addresses the opener takes are
// offered outside the app, and everything else goes nowhere.
#include "platform/navigation_policy.h"

#include <gtest/gtest.h>

#include "lib/app_context.h"
#include "platform/asset_table.h"

namespace qen {
namespace {

TEST(NavigationPolicy, TheWindowStaysOnItsOwnAssetsAndOffersOnlyOpenableAddressesOutside) {
  auto context = build_app_context(embedded_assets);
  ASSERT_TRUE(context) << context.error();
  const auto& permissions = context.value().permissions;
  using enum navigation_verdict;
  struct navigation_case {
    const char* uri;
    navigation_verdict verdict;
  };
  const navigation_case cases[] = {
      {"app://localhost/", stay},
      {"app://localhost/index.html#/admin/students", stay},
      {"app://localhost", stay},
      {"app://localhost?x=1", stay},
      {"about:blank", stay},  // a print frame before its document is written
      {"about:srcdoc", stay},
      {"blob:app://localhost/3f1c2a9e-0b7d-4d8e-9f00-1a2b3c4d5e6f", stay},  // a PDF the page made
      // A plain link in rich text: never loaded in the window.
      {"https://example.org/lesson", open_outside},
      {"http://example.org", open_outside},
      {"mailto:office@school.example", open_outside},
      {"tel:+233201234567", open_outside},
      // Look-alikes of the app's own origin are other places.
      {"app://localhost.evil.example/", refuse},
      {"app://localhost@evil.example/", refuse},
      {"app://other/", refuse},
      {"blob:https://evil.example/3f1c2a9e", refuse},
      // Addresses the opener would refuse go nowhere at all.
      {"javascript:alert(1)", refuse},
      {"file:///etc/passwd", refuse},
      {"data:text/html,<script>alert(1)</script>", refuse},
      {"about:config", refuse},
      {"https://user:pass@example.org/", refuse},
      {"mailto:a@school.example?attach=/etc/passwd", refuse},
      {"", refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(judge_navigation(c.uri, permissions), c.verdict) << c.uri;
}

}  // namespace
}  // namespace qen
