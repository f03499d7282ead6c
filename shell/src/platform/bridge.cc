#include "platform/bridge.h"

#include "platform/main_thread.h"

namespace qen {

void bridge::attach(page_transport* transport) { m_transport = transport; }

void bridge::post(std::string message) {
  dispatch_main([this, message = std::move(message)] {
    // A page that is gone (window closed, socket dropped) simply misses it.
    if (m_transport) m_transport->deliver(message);
  });
}

namespace {
// Invalid UTF-8 from a file name or a database must not throw here.
std::string to_text(const json& message) {
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}
}  // namespace

void bridge::emit(const std::string& event, const json& payload) {
  post(to_text({{"kind", "event"}, {"event", event}, {"payload", payload}}));
}

void bridge::send_channel(std::int64_t channel_id, const json& payload) {
  post(to_text({{"kind", "channel"}, {"channel", channel_id}, {"payload", payload}}));
}

void bridge::reply(std::int64_t call_id, bool ok, const json& payload) {
  post(to_text({{"kind", "reply"}, {"id", call_id}, {"ok", ok}, {"payload", payload}}));
}

responder::responder(bridge* b, std::int64_t call_id)
    : m_state(std::make_shared<state>(b, call_id)) {}

void responder::resolve(const json& value) const {
  if (!m_state || m_state->done.exchange(true)) return;
  m_state->page->reply(m_state->call_id, true, value);
}

void responder::reject(const std::string& message) const {
  if (!m_state || m_state->done.exchange(true)) return;
  m_state->page->reply(m_state->call_id, false, message);
}

}  // namespace qen
