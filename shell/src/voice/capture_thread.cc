/*
 * Runs a recording on its own thread and lets another thread end it. `start()` moves the stop
 * receiver, the readiness promise and the device into the thread, which opens and plays a stream,
 * reports success or the cause of failure, and then sleeps until told to stop. Meanwhile the
 * stream's callbacks mix each block down to mono floats in the shared sample buffer. To finish,
 * send the stop or release its sender, then call `join()`; after that the stream adds nothing
 * more.
 */
#include "voice/capture_thread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>

namespace qen {

namespace detail {
// Shared by the two ends of a stop channel. The mutex guards all three flags, which only ever go
// from false to true.
struct stop_line {
  std::mutex mutex;
  std::condition_variable changed;
  bool stop_sent = false;
  bool sender_released = false;
  bool receiver_released = false;
};
}  // namespace detail

stop_receiver::stop_receiver(std::shared_ptr<detail::stop_line> line) : m_line(std::move(line)) {}

// Nobody is notified, because the sender never waits; `send()` just finds the flag. A moved-from
// receiver has no line.
stop_receiver::~stop_receiver() {
  if (!m_line) return;
  std::lock_guard lock(m_line->mutex);
  m_line->receiver_released = true;
}

// A released sender counts as a stop, so the thread cannot wait forever for an owner that is gone.
// The flags are tested before sleeping, so a stop sent while the stream was still opening is not
// lost.
void stop_receiver::wait() {
  std::unique_lock lock(m_line->mutex);
  m_line->changed.wait(lock, [this] { return m_line->stop_sent || m_line->sender_released; });
}

stop_sender::stop_sender(std::shared_ptr<detail::stop_line> line) : m_line(std::move(line)) {}

// Closing the old line first wakes the receiver that still waits on it.
stop_sender& stop_sender::operator=(stop_sender&& other) noexcept {
  if (this != &other) {
    close();
    m_line = std::move(other.m_line);
  }
  return *this;
}

stop_sender::~stop_sender() { close(); }

// Dropping the line makes a second close do nothing and a later `send()` fail.
void stop_sender::close() {
  if (!m_line) return;
  {
    std::lock_guard lock(m_line->mutex);
    m_line->sender_released = true;
  }
  m_line->changed.notify_all();
  m_line.reset();
}

// Success means the stop was recorded while the receiver existed, not that recording has ended;
// `join()` tells that.
result<unit> stop_sender::send() {
  if (!m_line) return fail("sending on a closed channel");
  {
    std::lock_guard lock(m_line->mutex);
    if (m_line->receiver_released) return fail("sending on a closed channel");
    m_line->stop_sent = true;
  }
  m_line->changed.notify_all();
  return unit{};
}

stop_channel make_stop_channel() {
  auto line = std::make_shared<detail::stop_line>();
  return stop_channel{stop_sender(line), stop_receiver(line)};
}

float sample_to_float(float x) { return x; }
// 32767 maps to exactly 1.0, so -32768 lands just below -1.0.
float sample_to_float(std::int16_t x) { return static_cast<float>(x) / 32767.0f; }
// 2^-15 is exact in single precision, so this is the same as dividing by 32768.
float sample_to_float(std::uint16_t x) { return (static_cast<float>(x) - 32768.0f) * 0x1p-15f; }

namespace {

// Averages each interleaved frame: stereo 0.2, 0.6 becomes 0.4. A cut-off last frame is divided by
// the samples it has, so 5 stereo samples give 3 values. Zero channels are treated as one, which
// also keeps the loop's step from being zero.
template <class T>
void append_mono(sample_buffer& buffer, std::size_t channels, std::span<const T> block) {
  buffer.append_with([&](std::vector<float>& out) {
    // No reserve per block: growing to the exact size each time would copy
    // the whole recording on every block.
    if (channels <= 1) {
      for (const T x : block) out.push_back(sample_to_float(x));
      return;
    }
    for (std::size_t start = 0; start < block.size(); start += channels) {
      const std::size_t end = std::min(block.size(), start + channels);
      // Negative zero is the true neutral start of a float sum: a frame of only -0.0 keeps its
      // sign, which +0.0 would lose.
      float sum = -0.0f;
      for (std::size_t i = start; i < end; ++i) sum += sample_to_float(block[i]);
      out.push_back(sum / static_cast<float>(end - start));
    }
  });
}

void report(std::promise<readiness_report>& ready, readiness_report r) {
  // The starting command may have stopped listening; the report is then dropped.
  try {
    ready.set_value(std::move(r));
  } catch (const std::future_error&) {
  }
}

}  // namespace

void on_input_f32(sample_buffer& buffer, std::size_t channels, std::span<const float> block) {
  append_mono(buffer, channels, block);
}
void on_input_i16(sample_buffer& buffer, std::size_t channels, std::span<const std::int16_t> block) {
  append_mono(buffer, channels, block);
}
void on_input_u16(sample_buffer& buffer, std::size_t channels, std::span<const std::uint16_t> block) {
  append_mono(buffer, channels, block);
}

void audio_stream_error_callback(const std::string& error) {
  std::fprintf(stderr, "[voice] audio stream error: %s\n", error.c_str());
}

// Each normal way out reports once, with an empty report for success. The parameters are taken by
// value, so returning also releases the stop receiver, and a later `send()` fails. An exception
// before the report destroys the promise unfulfilled, which its future sees as a broken promise.
void run_capture_thread(stop_receiver stop, std::promise<readiness_report> ready, std::unique_ptr<audio_device> device,
                        std::shared_ptr<sample_buffer> samples, input_config config) {
  const stream_config stream_cfg{config.channels, config.sample_rate};
  const std::size_t channels = config.channels;

  // Each callback holds its own reference to the buffer, so the buffer lives at least as long as
  // the stream.
  block_callback on_block;
  switch (config.format) {
    case sample_format::f32:
      on_block = [samples, channels](const void* data, std::size_t count) {
        on_input_f32(*samples, channels, {static_cast<const float*>(data), count});
      };
      break;
    case sample_format::i16:
      on_block = [samples, channels](const void* data, std::size_t count) {
        on_input_i16(*samples, channels, {static_cast<const std::int16_t*>(data), count});
      };
      break;
    case sample_format::u16:
      on_block = [samples, channels](const void* data, std::size_t count) {
        on_input_u16(*samples, channels, {static_cast<const std::uint16_t*>(data), count});
      };
      break;
    default:
      report(ready, "Unsupported microphone sample format: " + config.format_name);
      return;
  }

  auto stream = device->open_input_stream(stream_cfg, config.format, std::move(on_block), audio_stream_error_callback);
  if (!stream) {
    report(ready, "Could not open microphone stream: " + stream.error());
    return;
  }
  if (auto played = stream.value()->play(); !played) {
    report(ready, "Could not start microphone stream: " + played.error());
    return;  // the stream is released on the way out
  }
  // Sent only after `play()` succeeded, so a listener can take it that capture has started.
  report(ready, std::nullopt);

  stop.wait();
  // Releasing the stream first guarantees no callback appends after the join.
  stream.value().reset();
  // The device goes after the stream that was opened from it.
  device.reset();
}

// The panic flag is shared because a detached thread can outlive this object. An exception leaving
// the thread function would end the process, so it is caught and kept for `join()`.
result<capture_thread> capture_thread::start(stop_receiver stop, std::promise<readiness_report> ready,
                                             std::unique_ptr<audio_device> device,
                                             std::shared_ptr<sample_buffer> samples, input_config config) {
  capture_thread t;
  t.m_panicked = std::make_shared<std::atomic<bool>>(false);
  try {
    t.m_thread = std::thread(
        [panicked = t.m_panicked](stop_receiver stop, std::promise<readiness_report> ready,
                                  std::unique_ptr<audio_device> device, std::shared_ptr<sample_buffer> samples,
                                  input_config config) {
          try {
            run_capture_thread(std::move(stop), std::move(ready), std::move(device), std::move(samples),
                               std::move(config));
          } catch (...) {
            panicked->store(true);
          }
        },
        std::move(stop), std::move(ready), std::move(device), std::move(samples), std::move(config));
  } catch (const std::system_error& e) {
    return fail(std::string("Could not start the voice capture thread: ") + e.what());
  }
  return t;
}

// Assigning over a joinable `std::thread` would terminate the process, so the old one is detached
// and runs on until its own stop arrives.
capture_thread& capture_thread::operator=(capture_thread&& other) noexcept {
  if (this != &other) {
    if (m_thread.joinable()) m_thread.detach();
    m_thread = std::move(other.m_thread);
    m_panicked = std::move(other.m_panicked);
  }
  return *this;
}

// Neither stops nor waits for the recording; use the stop channel and `join()` for that.
capture_thread::~capture_thread() {
  if (m_thread.joinable()) m_thread.detach();
}

// The flag is read after the thread has ended, so it is final. False means an exception escaped; a
// failure sent through the readiness report still gives true.
bool capture_thread::join() {
  if (m_thread.joinable()) m_thread.join();
  return !m_panicked || !m_panicked->load();
}

}  // namespace qen
