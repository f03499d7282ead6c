#pragma once
#include <string>

#include "platform/app.h"

namespace qen {

/// A registered service whose operations are not built into this version of
/// the shell: every call answers a plain message instead of a fake success.
class unavailable_service final : public service {
 public:
  unavailable_service(std::string name, std::string feature)
      : m_name(std::move(name)), m_feature(std::move(feature)) {}
  std::string_view name() const override { return m_name; }
  bool handle(std::string_view op, invocation& inv, app& application) override;

 private:
  std::string m_name;
  std::string m_feature;
};

/// "<feature> is not available in this build."
std::string not_available_message(std::string_view feature);

}  // namespace qen
