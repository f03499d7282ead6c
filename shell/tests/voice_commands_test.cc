// The two dictation commands over a scripted microphone, model and recogniser:
// one dictation at a time, every failure's message, and the state left idle.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "platform/task_pool.h"
#include "test_support.h"
#include "voice/transcriber.h"
#include "voice/voice_commands.h"
#include "voice_test_support.h"

namespace qen {
namespace {

using testing::latch_gate;
using testing::scripted_audio;
using testing::scripted_host;

// Connects both commands to scripted parts: start() and stop() share one backend and one state, so
// what a start leaves in the state is what the next stop finds. Tests change the plain members
// before a call to choose an answer, and read `transcribed` and `transcribed_path` after stop() to
// see what reached the recogniser.
class voice_commands : public ::testing::Test {
 protected:
  voice_commands() {
    audio->blocks = {{.f32 = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f}}, {.f32 = {-0.5f, -0.5f, 0.1f, 0.3f, 0.0f, 0.0f}}};
    // Reads the `audio` member at the time of the call, so a test can put another scripted device
    // in place between two starts.
    backend.audio = [this] { return std::make_unique<scripted_host>(audio); };
    backend.prefetch_model = [this] { ++prefetches; };
    backend.ensure_model = [this]() -> result<std::string> {
      if (model_error) return fail(*model_error);
      return std::string("/data/models/ggml-base.en.bin");
    };
    // Stores its input before it may throw. The lock is there because the call can come from a
    // pool thread; tests read the stored values without it once stop() has returned.
    backend.transcribe = [this](const std::string& path, const std::vector<float>& samples) -> result<std::string> {
      std::lock_guard lock(mutex);
      transcribed_path = path;
      transcribed = samples;
      if (transcribe_throws) throw std::runtime_error("recogniser crashed");
      return std::string("scripted words");
    };
    backend.blocking = &pool;
  }

  result<json> start() { return start_voice_capture(backend, state); }
  result<json> stop() { return stop_voice_capture(backend, state); }

  std::shared_ptr<scripted_audio> audio = std::make_shared<scripted_audio>();
  // Atomic because some tests run start() on a second thread.
  std::atomic<int> prefetches{0};
  std::optional<std::string> model_error;
  bool transcribe_throws = false;
  std::mutex mutex;
  std::string transcribed_path;
  std::vector<float> transcribed;
  // Declared before `backend`, which holds a pointer to it, so that it is destroyed after the
  // backend. `state` comes last and is therefore destroyed first, while the other members still
  // exist.
  task_pool pool{"voice-test-blocking", 2};
  voice_backend backend;
  VoiceCaptureState state;
};

// Start answers JSON null once the microphone is running; the words come only from stop.
TEST_F(voice_commands, a_dictation_answers_null_then_the_transcript_of_16_khz_mono) {
  auto started = start();
  ASSERT_TRUE(started.ok()) << started.error();
  EXPECT_TRUE(started.value().is_null());
  EXPECT_EQ(prefetches, 1);

  auto text = stop();
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "scripted words");
  EXPECT_EQ(transcribed_path, "/data/models/ggml-base.en.bin");
  // 6 stereo frames at 48 kHz: mono 0.3 0.7 1.0 -0.5 0.2 0.0, every third kept.
  ASSERT_EQ(transcribed.size(), 2u);
  // Going from 48 kHz to 16 kHz is a step of 3, so mono values 0 and 3 are kept. The second is the
  // first frame of the second block, which shows that the step runs on across block borders.
  EXPECT_FLOAT_EQ(transcribed[0], 0.3f);
  EXPECT_FLOAT_EQ(transcribed[1], -0.5f);
  EXPECT_EQ(stop().error(), "Voice capture is not running.") << "the state is idle after a stop";
}

// With equal rates and one channel neither mixdown nor resampling may alter a value, so the
// comparison is exact.
TEST_F(voice_commands, a_16_khz_device_reaches_the_recogniser_unchanged) {
  audio->config.sample_rate = 16000;
  audio->config.channels = 1;
  audio->blocks = {{.f32 = {0.1f, 0.2f, 0.3f}}};
  ASSERT_TRUE(start().ok());
  ASSERT_TRUE(stop().ok());
  EXPECT_EQ(transcribed, (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

// Two mono samples at 48 kHz are fewer than one step of 3 and leave no output sample. Something
// was captured, though, so this is a success with empty input and not the no-audio error; that
// error needs a recording without any samples.
TEST_F(voice_commands, a_recording_too_short_for_one_output_sample_still_reaches_the_recogniser) {
  audio->config.channels = 1;
  audio->blocks = {{.f32 = {0.1f, 0.2f}}};
  ASSERT_TRUE(start().ok());
  ASSERT_TRUE(stop().ok());
  EXPECT_TRUE(transcribed.empty());
}

TEST_F(voice_commands, stop_without_start_is_refused) { EXPECT_EQ(stop().error(), "Voice capture is not running."); }

// The refusal must leave the running capture alone: the later stop still yields the two values of
// the full recording.
TEST_F(voice_commands, a_second_start_is_refused_and_the_first_dictation_goes_on) {
  ASSERT_TRUE(start().ok());
  EXPECT_EQ(start().error(), "Voice capture is already running.");
  EXPECT_EQ(audio->devices_taken, 1) << "the refused start touched no device";
  auto text = stop();
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(transcribed.size(), 2u);
}

// The state has to be claimed before the device is opened, otherwise two starts could both get as
// far as the microphone.
TEST_F(voice_commands, a_start_overlapping_one_that_is_still_opening_is_refused) {
  audio->hold_open = std::make_shared<latch_gate>();
  // Needs std::launch::async: a deferred call would not run until get(), and the wait below would
  // hang.
  auto first = std::async(std::launch::async, [this] { return start(); });
  // Waits until the first start is inside the opening, so the second call is certain to be the
  // overlapping one.
  audio->open_reached->wait();
  EXPECT_EQ(start().error(), "Voice capture is already running.");
  // Must come before first.get(), which cannot return while the opening is held.
  audio->hold_open->open();
  auto first_result = first.get();
  EXPECT_TRUE(first_result.ok()) << first_result.error();
  EXPECT_EQ(audio->devices_taken, 1);
  EXPECT_TRUE(stop().ok());
}

// A stop that meets a start in progress waits for its outcome instead of answering that nothing is
// running. The gate may open before the stop has really begun; the expected result is the same in
// either order.
TEST_F(voice_commands, a_stop_during_a_start_waits_for_it_and_transcribes) {
  audio->hold_open = std::make_shared<latch_gate>();
  auto starting = std::async(std::launch::async, [this] { return start(); });
  audio->open_reached->wait();
  auto stopping = std::async(std::launch::async, [this] { return stop(); });
  audio->hold_open->open();
  EXPECT_TRUE(starting.get().ok());
  auto text = stopping.get();
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "scripted words");
}

// The counterpart of the test above: once the awaited start has failed there is no capture to
// stop, so the stop gets the ordinary idle answer and not the microphone error.
TEST_F(voice_commands, a_stop_during_a_failing_start_finds_nothing_running) {
  audio->hold_open = std::make_shared<latch_gate>();
  audio->open_error = "Device or resource busy";
  auto starting = std::async(std::launch::async, [this] { return start(); });
  audio->open_reached->wait();
  auto stopping = std::async(std::launch::async, [this] { return stop(); });
  audio->hold_open->open();
  EXPECT_FALSE(starting.get().ok());
  EXPECT_EQ(stopping.get().error(), "Voice capture is not running.");
}

// `arrange` is a plain function pointer, so the lambdas in the table cannot capture and work only
// on the device passed to them.
struct start_failure {
  const char* note;
  void (*arrange)(scripted_audio&);
  const char* expected;
};

class voice_start_failures : public voice_commands, public ::testing::WithParamInterface<start_failure> {};

// A failed start must undo its claim on the state. That is checked twice: the stop finds nothing
// running, and a start on a healthy device succeeds.
TEST_P(voice_start_failures, leave_the_state_idle_and_the_prefetch_running) {
  GetParam().arrange(*audio);
  EXPECT_EQ(start().error(), GetParam().expected);
  EXPECT_EQ(prefetches, 1) << "the model is fetched even when the microphone fails";
  EXPECT_EQ(stop().error(), "Voice capture is not running.");
  EXPECT_EQ(audio->live_streams, 0);

  // A new device replaces the failing one; the backend picks it up because its factory reads this
  // member on each call.
  audio = std::make_shared<scripted_audio>();
  audio->blocks = {{.f32 = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}}};
  ASSERT_TRUE(start().ok()) << "a later start works";
  EXPECT_TRUE(stop().ok());
}

// The rows follow the steps of a start: find a device, read its configuration, check the format,
// open, start. In the last row the thread ends without reporting, so the start has to supply a
// message of its own.
INSTANTIATE_TEST_SUITE_P(
    cases, voice_start_failures,
    ::testing::Values(
        start_failure{"no device", [](scripted_audio& a) { a.has_device = false; }, "No microphone found."},
        start_failure{"configuration unreadable", [](scripted_audio& a) { a.config_error = "Input/output error"; },
                      "Could not read microphone configuration: Input/output error"},
        start_failure{"signed 32-bit device",
                      [](scripted_audio& a) {
                        // Format and name are set together: the format causes the refusal, and the
                        // name appears in its message.
                        a.config.format = sample_format::i32;
                        a.config.format_name = "I32";
                      },
                      "Unsupported microphone sample format: I32"},
        start_failure{"open fails", [](scripted_audio& a) { a.open_error = "No such device"; },
                      "Could not open microphone stream: No such device"},
        start_failure{"start fails", [](scripted_audio& a) { a.play_error = "Input/output error"; },
                      "Could not start microphone stream: Input/output error"},
        start_failure{"thread dies without a report", [](scripted_audio& a) { a.open_throws = true; },
                      "Voice capture thread exited unexpectedly."}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// This check comes before the others, so the refusal starts no model fetch, takes no device and
// leaves the state idle.
TEST_F(voice_commands, a_build_without_a_recogniser_refuses_before_model_and_microphone) {
  backend.speech_recognition = false;
  EXPECT_EQ(start().error(), "Speech recognition is not part of this build.");
  EXPECT_EQ(prefetches, 0);
  EXPECT_EQ(audio->devices_taken, 0);
  EXPECT_EQ(stop().error(), "Voice capture is not running.");
}

// The capture itself worked but its buffer is empty, so stop fails before transcribing. The second
// stop shows that even a failed stop gives up the state.
TEST_F(voice_commands, a_stop_before_any_block_arrived_reports_no_audio_and_goes_idle) {
  audio->blocks.clear();
  ASSERT_TRUE(start().ok());
  EXPECT_EQ(stop().error(), "No audio was captured — check your microphone.");
  EXPECT_EQ(stop().error(), "Voice capture is not running.");
}

TEST_F(voice_commands, a_model_failure_is_returned_unchanged_and_the_recording_is_dropped) {
  model_error = "Speech-model download failed with HTTP 404 Not Found";
  ASSERT_TRUE(start().ok());
  EXPECT_EQ(stop().error(), "Speech-model download failed with HTTP 404 Not Found");
  // The recogniser was not called, or the recording would be stored here.
  EXPECT_TRUE(transcribed.empty());

  model_error.reset();
  audio->blocks = {{.f32 = {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f}}};
  ASSERT_TRUE(start().ok()) << "a new dictation starts from nothing";
  ASSERT_TRUE(stop().ok());
  // Six equal stereo samples make three mono frames and one output value. Had the first recording
  // been kept, its six frames would add two more values.
  EXPECT_EQ(transcribed, (std::vector<float>{0.9f}));
}

// The exception must not escape from stop(): its what() text is returned as an error, and the
// state is idle again afterwards.
TEST_F(voice_commands, a_recogniser_that_throws_is_reported_as_a_panicked_task) {
  transcribe_throws = true;
  ASSERT_TRUE(start().ok());
  EXPECT_EQ(stop().error(), "Transcription task panicked: recogniser crashed");
  EXPECT_EQ(stop().error(), "Voice capture is not running.");
}

// Stop has to release the state before it waits for the model; otherwise a slow download would
// block new dictations. Both gates are captured as shared pointers, so they live as long as the
// replaced backend function.
TEST_F(voice_commands, a_new_dictation_can_start_while_a_stop_is_still_waiting_for_the_model) {
  auto model_wait = std::make_shared<latch_gate>();
  auto model_asked = std::make_shared<latch_gate>();
  backend.ensure_model = [model_wait, model_asked]() -> result<std::string> {
    model_asked->open();
    model_wait->wait();
    return std::string("/m.bin");
  };
  ASSERT_TRUE(start().ok());
  auto stopping = std::async(std::launch::async, [this] { return stop(); });
  // From here the first stop is known to be inside ensure_model and held there, so the next start
  // really overlaps it.
  model_asked->wait();
  EXPECT_TRUE(start().ok());
  model_wait->open();
  EXPECT_TRUE(stopping.get().ok());
  // The second stop calls the same ensure_model, but the gate is already open, so it does not
  // wait.
  EXPECT_TRUE(stop().ok());
}

}  // namespace
}  // namespace qen

namespace qen {
namespace {

// Checks the same refusal by command name through the application. It is skipped when a recogniser
// is built in, since the start would then go on to the real model fetch and microphone.
TEST(voice_commands_routed, this_build_without_a_recogniser_refuses_through_the_bridge) {
  if (speech_recognition_built()) GTEST_SKIP() << "this build has whisper.cpp";
  testing::app_fixture app;
  const auto started = app.call("start_voice_capture");
  EXPECT_FALSE(started.ok);
  EXPECT_EQ(started.payload, "Speech recognition is not part of this build.");
  EXPECT_FALSE(std::filesystem::exists(app.app_data_dir() / "models")) << "no model fetch was started";
  const auto stopped = app.call("stop_voice_capture");
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.payload, "Voice capture is not running.");
}

}  // namespace
}  // namespace qen
