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

namespace {
// The payload goes in as text: wrapping it in a `json` object first would copy
// the whole answer once more.
std::string reply_message(std::int64_t call_id, bool ok, std::string_view payload) {
  std::string out =
      R"({"kind":"reply","id":)" + std::to_string(call_id) + R"(,"ok":)" + (ok ? "true" : "false") + R"(,"payload":)";
  out.reserve(out.size() + payload.size() + 1);
  out.append(payload);
  out.push_back('}');
  return out;
}
}  // namespace

void bridge::reply(std::int64_t call_id, bool ok, const json& payload) {
  post(reply_message(call_id, ok, to_text(payload)));
}

void bridge::reply_text(std::int64_t call_id, std::string_view payload) { post(reply_message(call_id, true, payload)); }

responder::responder(bridge* b, std::int64_t call_id)
    : m_state(std::make_shared<state>(b, call_id)) {}

void responder::resolve(const json& value) const {
  if (!m_state || m_state->done.exchange(true)) return;
  m_state->page->reply(m_state->call_id, true, value);
}

void responder::resolve_text(std::string_view json_text) const {
  if (!m_state || m_state->done.exchange(true)) return;
  m_state->page->reply_text(m_state->call_id, json_text);
}

void responder::reject(const std::string& message) const {
  if (!m_state || m_state->done.exchange(true)) return;
  m_state->page->reply(m_state->call_id, false, message);
}

}  // namespace qen
