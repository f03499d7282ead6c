// The microphone capture thread: sample conversions, the mono mixdown, the
// choice of format, and the one report it sends for each way opening ends.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <future>

#include "voice/alsa_input.h"
#include "voice/capture_thread.h"
#include "voice_test_support.h"

namespace qen {
namespace {

using testing::scripted_audio;
using testing::scripted_block;
using testing::scripted_device;

// The two 16-bit formats scale differently. Signed samples are divided by 32767, so 32767 gives
// exactly 1 and -32768 about -1.00003. Unsigned samples are centred on 32768 and divided by 32768,
// so 0 gives -1 and 65535 stays just under 1.
TEST(voice_sample_conversion, follows_the_divisors_of_each_format) {
  struct conversion {
    const char* note;
    float got;
    float expected;
  };
  const conversion cases[] = {
      {"i16 -32768: divisor 32767, so slightly below -1", sample_to_float(std::int16_t{-32768}), -32768.0f / 32767.0f},
      {"i16 32767 is exactly 1", sample_to_float(std::int16_t{32767}), 1.0f},
      {"i16 0", sample_to_float(std::int16_t{0}), 0.0f},
      {"u16 0 is -1", sample_to_float(std::uint16_t{0}), -1.0f},
      {"u16 32768 is 0", sample_to_float(std::uint16_t{32768}), 0.0f},
      {"u16 65535", sample_to_float(std::uint16_t{65535}), 32767.0f / 32768.0f},
      {"f32 unchanged", sample_to_float(0.25f), 0.25f},
  };
  // Exact comparison works because the expected values are written as the same float divisions; a
  // tolerance could hide a swapped divisor.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.note;
  // Pins that the result is not clamped: code that takes samples from here must accept values
  // slightly below -1.
  EXPECT_LT(sample_to_float(std::int16_t{-32768}), -1.0f);
}

// A last frame with fewer samples than channels is averaged over the samples it has. For {0.1,
// 0.3, -0.5, 0.5, 0.7} in stereo the frames give 0.2, 0.0 and 0.7; dividing the last one by two
// channels would give 0.35.
TEST(voice_mixdown, averages_each_frame_and_keeps_a_short_last_frame) {
  struct mix_case {
    const char* note;
    std::size_t channels;
    std::vector<float> block;
    std::vector<float> expected;
  };
  // In the three-channel row (0.3 + 0.6 + 0.9) / 3 is 0.6, and the lone 1.0 stays 1.0. The row
  // with zero channels guards against a division by zero or an endless loop over frames of no
  // length.
  const mix_case cases[] = {
      {"stereo block of 5 samples gives 3 values", 2, {0.1f, 0.3f, -0.5f, 0.5f, 0.7f}, {0.2f, 0.0f, 0.7f}},
      {"mono appends every sample", 1, {0.1f, -0.2f, 0.3f}, {0.1f, -0.2f, 0.3f}},
      {"zero channels counts as mono", 0, {0.4f, 0.5f}, {0.4f, 0.5f}},
      {"three channels", 3, {0.3f, 0.6f, 0.9f, 1.0f}, {0.6f, 1.0f}},
      {"empty block appends nothing", 2, {}, {}},
  };
  for (const auto& c : cases) {
    // A new buffer for each row, since the input functions append to what is already there.
    sample_buffer buffer;
    on_input_f32(buffer, c.channels, c.block);
    const auto got = buffer.take();
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the size of
    // one.
    ASSERT_EQ(got.size(), c.expected.size()) << c.note;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.note << " at " << i;
  }
}

// Signed block: 32767 and -32767 become 1 and -1 and average to 0, then 32767 alone gives 1.
// Unsigned block: 0 and 32768 become -1 and 0 and average to -0.5. The short frame that ends the
// first block is closed there and not filled up from the next block, hence three values.
TEST(voice_mixdown, converts_integer_blocks_before_averaging_and_appends_across_blocks) {
  sample_buffer buffer;
  const std::int16_t i16[] = {32767, -32767, 32767};
  on_input_i16(buffer, 2, i16);
  const std::uint16_t u16[] = {0, 32768};
  on_input_u16(buffer, 2, u16);
  const auto got = buffer.take();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_FLOAT_EQ(got[0], 0.0f);
  EXPECT_FLOAT_EQ(got[1], 1.0f);
  EXPECT_FLOAT_EQ(got[2], -0.5f);
  EXPECT_TRUE(buffer.take().empty()) << "take leaves the buffer empty";
}

// The choice follows a fixed preference and not the order of the list: the first row names signed
// 16-bit first and still expects float. When none of the three recordable formats is present, a
// format is still returned, so that the later refusal can name it.
TEST(voice_alsa_format, prefers_float_then_signed_then_unsigned_16_bit) {
  struct format_case {
    const char* note;
    std::vector<int> supported;
    sample_format format;
    const char* name;
  };
  // "First" in the U8 row does not mean list position: FLOAT64 stands before U8, yet U8 is
  // expected. A format without a value of its own becomes `other` and keeps only its name.
  const format_case cases[] = {
      {"all three: float", {SND_PCM_FORMAT_S16, SND_PCM_FORMAT_U16, SND_PCM_FORMAT_FLOAT}, sample_format::f32, "F32"},
      {"no float: signed 16", {SND_PCM_FORMAT_U16, SND_PCM_FORMAT_S16, SND_PCM_FORMAT_S32}, sample_format::i16, "I16"},
      {"only unsigned 16", {SND_PCM_FORMAT_S32, SND_PCM_FORMAT_U16}, sample_format::u16, "U16"},
      {"signed 32 only: named for the refusal", {SND_PCM_FORMAT_S32}, sample_format::i32, "I32"},
      {"first named format wins", {SND_PCM_FORMAT_FLOAT64, SND_PCM_FORMAT_U8}, sample_format::u8, "U8"},
      {"no named format: ALSA's name", {SND_PCM_FORMAT_S24_3LE}, sample_format::other, "S24_3LE"},
  };
  for (const auto& c : cases) {
    const auto choice = choose_alsa_format(c.supported);
    EXPECT_EQ(choice.format, c.format) << c.note;
    EXPECT_EQ(choice.name, c.name) << c.note;
  }
}

// Runs the capture thread body on the scripted device and returns its report;
// the thread is stopped and joined before returning.
struct capture_run {
  // Holds the failure message, or nullopt when recording started. It is also nullopt when no
  // report came at all, so read it together with `reported`.
  std::optional<std::string> report;
  bool reported = false;
  // The result of join(): false when the thread body ended by an exception.
  bool ended_normally = false;
  std::vector<float> samples;
};

// The order matters: wait for the report, send the stop, join, and only then take the samples,
// when the thread can no longer add to them. The sender stays in `stop` for the whole function, so
// the thread does not see it released early.
capture_run run_capture(const std::shared_ptr<scripted_audio>& audio) {
  auto stop = make_stop_channel();
  std::promise<readiness_report> ready;
  // Must be taken before the promise is moved into the thread; afterwards `ready` no longer has a
  // shared state.
  auto future = ready.get_future();
  auto samples = std::make_shared<sample_buffer>();
  auto thread = capture_thread::start(std::move(stop.receiver), std::move(ready),
                                      std::make_unique<scripted_device>(audio), samples, audio->config);
  EXPECT_TRUE(thread.ok());
  capture_run run;
  // A promise destroyed without a value makes get() throw std::future_error. That is the case of a
  // thread that died before reporting, and `reported` then stays false.
  try {
    run.report = future.get();
    run.reported = true;
  } catch (const std::future_error&) {
  }
  // After a failure report the thread is already gone; the send then fails harmlessly.
  (void)stop.sender.send();
  run.ended_normally = thread.value().join();
  run.samples = samples->take();
  return run;
}

// Each refusal travels through the same report as a failed opening. The device has a block ready,
// so the empty sample list shows that nothing was recorded, not that nothing was offered.
TEST(voice_capture_thread, refuses_formats_it_cannot_record) {
  // The message uses the configured name and not the enum value, which is how `other` can still be
  // reported as S24_3LE.
  const std::pair<sample_format, const char*> refused[] = {
      {sample_format::i32, "I32"}, {sample_format::i8, "I8"}, {sample_format::u8, "U8"},
      {sample_format::f64, "F64"}, {sample_format::u32, "U32"}, {sample_format::other, "S24_3LE"},
  };
  for (const auto& [format, name] : refused) {
    auto audio = std::make_shared<scripted_audio>();
    audio->config.format = format;
    audio->config.format_name = name;
    audio->blocks = {{.f32 = {0.5f, 0.5f}}};
    const auto run = run_capture(audio);
    ASSERT_TRUE(run.reported) << name;
    EXPECT_EQ(run.report, std::optional<std::string>("Unsupported microphone sample format: " + std::string(name)));
    EXPECT_TRUE(run.samples.empty()) << "nothing is recorded with " << name;
    EXPECT_EQ(audio->live_streams, 0);
  }
}

// The two steps have different prefixes, followed by the device's own text. When the start fails
// the stream has already been opened, so the live-stream count checks that it is closed on that
// path too.
TEST(voice_capture_thread, reports_open_and_start_failures_with_their_cause) {
  struct failure_case {
    const char* note;
    std::optional<std::string> open_error;
    std::optional<std::string> play_error;
    const char* expected;
  };
  const failure_case cases[] = {
      {"open fails", "Device or resource busy", std::nullopt, "Could not open microphone stream: Device or resource busy"},
      {"start fails", std::nullopt, "File descriptor in bad state",
       "Could not start microphone stream: File descriptor in bad state"},
  };
  for (const auto& c : cases) {
    auto audio = std::make_shared<scripted_audio>();
    audio->open_error = c.open_error;
    audio->play_error = c.play_error;
    const auto run = run_capture(audio);
    ASSERT_TRUE(run.reported) << c.note;
    EXPECT_EQ(run.report, std::optional<std::string>(c.expected)) << c.note;
    EXPECT_EQ(audio->live_streams, 0) << c.note << ": the stream is released";
  }
}

// Runs the whole path from device block to buffer for the three recordable formats. The expected
// values rely on the scripted device having two channels unless a test sets another number.
TEST(voice_capture_thread, records_each_format_as_mono_until_stopped) {
  struct record_case {
    const char* note;
    sample_format format;
    scripted_block block;
    std::vector<float> expected;
  };
  // {0.2, 0.4, 0.6} gives 0.3 for the full frame and 0.6 for the short one. The pair of -32768
  // samples averages to the same value slightly below -1, so mixing does not clamp either.
  const record_case cases[] = {
      {"f32 stereo", sample_format::f32, {.f32 = {0.2f, 0.4f, 0.6f}}, {0.3f, 0.6f}},
      {"i16 stereo", sample_format::i16, {.i16 = {32767, 32767, -32768, -32768}}, {1.0f, -32768.0f / 32767.0f}},
      {"u16 stereo", sample_format::u16, {.u16 = {0, 0, 32768, 32768}}, {-1.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    auto audio = std::make_shared<scripted_audio>();
    audio->config.format = c.format;
    audio->blocks = {c.block};
    const auto run = run_capture(audio);
    ASSERT_TRUE(run.reported) << c.note;
    // An empty report means that the stream was opened and started.
    EXPECT_EQ(run.report, std::nullopt) << c.note;
    ASSERT_EQ(run.samples.size(), c.expected.size()) << c.note;
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(run.samples[i], c.expected[i]) << c.note;
    EXPECT_EQ(audio->live_streams, 0) << c.note;
    EXPECT_TRUE(run.ended_normally) << c.note;
  }
}

// Releasing the sender counts as a stop, so an owner that goes away without sending does not leave
// the thread and its stream behind.
TEST(voice_capture_thread, ends_when_the_stop_sender_is_released_without_a_message) {
  auto audio = std::make_shared<scripted_audio>();
  audio->blocks = {{.f32 = {0.1f, 0.1f}}};
  auto stop = make_stop_channel();
  std::promise<readiness_report> ready;
  auto future = ready.get_future();
  auto samples = std::make_shared<sample_buffer>();
  auto thread = capture_thread::start(std::move(stop.receiver), std::move(ready),
                                      std::make_unique<scripted_device>(audio), samples, audio->config);
  ASSERT_TRUE(thread.ok());
  // Waits until the stream is running, so the release below ends a live recording and not one that
  // is still opening.
  EXPECT_EQ(future.get(), std::nullopt);
  { auto released = std::move(stop.sender); }
  // The block above moves the sender into a local that is destroyed at once. Were it still held in
  // `stop`, nothing would tell the thread to end and this join would not return.
  EXPECT_TRUE(thread.value().join());
  EXPECT_EQ(audio->live_streams, 0);
  // One stereo frame of two samples makes one mono value.
  EXPECT_EQ(samples->take().size(), 1u);
}

// An exception while opening destroys the promise unset, so the waiting side gets a broken promise
// instead of a message. Callers must handle that case apart from an ordinary failure report.
TEST(voice_capture_thread, a_thread_that_dies_before_reporting_leaves_the_report_unset) {
  auto audio = std::make_shared<scripted_audio>();
  audio->open_throws = true;
  const auto run = run_capture(audio);
  EXPECT_FALSE(run.reported);
  EXPECT_FALSE(run.ended_normally) << "the join tells that the body panicked";
}

// A stream error is only logged: it neither changes the report nor ends the recording. With one
// channel the two samples stay two values, which makes the final count easy to check.
TEST(voice_capture_thread, writes_stream_errors_to_stderr_and_keeps_recording) {
  auto audio = std::make_shared<scripted_audio>();
  audio->config.channels = 1;
  audio->blocks = {{.f32 = {0.1f, 0.2f}}};
  audio->stream_errors = {"The device was unplugged", "Broken pipe"};
  ::testing::internal::CaptureStderr();
  // run_capture joins the thread before returning, so the error lines are written before the
  // captured stderr is read.
  const auto run = run_capture(audio);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(run.report, std::nullopt);
  EXPECT_NE(err.find("[voice] audio stream error: The device was unplugged\n"), std::string::npos) << err;
  EXPECT_NE(err.find("[voice] audio stream error: Broken pipe\n"), std::string::npos) << err;
  EXPECT_EQ(run.samples.size(), 2u) << "samples gathered before the error stay";
}

// Moving the receiver into a local of its own block destroys it. The send must then return an
// error instead of blocking or throwing; run_capture depends on this when it sends a stop to a
// thread that has already ended.
TEST(voice_stop_channel, a_send_after_the_receiver_is_gone_fails) {
  auto channel = make_stop_channel();
  { auto gone = std::move(channel.receiver); }
  EXPECT_FALSE(channel.sender.send().ok());
}

}  // namespace
}  // namespace qen
