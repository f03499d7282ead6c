#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "platform/result.h"
#include "voice/audio_input.h"
#include "voice/sample_buffer.h"

namespace qen {

namespace detail {
struct stop_line;
}

/// The capture thread's side of the stop channel. `wait` returns once a stop
/// message arrived or the sending side was released.
class stop_receiver {
 public:
  explicit stop_receiver(std::shared_ptr<detail::stop_line> line);
  stop_receiver(stop_receiver&&) noexcept = default;
  ~stop_receiver();
  void wait();

 private:
  std::shared_ptr<detail::stop_line> m_line;
};

/// The session's side of the stop channel. Releasing it (destruction) ends the
/// receiver's wait just as a message does.
class stop_sender {
 public:
  explicit stop_sender(std::shared_ptr<detail::stop_line> line);
  stop_sender(stop_sender&& other) noexcept = default;
  stop_sender& operator=(stop_sender&& other) noexcept;
  ~stop_sender();
  /// Fails with a cause text when the receiving side is gone.
  result<unit> send();

 private:
  void close();
  std::shared_ptr<detail::stop_line> m_line;
};

struct stop_channel {
  stop_sender sender;
  stop_receiver receiver;
};
stop_channel make_stop_channel();

/// One report from the capture thread: nothing when recording started, or the
/// message explaining why it did not. A promise never fulfilled means the
/// thread ended without reporting.
using readiness_report = std::optional<std::string>;

/// Sample conversions to float, single precision.
float sample_to_float(float x);
float sample_to_float(std::int16_t x);
float sample_to_float(std::uint16_t x);

/// Data callbacks: append one block of interleaved samples as mono values.
/// With 2 or more channels each frame becomes the plain mean of its samples
/// (a trailing partial frame gives the mean of what it has); with 0 or 1 every
/// sample is appended. The buffer's lock is held for the whole block.
void on_input_f32(sample_buffer& buffer, std::size_t channels, std::span<const float> block);
void on_input_i16(sample_buffer& buffer, std::size_t channels, std::span<const std::int16_t> block);
void on_input_u16(sample_buffer& buffer, std::size_t channels, std::span<const std::uint16_t> block);

/// The stream's error callback: one line "[voice] audio stream error: …" on stderr.
void audio_stream_error_callback(const std::string& error);

/// The capture thread's body: opens and starts a stream with the device's
/// default configuration, reports once on `ready`, records until `stop` ends
/// its wait, then releases the stream.
void run_capture_thread(stop_receiver stop, std::promise<readiness_report> ready, std::unique_ptr<audio_device> device,
                        std::shared_ptr<sample_buffer> samples, input_config config);

/// The joinable capture thread. A body that throws counts as a panic.
/// Destroying it without `join` leaves the thread to end by itself.
class capture_thread {
 public:
  /// Starts `run_capture_thread` on a new thread; fails when the system refuses one.
  static result<capture_thread> start(stop_receiver stop, std::promise<readiness_report> ready,
                                      std::unique_ptr<audio_device> device, std::shared_ptr<sample_buffer> samples,
                                      input_config config);
  capture_thread(capture_thread&&) noexcept = default;
  capture_thread& operator=(capture_thread&&) noexcept;
  ~capture_thread();

  /// Waits for the thread; false when its body panicked.
  bool join();

 private:
  capture_thread() = default;
  std::thread m_thread;
  std::shared_ptr<std::atomic<bool>> m_panicked;
};

}  // namespace qen
