#pragma once
#include <string_view>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// Whether the opener may open `url`: an http, https, mailto or tel address
/// that the permission set's opener scope also matches, without spaces or
/// control characters. The failure is the message the page receives.
result<unit> check_openable_url(std::string_view url, const permission_set& permissions);

/// Opens links in the desktop's default handler (open_url) and shows files in
/// the file manager (reveal_item_in_dir). open_url with `confirm: true` (a link
/// the user followed) first asks the user, as the window does for a link that
/// would leave the app, and answers whether the address was opened.
class opener_service final : public service {
 public:
  std::string_view name() const override { return "opener"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
