#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: fixed answers per path,
// including answers that announce more bytes than they send.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace qen::testing {

class http_fixture_server {
 public:
  struct response {
    int status = 200;
    std::string body;
    /// Content-Length to announce when it differs from the body (a cut-short transfer).
    std::optional<std::size_t> announced_length;
  };

  http_fixture_server() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(m_listener, 16);
    socklen_t len = sizeof addr;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { serve(); });
  }

  ~http_fixture_server() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
  }

  void set(const std::string& path, response r) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(r);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  void serve() {
    while (!m_stop) {
      pollfd p{m_listener, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int conn = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (conn < 0) continue;
      answer(conn);
      ::close(conn);
    }
  }

  void answer(int conn) {
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(conn, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<std::size_t>(n));
    }
    const auto first_space = request.find(' ');
    const auto second_space = request.find(' ', first_space + 1);
    const std::string path = request.substr(first_space + 1, second_space - first_space - 1);
    response r{404, "not found", std::nullopt};
    {
      std::lock_guard lock(m_mutex);
      if (auto it = m_routes.find(path); it != m_routes.end()) r = it->second;
    }
    const std::string head = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nContent-Length: " +
                             std::to_string(r.announced_length.value_or(r.body.size())) +
                             "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
    send_all(conn, head);
    send_all(conn, r.body);
  }

  static void send_all(int conn, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = ::send(conn, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  int m_listener = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::map<std::string, response> m_routes;
  std::thread m_thread;
};

}  // namespace qen::testing
