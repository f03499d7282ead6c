// The loopback host's launch: the printed address's token is traded once for
// an HttpOnly cookie, and only that cookie (with the host's own Origin) opens
// the bridge socket. Requests go over a plain socket from a second thread while
// this one runs the host's main context.
#include "platform/loopback_host.h"

#include <arpa/inet.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/recording_desktop.h"
#include "test_support.h"

namespace qen {
namespace {

struct http_answer {
  int status = 0;
  std::string head;  // status line and headers
  std::string body;

  /// Every value of a header, by case-insensitive name.
  std::vector<std::string> all(const std::string& name) const {
    std::vector<std::string> out;
    std::size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
      const std::size_t end = head.find("\r\n", at + 2);
      const std::string line = head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos && g_ascii_strcasecmp(line.substr(0, colon).c_str(), name.c_str()) == 0) {
        std::size_t from = colon + 1;
        while (from < line.size() && line[from] == ' ') ++from;
        out.push_back(line.substr(from));
      }
      at = end;
    }
    return out;
  }
  std::optional<std::string> header(const std::string& name) const {
    auto values = all(name);
    if (values.empty()) return std::nullopt;
    return values.front();
  }
};

// Sends one request and reads its answer's head and (by Content-Length) body.
http_answer send_request(int port, const std::string& request) {
  http_answer answer;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return answer;
  }
  std::size_t sent = 0;
  while (sent < request.size()) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  std::string received;
  std::optional<std::size_t> total;  // head plus body, once the head is in
  char buffer[4096];
  while (!total || received.size() < *total) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10'000) <= 0) break;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
    const std::size_t head_end = received.find("\r\n\r\n");
    if (!total && head_end != std::string::npos) {
      answer.head = received.substr(0, head_end);
      const auto length = answer.header("Content-Length");
      // A switched protocol has no body to wait for.
      const bool upgraded = answer.head.starts_with("HTTP/1.1 101");
      total = head_end + 4 + (length && !upgraded ? std::stoul(*length) : 0);
    }
  }
  ::close(fd);
  if (answer.head.size() > 12) answer.status = std::atoi(answer.head.c_str() + 9);
  if (total) answer.body = received.substr(answer.head.size() + 4);
  return answer;
}

// The close code a bridge socket answers to one message of `size` bytes, sent
// as a client writes it (header first, then the payload in pieces, reading
// while it writes); 1006 when the connection ended without a close frame.
int close_code_for_message_of(int port, const std::string& upgrade_request, std::uint64_t size) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  std::string out = upgrade_request;
  std::string in;
  bool upgraded = false;
  // A binary frame, masked as a client's must be; the payload is never read as text.
  std::string frame = {'\x82', '\xff'};
  for (int shift = 56; shift >= 0; shift -= 8) frame.push_back(static_cast<char>((size >> shift) & 0xff));
  frame += std::string(4, '\0');
  std::uint64_t payload_left = size;
  const std::string piece(std::size_t{64} * 1024, 'x');
  int code = 1006;
  for (;;) {
    if (upgraded && out.empty() && payload_left > 0) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(payload_left, piece.size()));
      out.append(piece, 0, n);
      payload_left -= n;
    }
    pollfd p{fd, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0};
    if (::poll(&p, 1, 30'000) <= 0) break;  // never answered: reported as no close frame
    if (p.revents & POLLOUT) {
      const ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n > 0) out.erase(0, static_cast<std::size_t>(n));
    }
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0 && errno != EAGAIN) break;
    if (n > 0) in.append(buffer, static_cast<std::size_t>(n));
    if (!upgraded) {
      const std::size_t head_end = in.find("\r\n\r\n");
      if (head_end == std::string::npos) continue;
      if (!in.starts_with("HTTP/1.1 101")) break;
      in.erase(0, head_end + 4);
      upgraded = true;
      out = frame;
      continue;
    }
    // The server's frames are unmasked; a close frame carries its code first.
    if (in.size() >= 4 && static_cast<unsigned char>(in[0]) == 0x88) {
      code = (static_cast<unsigned char>(in[2]) << 8) | static_cast<unsigned char>(in[3]);
      break;
    }
  }
  ::close(fd);
  return code;
}

class loopback_launch : public ::testing::Test {
 protected:
  void SetUp() override {
    loopback_options options;
    options.desktop = &m_desktop;
    auto created = loopback_host::create(m_app.application(), options);
    ASSERT_TRUE(created) << created.error();
    m_host = std::move(created.value());
    m_port = std::atoi(m_host->origin().c_str() + std::string_view("http://127.0.0.1:").size());
  }
  void TearDown() override { m_host.reset(); }

  /// The request from a second thread while this one serves it.
  http_answer exchange(const std::string& request) {
    std::atomic<bool> done = false;
    http_answer answer;
    std::thread client([&] {
      answer = send_request(m_port, request);
      done = true;
      g_main_context_wakeup(nullptr);
    });
    while (!done) g_main_context_iteration(nullptr, TRUE);
    client.join();
    return answer;
  }

  http_answer get(const std::string& target, const std::vector<std::string>& headers = {}) {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) + "\r\n";
    for (const auto& h : headers) request += h + "\r\n";
    return exchange(request + "Connection: close\r\n\r\n");
  }

  http_answer upgrade(const std::vector<std::string>& headers, const std::string& target = "/__qen/bridge") {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) +
                          "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    for (const auto& h : headers) request += h + "\r\n";
    return exchange(request + "\r\n");
  }

  std::string session_cookie() const { return "Cookie: " + m_host->cookie_name() + "=" + m_host->token(); }
  std::string own_origin() const { return "Origin: " + m_host->origin(); }

  testing::app_fixture m_app;
  recording_desktop m_desktop;
  std::unique_ptr<loopback_host> m_host;
  int m_port = 0;
};

TEST_F(loopback_launch, a_right_token_is_traded_for_an_http_only_cookie_and_a_redirect_without_it) {
  const std::string& token = m_host->token();
  struct case_t {
    std::string target;
    std::string lands_on;
  };
  const std::vector<case_t> cases = {
      {"/?launch=" + token, "/"},
      {"/kit-gallery?launch=" + token, "/kit-gallery"},
      {"/login/admin?x=1&launch=" + token + "&y=2", "/login/admin"},
      // A path that reads as another host when relative stays on this origin.
      {"//elsewhere.example/x?launch=" + token, "//elsewhere.example/x"},
  };
  for (const auto& c : cases) {
    const auto answer = get(c.target);
    EXPECT_EQ(answer.status, 303) << c.target;
    EXPECT_EQ(answer.header("Location"), m_host->origin() + c.lands_on) << c.target;
    EXPECT_EQ(answer.all("Set-Cookie"),
              std::vector<std::string>{m_host->cookie_name() + "=" + token + "; HttpOnly; SameSite=Strict; Path=/"})
        << c.target;
    EXPECT_EQ(answer.header("Cache-Control"), "no-store") << c.target;
  }
  EXPECT_EQ(m_host->cookie_name(), "qen-loopback-" + std::to_string(m_port));
}

TEST_F(loopback_launch, a_wrong_or_missing_launch_token_is_refused_without_a_cookie) {
  const std::string& token = m_host->token();
  std::string flipped = token;
  flipped.back() = flipped.back() == '0' ? '1' : '0';
  for (const std::string& launch :
       {std::string(), std::string(64, '0'), flipped, token.substr(0, 63), token + "0", token.substr(0, 32)}) {
    const auto answer = get("/?launch=" + launch);
    EXPECT_EQ(answer.status, 403) << launch;
    EXPECT_TRUE(answer.all("Set-Cookie").empty()) << launch;
    EXPECT_FALSE(answer.header("Location")) << launch;
    EXPECT_EQ(answer.body,
              "This launch address is not valid: open the address the QEN loopback host printed when it started.\n");
  }
}

TEST_F(loopback_launch, the_page_is_marked_for_the_bridge_only_with_the_cookie_and_never_holds_the_token) {
  const auto with = get("/", {session_cookie()});
  ASSERT_EQ(with.status, 200);
  EXPECT_NE(with.body.find("<meta name=\"qen-loopback\" content=\"bridge\">"), std::string::npos);
  EXPECT_EQ(with.body.find(m_host->token()), std::string::npos);

  for (const std::vector<std::string>& headers :
       {std::vector<std::string>{}, {"Cookie: " + m_host->cookie_name() + "=" + std::string(64, '0')}}) {
    const auto without = get("/", headers);
    ASSERT_EQ(without.status, 200);
    EXPECT_EQ(without.body.find("qen-loopback"), std::string::npos);
    EXPECT_TRUE(without.all("Set-Cookie").empty());
  }
}

TEST_F(loopback_launch, the_bridge_upgrade_needs_the_cookie_and_the_hosts_origin) {
  const std::string& token = m_host->token();
  const std::string other_port = "qen-loopback-" + std::to_string(m_port == 1 ? 2 : m_port - 1);
  struct case_t {
    const char* why;
    std::vector<std::string> headers;
    int status;
  };
  const std::vector<case_t> cases = {
      {"no cookie", {own_origin()}, 403},
      {"a wrong cookie", {own_origin(), "Cookie: " + m_host->cookie_name() + "=" + std::string(64, '0')}, 403},
      {"the token under another host's cookie", {own_origin(), "Cookie: " + other_port + "=" + token}, 403},
      {"the token as a header of its own", {own_origin(), "X-QEN-Token: " + token}, 403},
      {"the cookie from a foreign origin", {session_cookie(), "Origin: http://127.0.0.1:1"}, 403},
      {"the cookie without an origin", {session_cookie()}, 403},
      {"the cookie among others", {own_origin(), "Cookie: a=b; " + m_host->cookie_name() + "=" + token + "; c=d"}, 101},
      {"the cookie and the host's origin", {own_origin(), session_cookie()}, 101},
  };
  for (const auto& c : cases) EXPECT_EQ(upgrade(c.headers).status, c.status) << c.why;
  // The old form, the token in the socket's address, opens nothing.
  EXPECT_EQ(upgrade({own_origin()}, "/__qen/bridge?token=" + token).status, 403);
}

TEST_F(loopback_launch, the_test_door_takes_the_token_header_and_not_the_pages_cookie) {
  EXPECT_EQ(get("/__qen/test/record", {session_cookie(), own_origin()}).status, 403);
  EXPECT_EQ(get("/__qen/test/record", {"X-QEN-Token: " + m_host->token()}).status, 200);
}

TEST_F(loopback_launch, an_oversized_message_is_closed_as_too_big_and_the_host_keeps_serving) {
  std::string request = "GET /__qen/bridge HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) +
                        "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n" +
                        own_origin() + "\r\n" + session_cookie() + "\r\n\r\n";
  int code = 0;
  std::atomic<bool> done = false;
  std::thread client([&] {
    code = close_code_for_message_of(m_port, request, 65ull * 1024 * 1024);
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done) g_main_context_iteration(nullptr, TRUE);
  client.join();
  EXPECT_EQ(code, 1009) << "message too big, not a dropped connection";
  EXPECT_EQ(upgrade({own_origin(), session_cookie()}).status, 101);
}

}  // namespace
}  // namespace qen
