/*
 * Records the microphone from ALSA's "default" PCM. The host probes that PCM and hands out a
 * device, which first works out a configuration and later opens the PCM again to make a stream.
 * The probe, the configuration query and the stream each use their own PCM handle, so nothing but
 * the plain configuration values passes between them. Once `play()` succeeds, a reader thread
 * takes audio period by period and gives it to the block callback until the stream is destroyed.
 */
#include "voice/alsa_input.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

namespace qen {

namespace {

constexpr const char* device_name = "default";
// Rate and channel count are wishes: the device's nearest values are used, so a mono microphone
// yields 1 channel.
constexpr unsigned preferred_rate = 48000;
constexpr unsigned preferred_channels = 2;
// Virtual devices (file, null) offer buffers of any size; real ones choose near these.
constexpr unsigned buffer_time_us = 200'000;
// Four 50 ms periods fit in the 200 ms buffer, so at 48000 Hz the reader takes 2400 of 9600 frames
// at a time and can run some 150 ms late before an overrun.
constexpr unsigned period_time_us = 50'000;

// alsa-lib prints its own diagnostics to stderr for every failed open; the
// commands report the failure themselves.
void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

// The handler is global to alsa-lib, so one installation covers later opens too; it has to come
// before the first open that may fail.
void silence_alsa_once() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(quiet_alsa_errors); });
}

std::string alsa_error(int err) { return std::string(snd_strerror(err)) + " (ALSA error " + std::to_string(err) + ")"; }

// Closes the PCM on every early return. It must not be copied, as both copies would close the same
// handle.
struct pcm_handle {
  snd_pcm_t* pcm = nullptr;
  ~pcm_handle() {
    if (pcm) snd_pcm_close(pcm);
  }
};

// A failed allocation leaves `params` null, since the constructor has no way to report it; users
// test it before the first ALSA call.
struct hw_params {
  snd_pcm_hw_params_t* params = nullptr;
  hw_params() { snd_pcm_hw_params_malloc(&params); }
  ~hw_params() { snd_pcm_hw_params_free(params); }
};

// The formats the recording can be taken in, each with its message name.
struct named_format {
  snd_pcm_format_t alsa;
  sample_format format;
};
// The order counts: when no recordable format is offered, `choose_alsa_format` names the first
// entry here that the device supports.
constexpr named_format named_formats[] = {
    {SND_PCM_FORMAT_S8, sample_format::i8},       {SND_PCM_FORMAT_S16, sample_format::i16},
    {SND_PCM_FORMAT_S32, sample_format::i32},     {SND_PCM_FORMAT_U8, sample_format::u8},
    {SND_PCM_FORMAT_U16, sample_format::u16},     {SND_PCM_FORMAT_U32, sample_format::u32},
    {SND_PCM_FORMAT_FLOAT, sample_format::f32},   {SND_PCM_FORMAT_FLOAT64, sample_format::f64},
};

// i64, u64 and `other` have no entry and give UNKNOWN, which `open_input_stream` refuses.
snd_pcm_format_t to_alsa(sample_format f) {
  for (const auto& n : named_formats)
    if (n.format == f) return n.alsa;
  return SND_PCM_FORMAT_UNKNOWN;
}

class alsa_stream final : public audio_stream {
 public:
  alsa_stream(snd_pcm_t* pcm, std::uint32_t rate, std::size_t channels, std::size_t bytes_per_sample,
              snd_pcm_uframes_t period, block_callback on_block, stream_error_callback on_error)
      : m_rate(rate),
        m_channels(channels),
        m_bytes_per_sample(bytes_per_sample),
        m_period(period),
        m_on_block(std::move(on_block)),
        m_on_error(std::move(on_error)) {
    m_pcm.pcm = pcm;
  }

  // The reader uses the PCM and both callbacks, so it must have ended before the PCM is dropped
  // here and closed by `m_pcm`. The loop's waits last at most 100 ms each, which bounds how late
  // it notices the flag. Without a successful `play()` there is no thread to join.
  ~alsa_stream() override {
    m_stopping = true;
    if (m_reader.joinable()) m_reader.join();
    snd_pcm_drop(m_pcm.pcm);
  }

  // Capture is started explicitly because the reader waits for data before it reads, and waiting
  // alone does not start a PCM. Call it once per stream: `m_reader` has room for one thread.
  result<unit> play() override {
    if (int err = snd_pcm_prepare(m_pcm.pcm); err < 0) return fail(alsa_error(err));
    if (int err = snd_pcm_start(m_pcm.pcm); err < 0) return fail(alsa_error(err));
    try {
      m_reader = std::thread([this] { read_loop(); });
    } catch (const std::system_error& e) {
      return fail(e.what());
    }
    return unit{};
  }

 private:
  // The stream thread: reads period by period and hands each block on.
  void read_loop() {
    // Room for one period: 2400 frames of 2 channels at 2 bytes take 9600 bytes.
    std::vector<unsigned char> block(m_period * m_channels * m_bytes_per_sample);
    bool device_lost = false;
    const auto started = std::chrono::steady_clock::now();
    std::uint64_t delivered = 0;
    while (!m_stopping) {
      // Sleeping in slices of at most 100 ms keeps a long wait from delaying the destructor.
      if (const auto wait = time_ahead(started, delivered); wait.count() > 0) {
        std::this_thread::sleep_for(std::min(wait, std::chrono::microseconds(100'000)));
        continue;
      }
      // After a loss the PCM is left alone, so the error is not reported again; the thread only
      // watches for the stop flag.
      if (device_lost) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      const int ready = snd_pcm_wait(m_pcm.pcm, 100);
      if (ready == 0) continue;
      // A failed wait is passed on as a negative frame count, so wait and read errors share the
      // recovery below. The PCM is non-blocking, so a read may return -EAGAIN or less than a full
      // period.
      snd_pcm_sframes_t frames = ready < 0 ? ready : snd_pcm_readi(m_pcm.pcm, block.data(), m_period);
      if (frames == -EAGAIN) continue;
      // Even a recoverable overrun is reported. Recovery only prepares the PCM again, so capture
      // has to be restarted as well.
      if (frames < 0) {
        m_on_error(snd_strerror(static_cast<int>(frames)));
        // Overruns and suspends are recovered; a vanished device is not.
        if (snd_pcm_recover(m_pcm.pcm, static_cast<int>(frames), 1) < 0) device_lost = true;
        else snd_pcm_start(m_pcm.pcm);
        continue;
      }
      if (frames == 0) {
        // A file-fed device at the end of its input: nothing more will come.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      // The callback counts samples while `delivered` counts frames: 2400 stereo frames are passed
      // on as 4800 samples.
      m_on_block(block.data(), static_cast<std::size_t>(frames) * m_channels);
      delivered += static_cast<std::uint64_t>(frames);
    }
  }

  // How far the delivered frames run ahead of the wall clock, beyond what a
  // real device's clock can. Devices without a clock of their own (ALSA's
  // null and file plugins) hand out frames as fast as they are read and would
  // fill memory within seconds; a microphone never gets here.
  std::chrono::microseconds time_ahead(std::chrono::steady_clock::time_point started, std::uint64_t delivered) const {
    // At 48000 Hz after 10 s, (10 × 1.01 + 1) × 48000 = 532800 frames are allowed; 537600
    // delivered are 4800 too many, a wait of about 100 ms. The extra microsecond keeps a tiny lead
    // from being cut to zero, which the caller takes as "not ahead".
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double allowed = (elapsed * max_clock_ratio + slack_seconds) * m_rate;
    const double ahead = static_cast<double>(delivered) - allowed;
    if (ahead <= 0) return std::chrono::microseconds(0);
    return std::chrono::microseconds(static_cast<std::int64_t>(ahead / m_rate * 1e6) + 1);
  }

  static constexpr double max_clock_ratio = 1.01;
  static constexpr double slack_seconds = 1.0;

  pcm_handle m_pcm;
  std::uint32_t m_rate;
  std::size_t m_channels;
  std::size_t m_bytes_per_sample;
  snd_pcm_uframes_t m_period;
  block_callback m_on_block;
  stream_error_callback m_on_error;
  std::atomic<bool> m_stopping{false};
  std::thread m_reader;
};

class alsa_device final : public audio_device {
 public:
  // Narrows one parameter space step by step: format, then channels, then rate, each chosen from
  // what the earlier choices leave. The parameters are never applied to the PCM, which is closed
  // again on return.
  result<input_config> default_input_config() override {
    pcm_handle h;
    if (int err = snd_pcm_open(&h.pcm, device_name, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK); err < 0)
      return fail(alsa_error(err));
    hw_params hw;
    if (!hw.params) return fail(alsa_error(-ENOMEM));
    if (int err = snd_pcm_hw_params_any(h.pcm, hw.params); err < 0) return fail(alsa_error(err));

    std::vector<int> supported;
    // Formats are collected in ascending ALSA order, which decides the fallback when none of them
    // has a name here.
    for (int f = 0; f <= SND_PCM_FORMAT_LAST; ++f)
      if (snd_pcm_hw_params_test_format(h.pcm, hw.params, static_cast<snd_pcm_format_t>(f)) == 0)
        supported.push_back(f);
    const format_choice choice = choose_alsa_format(supported);
    if (supported.empty()) return fail("the device offers no sample format");
    // An unrecordable format does not fail the query. The first supported one fills in the rest of
    // the configuration, while `other` and its name travel on so that the capture thread can
    // refuse it by name.
    const snd_pcm_format_t alsa_format =
        choice.format == sample_format::other ? static_cast<snd_pcm_format_t>(supported.front()) : to_alsa(choice.format);
    if (int err = snd_pcm_hw_params_set_format(h.pcm, hw.params, alsa_format); err < 0) return fail(alsa_error(err));

    unsigned channels = preferred_channels;
    if (int err = snd_pcm_hw_params_set_channels_near(h.pcm, hw.params, &channels); err < 0)
      return fail(alsa_error(err));
    unsigned rate = preferred_rate;
    if (int err = snd_pcm_hw_params_set_rate_near(h.pcm, hw.params, &rate, nullptr); err < 0)
      return fail(alsa_error(err));
    // Read last, so the limits hold for the chosen format, channels and rate.
    snd_pcm_uframes_t min_buffer = 0, max_buffer = 0;
    snd_pcm_hw_params_get_buffer_size_min(hw.params, &min_buffer);
    snd_pcm_hw_params_get_buffer_size_max(hw.params, &max_buffer);

    input_config config;
    config.channels = static_cast<std::uint16_t>(std::min(channels, 65535u));
    config.sample_rate = rate;
    config.format = choice.format;
    config.format_name = choice.name;
    config.min_buffer_frames = static_cast<std::uint32_t>(std::min<snd_pcm_uframes_t>(min_buffer, UINT32_MAX));
    config.max_buffer_frames = static_cast<std::uint32_t>(std::min<snd_pcm_uframes_t>(max_buffer, UINT32_MAX));
    return config;
  }

  result<std::unique_ptr<audio_stream>> open_input_stream(const stream_config& config, sample_format format,
                                                          block_callback on_block,
                                                          stream_error_callback on_error) override {
    // Access, format, channels and rate must be met exactly, because the callback's consumer
    // interprets the samples by them. After the first failure `err` stays negative and skips the
    // remaining steps. Buffer and period times are only wishes, so their results are ignored.
    const snd_pcm_format_t alsa_format = to_alsa(format);
    if (alsa_format == SND_PCM_FORMAT_UNKNOWN) return fail("the sample format cannot be recorded");
    pcm_handle h;
    if (int err = snd_pcm_open(&h.pcm, device_name, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK); err < 0)
      return fail(alsa_error(err));
    hw_params hw;
    if (!hw.params) return fail(alsa_error(-ENOMEM));
    int err = snd_pcm_hw_params_any(h.pcm, hw.params);
    if (err >= 0) err = snd_pcm_hw_params_set_access(h.pcm, hw.params, SND_PCM_ACCESS_RW_INTERLEAVED);
    if (err >= 0) err = snd_pcm_hw_params_set_format(h.pcm, hw.params, alsa_format);
    if (err >= 0) err = snd_pcm_hw_params_set_channels(h.pcm, hw.params, config.channels);
    if (err >= 0) err = snd_pcm_hw_params_set_rate(h.pcm, hw.params, config.sample_rate, 0);
    unsigned buffer_time = buffer_time_us, period_time = period_time_us;
    if (err >= 0) snd_pcm_hw_params_set_buffer_time_near(h.pcm, hw.params, &buffer_time, nullptr);
    if (err >= 0) snd_pcm_hw_params_set_period_time_near(h.pcm, hw.params, &period_time, nullptr);
    if (err >= 0) err = snd_pcm_hw_params(h.pcm, hw.params);
    if (err < 0) return fail(alsa_error(err));
    snd_pcm_uframes_t period = 0;
    snd_pcm_hw_params_get_period_size(hw.params, &period, nullptr);
    // Falls back to roughly 50 ms, 2401 frames at 48000 Hz; the added frame keeps the period above
    // zero for any rate, as a zero period would give an empty block.
    if (period == 0) period = config.sample_rate / 20 + 1;

    const auto bytes = static_cast<std::size_t>(snd_pcm_format_physical_width(alsa_format) / 8);
    // Emptying `h` hands the PCM to the stream; otherwise both would close it.
    auto stream = std::make_unique<alsa_stream>(std::exchange(h.pcm, nullptr), config.sample_rate, config.channels, bytes, period,
                                                std::move(on_block), std::move(on_error));
    return std::unique_ptr<audio_stream>(std::move(stream));
  }
};

class alsa_host final : public audio_host {
 public:
  // The probe only shows that the PCM can be opened now. It is closed on return, and the device's
  // later opens can still fail and report their own cause.
  std::unique_ptr<audio_device> default_input_device() override {
    silence_alsa_once();
    pcm_handle probe;
    if (snd_pcm_open(&probe.pcm, device_name, SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK) < 0) return nullptr;
    return std::make_unique<alsa_device>();
  }
};

}  // namespace

std::unique_ptr<audio_host> make_alsa_host() { return std::make_unique<alsa_host>(); }

format_choice choose_alsa_format(const std::vector<int>& supported) {
  const auto has = [&](snd_pcm_format_t f) {
    for (int s : supported)
      if (s == f) return true;
    return false;
  };
  // These three are the formats the capture thread can convert, so they win over wider ones: S32
  // with S16 gives i16.
  for (const sample_format preferred : {sample_format::f32, sample_format::i16, sample_format::u16})
    if (has(to_alsa(preferred))) return {preferred, sample_format_name(preferred)};
  // Only for naming the refusal: U8 with S32 gives "I32", as the table lists i32 before u8.
  for (const auto& n : named_formats)
    if (has(n.alsa)) return {n.format, sample_format_name(n.format)};
  // Returns in its first round; only an empty list gets past it.
  for (int s : supported) {
    const char* name = snd_pcm_format_name(static_cast<snd_pcm_format_t>(s));
    return {sample_format::other, name ? name : "unknown"};
  }
  return {sample_format::other, "unknown"};
}

}  // namespace qen
