#pragma once
#include "platform/app.h"

namespace qen {

/// Desktop notifications for the page. This desktop asks no per-application
/// permission, so is_permission_granted answers true and request_permission
/// "granted"; notify {options: {title, body, …}} shows the title and body
/// (the other standard notification options are accepted and not used).
class notification_service final : public service {
 public:
  std::string_view name() const override { return "notification"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
