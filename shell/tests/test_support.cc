/*
 * Supports tests that run the real application in-process, with a private data directory and
 * optional substitute assets. Asset contents are Brotli-compressed into one blob and indexed
 * through a perfect hash. The app fixture builds the app against a transport that records each
 * outgoing message as parsed JSON. A call routes a command into the app, then runs the default
 * GLib main context until the reply with its id is recorded.
 */
#include "test_support.h"

#include <brotli/encode.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "lib/app_context.h"
#include "lib/assemble.h"
#include "lib/config.h"
#include "platform/perfect_hash.h"

namespace qen::testing {

namespace fs = std::filesystem;

temp_dir::temp_dir() {
  std::string tmpl = (fs::temp_directory_path() / "qen-test-XXXXXX").string();
  // g_mkdtemp replaces the X characters in place, so tmpl holds the real directory name
  // afterwards.
  m_path = g_mkdtemp(tmpl.data()) ? fs::path(tmpl) : fs::path();
}

temp_dir::~temp_dir() {
  std::error_code ec;
  // The error_code overload reports failure without throwing filesystem_error, which must not
  // escape a destructor.
  fs::remove_all(m_path, ec);
}

fixture_assets::fixture_assets(const std::vector<std::pair<std::string, std::string>>& files) {
  // All keys are stored before any entry is built, because the entries keep c_str() pointers into
  // m_keys.
  for (const auto& f : files) m_keys.push_back(f.first);
  std::vector<int> slot_of_key;
  if (!build_perfect_hash(m_keys, m_displacements, slot_of_key)) throw std::runtime_error("no perfect hash");
  m_slots.resize(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& content = files[i].second;
    std::size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 16;
    std::string compressed(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const std::uint8_t*>(content.data()), &size,
                          reinterpret_cast<std::uint8_t*>(compressed.data()));
    compressed.resize(size);
    // The offset is the blob length before this append: if the first file compresses to 40 bytes,
    // it gets offset 0 and the second gets 40.
    m_slots[slot_of_key[i]] = asset_entry{m_keys[i].c_str(), static_cast<std::uint32_t>(m_keys[i].size()),
                                          m_blob.size(), static_cast<std::uint32_t>(size),
                                          static_cast<std::uint32_t>(content.size())};
    m_blob += compressed;
  }
  // Raw pointers are taken only now, since appending to m_blob could reallocate it.
  m_table = asset_table{m_slots.data(),
                        static_cast<std::uint32_t>(m_slots.size()),
                        m_displacements.data(),
                        static_cast<std::uint32_t>(m_displacements.size()),
                        reinterpret_cast<const unsigned char*>(m_blob.data()),
                        nullptr,
                        0};
}

class app_fixture::transport final : public page_transport {
 public:
  void deliver(const std::string& message) override { messages.push_back(json::parse(message)); }
  std::vector<json> messages;
};

app_fixture::app_fixture(const asset_table* assets) : m_transport(std::make_unique<transport>()) {
  // Set before the context is built, so that code reading the variable during startup sees the
  // temporary home.
  setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
  auto builder = make_app_builder();
  auto context = build_app_context(embedded_assets);
  if (!context) throw std::runtime_error(context.error());
  if (assets) context.value().assets = assets;
  m_app = builder.build(std::move(context.value()));
  m_app->page().attach(m_transport.get());
}

app_fixture::~app_fixture() {
  // Detach first, so the page no longer points at the transport while the app is torn down.
  m_app->page().attach(nullptr);
  m_app.reset();
  // Drain replies still queued for the detached transport.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

fs::path app_fixture::app_data_dir() const { return m_home.path() / app_identifier; }

reply app_fixture::call(const std::string& cmd, json args, caller from) {
  const std::int64_t id = m_next_id++;
  m_app->route(invocation{cmd, std::move(args), std::move(from), responder(&m_app->page(), id)});
  // Generous: a reply that never comes is the fault, not one that is slow on a busy machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    // Messages are never removed, so the scan also passes older replies; the unique id picks the
    // right one.
    for (const auto& m : m_transport->messages) {
      if (m["kind"] == "reply" && m["id"] == id) return reply{m["ok"].get<bool>(), m["payload"]};
    }
    // The iteration does not block; when nothing was dispatched, a 1 ms sleep avoids a busy spin.
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  ADD_FAILURE() << "no reply to " << cmd << " within 60 s";
  return {};
}

// Returns copies in arrival order since construction, without running the main loop.
std::vector<json> app_fixture::events() const {
  std::vector<json> out;
  for (const auto& m : m_transport->messages)
    if (m["kind"] == "event") out.push_back(m);
  return out;
}

}  // namespace qen::testing
