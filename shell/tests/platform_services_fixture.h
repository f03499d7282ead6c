#pragma once
// An application with the platform services over a recording desktop, for the
// tests of dialogs, files, notifications, the opener, restart and the updater.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/recording_desktop.h"
#include "test_support.h"

namespace qen::testing {

struct services_options {
  /// Service settings of the updater ({"endpoints", "pubkey", "allowLoopbackHttp"}).
  json updater_settings = json::object();
  /// The file the updater replaces.
  std::filesystem::path executable;
};

class services_fixture {
 public:
  explicit services_fixture(services_options options = {});
  ~services_fixture();

  reply call(const std::string& cmd, json args = json::object());
  /// Messages the page's channel `id` received, in order.
  std::vector<json> channel(std::int64_t id) const;
  recording_desktop& desktop() { return m_desktop; }
  app& application() { return *m_app; }

 private:
  class transport;
  std::unique_ptr<transport> m_transport;
  recording_desktop m_desktop;
  std::unique_ptr<app> m_app;
  std::int64_t m_next_id = 1;
};

}  // namespace qen::testing
