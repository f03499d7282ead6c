#pragma once
#include "platform/app.h"

namespace qen {

/// Application information: name, version, identifier, framework version.
class app_info_service final : public service {
 public:
  std::string_view name() const override { return "app"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

/// Events: the page's emit reaches every listener of the page, through the shell.
class event_service final : public service {
 public:
  std::string_view name() const override { return "event"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

/// The version of our own desktop framework layer.
inline constexpr const char* framework_version = "1.0.0";

}  // namespace qen
