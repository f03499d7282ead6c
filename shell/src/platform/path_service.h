#pragma once
#include "platform/app.h"

namespace qen {

/// Paths for the page: the application's folders and lexical path helpers.
/// Folders are named as in `resolve_directory` {"directory": "AppData"}.
class path_service final : public service {
 public:
  std::string_view name() const override { return "path"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
