#include "platform/loopback_host.h"

#include <fcntl.h>
#include <glib-unix.h>
#include <libsoup/soup.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/assets.h"
#include "platform/content_policy.h"
#include "platform/gobject_ptr.h"
#include "platform/page_call.h"
#include "platform/recording_desktop.h"

namespace qen {

namespace {

constexpr const char* bridge_path = "/__qen/bridge";
constexpr const char* test_path = "/__qen/test";
// The query parameter of the address the host prints: the token that a page
// load trades for the session cookie.
constexpr const char* launch_parameter = "launch";
constexpr goffset max_test_request_bytes = 64 * 1024;
// Files written from the page (a generated PDF, say) cross as base64.
constexpr guint64 max_message_bytes = 64ull * 1024 * 1024;
// The bridge connection's data key for its socket.
constexpr const char* socket_key = "qen-socket";

// Whether a response is one the Content-Security-Policy can act on. A policy in a response's
// headers governs the document or worker that response becomes; on a module, a style sheet, a
// font, a picture or what fetch() reads it does nothing, yet the browser parses it all the same,
// and with the hash of every script it is some 40 KB on each of the hundreds of responses a screen
// loads. The browser names the destination (Sec-Fetch-Dest); a client that names none, or one not
// listed here, gets the policy.
bool policy_acts_on(SoupServerMessage* msg) {
  const char* dest = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Sec-Fetch-Dest");
  if (!dest) return true;
  static constexpr std::string_view inert[] = {"script", "style", "font",  "image",   "empty",
                                               "audio",  "video", "track", "manifest"};
  for (std::string_view name : inert)
    if (name == dest) return false;
  return true;
}

// Reads and discards what the peer still sends, on a duplicate of `socket`'s descriptor whose
// write side is shut (the close frame already written goes first), then closes it: once the
// peer closes its end, or after `drain_limit_bytes` or `drain_limit_seconds`.
class socket_drain {
 public:
  static void start(GSocket* socket) {
    const int fd = ::fcntl(g_socket_get_fd(socket), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return;
    ::shutdown(fd, SHUT_WR);
    auto* self = new socket_drain(fd);
    self->m_watch = g_unix_fd_add(fd, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_readable, self);
    self->m_timeout = g_timeout_add_seconds(drain_limit_seconds, on_timeout, self);
  }

 private:
  static constexpr guint64 drain_limit_bytes = 4 * max_message_bytes;
  static constexpr guint drain_limit_seconds = 30;

  explicit socket_drain(int fd) : m_fd(fd) {}
  ~socket_drain() { ::close(m_fd); }

  // Ends the drain from one of its sources, which then returns G_SOURCE_REMOVE.
  void end(guint& running) {
    running = 0;
    if (m_watch) g_source_remove(m_watch);
    if (m_timeout) g_source_remove(m_timeout);
    delete this;
  }

  static gboolean on_readable(int fd, GIOCondition, gpointer data) {
    auto* self = static_cast<socket_drain*>(data);
    char buffer[64 * 1024];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return G_SOURCE_CONTINUE;
    if (n > 0 && static_cast<guint64>(n) < self->m_left) {
      self->m_left -= static_cast<guint64>(n);
      return G_SOURCE_CONTINUE;
    }
    self->end(self->m_watch);
    return G_SOURCE_REMOVE;
  }

  static gboolean on_timeout(gpointer data) {
    auto* self = static_cast<socket_drain*>(data);
    self->end(self->m_timeout);
    return G_SOURCE_REMOVE;
  }

  int m_fd;
  guint64 m_left = drain_limit_bytes;
  guint m_watch = 0;
  guint m_timeout = 0;
};

}  // namespace

bool constant_time_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

result<std::string> make_token() {
  unsigned char bytes[32];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) return fail("the system's random source failed");
    got += static_cast<std::size_t>(n);
  }
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

struct loopback_host::impl {
  app* application = nullptr;
  recording_desktop* desktop = nullptr;
  g_object_ptr<SoupServer> server;
  g_object_ptr<SoupWebsocketConnection> socket;  // the one page being served
  std::string origin;
  std::string token;
  std::string cookie_name;
  std::optional<std::string> server_url;
  std::string policy;  // the Content-Security-Policy of the documents and workers it serves

  // Whether the request carries this launch's session cookie (the browser's
  // after a launch, or a test client's header).
  bool has_session(SoupServerMessage* msg) const {
    const char* header = soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Cookie");
    if (!header) return false;
    GHashTable* cookies = soup_header_parse_semi_param_list(header);
    const auto* value = static_cast<const char*>(g_hash_table_lookup(cookies, cookie_name.c_str()));
    const bool ok = value && constant_time_equal(value, token);
    soup_header_free_param_list(cookies);
    return ok;
  }

  // The printed address carries the token in its query, where this host sees
  // it and page script never does: a right one is traded for an HttpOnly
  // cookie and a redirect to the same path without the query, so the page's
  // address, history and navigation entries name only the redirected URL.
  void answer_launch(SoupServerMessage* msg, const char* raw_path, const char* launch) const {
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "Referrer-Policy", "no-referrer");
    if (!constant_time_equal(launch, token)) {
      std::fprintf(stderr, "[loopback] refused a launch with a wrong token\n");
      static constexpr std::string_view text =
          "This launch address is not valid: open the address the QEN loopback host printed when it started.\n";
      soup_server_message_set_status(msg, SOUP_STATUS_FORBIDDEN, nullptr);
      soup_server_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_STATIC, text.data(), text.size());
      return;
    }
    soup_message_headers_append(headers, "Set-Cookie",
                                (cookie_name + "=" + token + "; HttpOnly; SameSite=Strict; Path=/").c_str());
    // Absolute, on this origin: a path such as "//elsewhere" stays a path here.
    soup_server_message_set_redirect(msg, SOUP_STATUS_SEE_OTHER, (origin + raw_path).c_str());
  }

  static void on_asset_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable* query,
                               gpointer data) {
    auto* self = static_cast<impl*>(data);
    const char* method = soup_server_message_get_method(msg);
    if (g_strcmp0(method, "GET") != 0 && g_strcmp0(method, "HEAD") != 0) {
      soup_server_message_set_status(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, nullptr);
      return;
    }
    // The raw (still percent-encoded) path: resolution decodes it itself.
    GUri* uri = soup_server_message_get_uri(msg);
    const char* raw_path = uri ? g_uri_get_path(uri) : path;
    if (const char* launch = query ? static_cast<const char*>(g_hash_table_lookup(query, launch_parameter)) : nullptr)
      return self->answer_launch(msg, raw_path && *raw_path ? raw_path : "/", launch);
    auto asset = resolve_asset(*self->application->context().assets, raw_path ? raw_path : "/");
    if (!asset) {
      soup_server_message_set_status(msg, SOUP_STATUS_NOT_FOUND, nullptr);
      return;
    }
    if (asset->mime_type.starts_with("text/html")) {
      if (self->server_url) asset->body = with_head_meta(asset->body, "qen-server", *self->server_url);
      // Tells the page to open the bridge on its own origin; not a secret,
      // and only there when the browser holds this launch's cookie.
      if (self->has_session(msg)) asset->body = with_head_meta(asset->body, "qen-loopback", "bridge");
    }
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(msg);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    if (policy_acts_on(msg)) soup_message_headers_replace(headers, "Content-Security-Policy", self->policy.c_str());
    soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
    soup_server_message_set_response(msg, asset->mime_type.c_str(), SOUP_MEMORY_COPY, asset->body.data(),
                                     asset->body.size());
  }

  // Runs before the upgrade: a missing or wrong session cookie or a foreign
  // Origin is refused here.
  static void on_bridge_early(SoupServer*, SoupServerMessage* msg, const char*, GHashTable*, gpointer data) {
    auto* self = static_cast<impl*>(data);
    const char* origin =
        soup_message_headers_get_one(soup_server_message_get_request_headers(msg), "Origin");
    const bool session_ok = self->has_session(msg);
    const bool origin_ok = origin && self->origin == origin;
    if (!session_ok || !origin_ok) {
      std::fprintf(stderr, "[loopback] refused a bridge connection (%s)\n", !session_ok ? "session" : "origin");
      soup_server_message_set_status(msg, SOUP_STATUS_FORBIDDEN, nullptr);
    }
  }

  static void on_bridge_open(SoupServer*, SoupServerMessage* msg, const char*, SoupWebsocketConnection* conn,
                             gpointer data) {
    auto* self = static_cast<impl*>(data);
    // The early handler already refused bad upgrades; this guards a libsoup
    // that would carry on regardless.
    if (soup_server_message_get_status(msg) == SOUP_STATUS_FORBIDDEN) {
      soup_websocket_connection_close(conn, SOUP_WEBSOCKET_CLOSE_POLICY_VIOLATION, "forbidden");
      return;
    }
    if (self->socket) {
      // A reloaded page opens its new socket before the old one is gone.
      soup_websocket_connection_close(self->socket.get(), 4000, "replaced by a newer page");
      // Its close may end after this host does: it must not call back into it.
      g_signal_handlers_disconnect_by_data(self->socket.get(), self);
      self->socket.reset();
    }
    self->socket.reset(static_cast<SoupWebsocketConnection*>(g_object_ref(conn)));
    soup_websocket_connection_set_max_incoming_payload_size(conn, max_message_bytes);
    soup_websocket_connection_set_keepalive_interval(conn, 0);
    // The connection's own stream hides its socket; the drain after a too-big message needs it.
    if (GSocket* socket = soup_server_message_get_socket(msg))
      g_object_set_data_full(G_OBJECT(conn), socket_key, g_object_ref(socket), g_object_unref);
    g_signal_connect(conn, "error", G_CALLBACK(on_socket_error), nullptr);
    g_signal_connect(conn, "message", G_CALLBACK(on_socket_message), self);
    g_signal_connect(conn, "closed", G_CALLBACK(on_socket_closed), self);
  }

  // The test door: scripted dialog answers in, recorded desktop calls out.
  static void on_test_request(SoupServer*, SoupServerMessage* msg, const char* path, GHashTable*, gpointer data) {
    auto* self = static_cast<impl*>(data);
    SoupMessageHeaders* request_headers = soup_server_message_get_request_headers(msg);
    const char* token = soup_message_headers_get_one(request_headers, "X-QEN-Token");
    const char* origin = soup_message_headers_get_one(request_headers, "Origin");
    // Pages of other origins must not reach it even if they learnt the token.
    if (!token || !constant_time_equal(token, self->token) || (origin && self->origin != origin)) {
      soup_server_message_set_status(msg, SOUP_STATUS_FORBIDDEN, nullptr);
      return;
    }
    const std::string method = soup_server_message_get_method(msg);
    const std::string route = path;
    auto answer = [&](guint status, const json& body) {
      const std::string text = body.dump();
      soup_server_message_set_status(msg, status, nullptr);
      soup_server_message_set_response(msg, "application/json", SOUP_MEMORY_COPY, text.data(), text.size());
    };
    if (route == std::string(test_path) + "/record" && method == "GET") return answer(SOUP_STATUS_OK, self->desktop->record());
    if (route == std::string(test_path) + "/dialog-answers" && method == "POST") {
      SoupMessageBody* body = soup_server_message_get_request_body(msg);
      if (!body || body->length > max_test_request_bytes) return answer(SOUP_STATUS_BAD_REQUEST, {{"error", "body too large"}});
      auto answers =
          parse_page_json(std::string_view(body->data ? body->data : "", static_cast<std::size_t>(body->length)));
      if (!answers) return answer(SOUP_STATUS_BAD_REQUEST, {{"error", answers.error()}});
      if (auto ok = self->desktop->script_dialogs(answers.value()); !ok)
        return answer(SOUP_STATUS_BAD_REQUEST, {{"error", ok.error()}});
      return answer(SOUP_STATUS_OK, self->desktop->record());
    }
    answer(SOUP_STATUS_NOT_FOUND, {{"error", "unknown test request"}});
  }

  static void on_socket_closed(SoupWebsocketConnection* conn, gpointer data) {
    auto* self = static_cast<impl*>(data);
    if (self->socket.get() == conn) self->socket.reset();
  }

  // libsoup meets a frame over the limit as soon as its header names the size, and drops the
  // connection at once (the client sees 1006, "abnormal closure"). Before it does, the client is
  // told "message too big" (1009), and the socket stays open under a second descriptor until the
  // client has sent the rest and closed its end: closing it with unread data would reset the
  // connection, and the reset can overtake the close frame.
  static void on_socket_error(SoupWebsocketConnection* conn, GError* error, gpointer) {
    if (!g_error_matches(error, SOUP_WEBSOCKET_ERROR, SOUP_WEBSOCKET_CLOSE_TOO_BIG)) return;
    std::fprintf(stderr, "[loopback] closed a connection whose message was over %llu bytes\n",
                 static_cast<unsigned long long>(max_message_bytes));
    if (soup_websocket_connection_get_state(conn) != SOUP_WEBSOCKET_STATE_OPEN) return;
    soup_websocket_connection_close(conn, SOUP_WEBSOCKET_CLOSE_TOO_BIG, "message too big");
    if (auto* socket = static_cast<GSocket*>(g_object_get_data(G_OBJECT(conn), socket_key)))
      socket_drain::start(socket);
  }

  static void on_socket_message(SoupWebsocketConnection* conn, gint type, GBytes* message, gpointer data) {
    auto* self = static_cast<impl*>(data);
    if (self->socket.get() != conn || type != SOUP_WEBSOCKET_DATA_TEXT) return;
    gsize size = 0;
    const auto* bytes = static_cast<const char*>(g_bytes_get_data(message, &size));
    // libsoup does not enforce its payload limit on every path: check here.
    if (size > max_message_bytes) {
      std::fprintf(stderr, "[loopback] closed a connection that sent %zu bytes in one message\n", size);
      soup_websocket_connection_close(conn, SOUP_WEBSOCKET_CLOSE_TOO_BIG, "message too big");
      return;
    }
    self->handle_call(std::string_view(bytes, size));
  }

  void handle_call(std::string_view text) { route_page_call(*application, text, true, "loopback"); }
};

loopback_host::loopback_host(std::unique_ptr<impl> p) : m_impl(std::move(p)) {}

loopback_host::~loopback_host() {
  m_impl->application->page().attach(nullptr);
  if (m_impl->socket) {
    soup_websocket_connection_close(m_impl->socket.get(), SOUP_WEBSOCKET_CLOSE_GOING_AWAY, nullptr);
    // libsoup keeps a closing connection alive until the peer answers, and says "closed" then,
    // after this host is gone.
    g_signal_handlers_disconnect_by_data(m_impl->socket.get(), m_impl.get());
  }
  if (m_impl->server) soup_server_disconnect(m_impl->server.get());
}

const std::string& loopback_host::origin() const { return m_impl->origin; }
const std::string& loopback_host::token() const { return m_impl->token; }
const std::string& loopback_host::cookie_name() const { return m_impl->cookie_name; }

void loopback_host::deliver(const std::string& message) {
  if (!m_impl->socket ||
      soup_websocket_connection_get_state(m_impl->socket.get()) != SOUP_WEBSOCKET_STATE_OPEN)
    return;
  soup_websocket_connection_send_text(m_impl->socket.get(), message.c_str());
}

result<std::unique_ptr<loopback_host>> loopback_host::create(app& application, const loopback_options& options) {
  auto p = std::make_unique<impl>();
  p->application = &application;
  p->desktop = options.desktop;
  p->server_url = options.server_url;
  auto token = make_token();
  if (!token) return fail(token.error());
  p->token = token.value();

  p->server.reset(soup_server_new(nullptr, nullptr));
  GError* error = nullptr;
  // Loopback only, IPv4: the host never listens beyond 127.0.0.1.
  if (!soup_server_listen_local(p->server.get(), options.port, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
    std::string msg = error ? error->message : "unknown error";
    g_clear_error(&error);
    return fail("Could not listen on 127.0.0.1:" + std::to_string(options.port) + ": " + msg);
  }
  GSList* uris = soup_server_get_uris(p->server.get());
  const int port = uris ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  if (port <= 0) return fail("Could not find the port the loopback host listens on");
  p->origin = "http://127.0.0.1:" + std::to_string(port);
  // Cookies are shared across the ports of a host: each host names its own.
  p->cookie_name = "qen-loopback-" + std::to_string(port);
  // The page's bridge socket is this host's own ws:// origin; the school
  // server it was told of joins the build's.
  p->policy =
      content_security_policy(application.context(), {"ws://127.0.0.1:" + std::to_string(port)},
                              p->server_url ? std::vector<std::string>{*p->server_url} : std::vector<std::string>{});

  if (options.token_file) {
    const int fd = ::open(options.token_file->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("Could not write the token file " + options.token_file->string());
    fchmod(fd, 0600);
    const bool written = ::write(fd, p->token.data(), p->token.size()) == static_cast<ssize_t>(p->token.size());
    ::close(fd);
    if (!written) return fail("Could not write the token file " + options.token_file->string());
  }

  // Compressing the bridge's messages costs both ends far more time than the
  // bytes it saves on a loopback socket (bulk pages run to megabytes).
  soup_server_remove_websocket_extension(p->server.get(), SOUP_TYPE_WEBSOCKET_EXTENSION_DEFLATE);
  soup_server_add_early_handler(p->server.get(), bridge_path, impl::on_bridge_early, p.get(), nullptr);
  soup_server_add_websocket_handler(p->server.get(), bridge_path, nullptr, nullptr, impl::on_bridge_open, p.get(),
                                    nullptr);
  if (p->desktop) soup_server_add_handler(p->server.get(), test_path, impl::on_test_request, p.get(), nullptr);
  soup_server_add_handler(p->server.get(), nullptr, impl::on_asset_request, p.get(), nullptr);

  std::unique_ptr<loopback_host> host(new loopback_host(std::move(p)));
  application.page().attach(host.get());
  return host;
}

}  // namespace qen
