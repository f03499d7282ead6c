#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/result.h"

namespace qen {

/// Sample formats an input device can deliver. Only f32, i16 and u16 are recorded.
enum class sample_format { i8, i16, i32, i64, u8, u16, u32, u64, f32, f64, other };

/// The name a format goes by in messages ("I16", "F32", …).
std::string sample_format_name(sample_format format);

/// A device's default input configuration.
struct input_config {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  sample_format format = sample_format::f32;
  /// The format's name; for `other` the audio layer's own name for it.
  std::string format_name;
  /// The range of buffer sizes (in frames) the device supports; not used to open.
  std::uint32_t min_buffer_frames = 0;
  std::uint32_t max_buffer_frames = 0;
};

/// What a stream is opened with: the default configuration's channels and rate,
/// with the device's own buffer size.
struct stream_config {
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
};

/// One block of interleaved samples of the stream's type: `samples` points at
/// `count` values of int16_t, uint16_t or float, as the stream was opened.
using block_callback = std::function<void(const void* samples, std::size_t count)>;
/// A stream error, with the audio layer's own text.
using stream_error_callback = std::function<void(const std::string& error)>;

/// An open input stream. Destroying it releases the device; no callback runs after.
class audio_stream {
 public:
  virtual ~audio_stream() = default;
  /// Starts delivering blocks; fails with the audio layer's cause text.
  virtual result<unit> play() = 0;
};

/// An input device.
class audio_device {
 public:
  virtual ~audio_device() = default;
  /// Fails with the audio layer's cause text.
  virtual result<input_config> default_input_config() = 0;
  /// Opens a stream delivering `format` samples; fails with the cause text.
  /// The callbacks run on the audio layer's own stream thread.
  virtual result<std::unique_ptr<audio_stream>> open_input_stream(const stream_config& config, sample_format format,
                                                                  block_callback on_block,
                                                                  stream_error_callback on_error) = 0;
};

/// The audio system.
class audio_host {
 public:
  virtual ~audio_host() = default;
  /// The default input device, or nullptr when there is none.
  virtual std::unique_ptr<audio_device> default_input_device() = 0;
};

}  // namespace qen
