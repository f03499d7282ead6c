#include "platform_services_fixture.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>

#include "lib/app_context.h"
#include "platform/dialog_service.h"
#include "platform/fs_service.h"
#include "platform/notification_service.h"
#include "platform/opener_service.h"
#include "platform/process_service.h"
#include "platform/updater_service.h"

namespace qen::testing {

class services_fixture::transport final : public page_transport {
 public:
  void deliver(const std::string& message) override { messages.push_back(json::parse(message)); }
  std::vector<json> messages;
};

services_fixture::services_fixture(services_options options) : m_transport(std::make_unique<transport>()) {
  auto context = build_app_context(embedded_assets);
  if (!context) throw std::runtime_error(context.error());
  context.value().config.service_settings["updater"] = options.updater_settings;
  app_builder builder;
  builder.plugin(std::make_unique<process_service>())
      .plugin(std::make_unique<updater_service>(updater_options{.executable = options.executable}))
      .plugin(std::make_unique<notification_service>())
      .plugin(std::make_unique<dialog_service>())
      .plugin(std::make_unique<fs_service>())
      .plugin(std::make_unique<opener_service>())
      .plugin(std::make_unique<resources_service>());
  m_app = builder.build(std::move(context.value()));
  m_app->set_desktop(&m_desktop);
  m_app->page().attach(m_transport.get());
}

services_fixture::~services_fixture() {
  m_app->page().attach(nullptr);
  m_app.reset();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

reply services_fixture::call(const std::string& cmd, json args) {
  const std::int64_t id = m_next_id++;
  m_app->route(invocation{cmd, std::move(args), caller{}, responder(&m_app->page(), id)});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const auto& m : m_transport->messages)
      if (m["kind"] == "reply" && m["id"] == id) return reply{m["ok"].get<bool>(), m["payload"]};
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  ADD_FAILURE() << "no reply to " << cmd << " within 60 s";
  return {};
}

std::vector<json> services_fixture::channel(std::int64_t id) const {
  std::vector<json> out;
  for (const auto& m : m_transport->messages)
    if (m["kind"] == "channel" && m["channel"] == id) out.push_back(m["payload"]);
  return out;
}

}  // namespace qen::testing
