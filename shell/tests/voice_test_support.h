#pragma once
// A scripted audio system for the voice tests: one device whose configuration,
// open and start outcomes and delivered blocks the test sets.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "voice/audio_input.h"

namespace qen::testing {

/// A one-shot latch: `wait` returns once `open` was called.
class latch_gate {
 public:
  void open() {
    {
      std::lock_guard lock(m_mutex);
      m_open = true;
    }
    m_changed.notify_all();
  }
  void wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_open; });
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

/// One delivered block; the member matching the stream's format is used.
struct scripted_block {
  std::vector<float> f32;
  std::vector<std::int16_t> i16;
  std::vector<std::uint16_t> u16;
};

struct scripted_audio {
  bool has_device = true;
  std::optional<std::string> config_error;
  input_config config{.channels = 2, .sample_rate = 48000, .format = sample_format::f32, .format_name = "F32"};
  std::optional<std::string> open_error;
  std::optional<std::string> play_error;
  /// Opening throws, so the capture thread dies without reporting.
  bool open_throws = false;
  std::vector<scripted_block> blocks;
  /// Reported through the error callback after the blocks.
  std::vector<std::string> stream_errors;
  /// When set, opening waits here (after `open_reached` opens).
  std::shared_ptr<latch_gate> hold_open;
  std::shared_ptr<latch_gate> open_reached = std::make_shared<latch_gate>();

  std::atomic<int> devices_taken{0};
  std::atomic<int> live_streams{0};
};

class scripted_stream final : public audio_stream {
 public:
  scripted_stream(std::shared_ptr<scripted_audio> script, sample_format format, block_callback on_block,
                  stream_error_callback on_error)
      : m_script(std::move(script)), m_format(format), m_on_block(std::move(on_block)), m_on_error(std::move(on_error)) {
    ++m_script->live_streams;
  }
  ~scripted_stream() override {
    if (m_delivery.joinable()) m_delivery.join();
    --m_script->live_streams;
  }
  result<unit> play() override {
    if (m_script->play_error) return fail(*m_script->play_error);
    // Blocks arrive on a thread of their own, as from a real device.
    m_delivery = std::thread([this] {
      for (const auto& b : m_script->blocks) {
        if (m_format == sample_format::i16) m_on_block(b.i16.data(), b.i16.size());
        else if (m_format == sample_format::u16) m_on_block(b.u16.data(), b.u16.size());
        else m_on_block(b.f32.data(), b.f32.size());
      }
      for (const auto& e : m_script->stream_errors) m_on_error(e);
    });
    return unit{};
  }

 private:
  std::shared_ptr<scripted_audio> m_script;
  sample_format m_format;
  block_callback m_on_block;
  stream_error_callback m_on_error;
  std::thread m_delivery;
};

class scripted_device final : public audio_device {
 public:
  explicit scripted_device(std::shared_ptr<scripted_audio> script) : m_script(std::move(script)) {}
  result<input_config> default_input_config() override {
    if (m_script->config_error) return fail(*m_script->config_error);
    return m_script->config;
  }
  result<std::unique_ptr<audio_stream>> open_input_stream(const stream_config&, sample_format format,
                                                          block_callback on_block,
                                                          stream_error_callback on_error) override {
    m_script->open_reached->open();
    if (m_script->hold_open) m_script->hold_open->wait();
    if (m_script->open_throws) throw std::runtime_error("the audio layer broke");
    if (m_script->open_error) return fail(*m_script->open_error);
    return std::unique_ptr<audio_stream>(
        std::make_unique<scripted_stream>(m_script, format, std::move(on_block), std::move(on_error)));
  }

 private:
  std::shared_ptr<scripted_audio> m_script;
};

class scripted_host final : public audio_host {
 public:
  explicit scripted_host(std::shared_ptr<scripted_audio> script) : m_script(std::move(script)) {}
  std::unique_ptr<audio_device> default_input_device() override {
    if (!m_script->has_device) return nullptr;
    ++m_script->devices_taken;
    return std::make_unique<scripted_device>(m_script);
  }

 private:
  std::shared_ptr<scripted_audio> m_script;
};

}  // namespace qen::testing
