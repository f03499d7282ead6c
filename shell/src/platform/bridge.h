#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/json.h"

namespace qen {

/// One front door's way of reaching the page: the WebKit window or the
/// loopback host's socket. Called on the main thread only.
class page_transport {
 public:
  virtual ~page_transport() = default;
  /// Delivers one shell → page message (a JSON text).
  virtual void deliver(const std::string& message) = 0;
};

/// The page side of the bridge: replies, events and channel messages.
/// Every function here is safe from any thread; delivery happens on the main
/// thread, in the order the calls were made from one thread.
class bridge {
 public:
  /// Main thread. The transport must outlive its attachment; pass nullptr to detach.
  void attach(page_transport* transport);

  /// Sends an event to every listener of the page.
  void emit(const std::string& event, const json& payload);

  /// Sends a message to the page's channel `channel_id`.
  void send_channel(std::int64_t channel_id, const json& payload);

  /// Settles the page's call `call_id`.
  void reply(std::int64_t call_id, bool ok, const json& payload);

  /// Resolves the page's call `call_id` with `payload`, JSON text already
  /// (a large answer written as it was read, never held as a `json` tree).
  void reply_text(std::int64_t call_id, std::string_view payload);

 private:
  void post(std::string message);

  // Read and written on the main thread only.
  page_transport* m_transport = nullptr;
};

/// Settles one page call exactly once; copies share the settlement.
/// Safe to move to any thread.
class responder {
 public:
  responder() = default;
  responder(bridge* b, std::int64_t call_id);

  void resolve(const json& value) const;
  /// Resolves with `json_text`, which must be one well-formed JSON value.
  void resolve_text(std::string_view json_text) const;
  void reject(const std::string& message) const;
  bool settled() const { return m_state && m_state->done.load(); }

 private:
  struct state {
    state(bridge* b, std::int64_t id) : page(b), call_id(id) {}
    bridge* page;
    std::int64_t call_id;
    std::atomic<bool> done{false};
  };
  std::shared_ptr<state> m_state;
};

/// A channel the page passed in a call's arguments ({"__qenChannel": id}).
class page_channel {
 public:
  page_channel(bridge* b, std::int64_t id) : m_bridge(b), m_id(id) {}
  void send(const json& payload) const { m_bridge->send_channel(m_id, payload); }
  std::int64_t id() const { return m_id; }

 private:
  bridge* m_bridge;
  std::int64_t m_id;
};

/// The key under which a channel travels in a call's arguments.
inline constexpr const char* channel_key = "__qenChannel";

}  // namespace qen
