/*
 * Implements the start and stop commands of voice dictation over a replaceable backend. Start
 * reserves the state's slot, opens the microphone on a capture thread and stores the session once
 * that thread reports success. Stop takes the session out, signals and joins the thread, resamples
 * the recording, and runs the transcription on the blocking pool. The two share only the state
 * object, whose reservation must end in either a stored session or a release.
 */
#include "voice/voice_commands.h"

#include <exception>
#include <future>
#include <optional>

#include "voice/alsa_input.h"
#include "voice/resample.h"
#include "voice/speech_model.h"
#include "voice/transcriber.h"
#include "voice/utf8.h"

namespace qen {

namespace {

// Rethrows the stored exception, the only way to reach its type; needs a non-null pointer.
std::string cause_of(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// Opens the device and waits for the capture thread's report. The slot in
// `state` is already reserved by the caller.
result<capture_session> open_session(const voice_backend& backend) {
  auto host = backend.audio();
  auto device = host ? host->default_input_device() : nullptr;
  if (!device) return fail("No microphone found.");
  auto config = device->default_input_config();
  if (!config) return fail("Could not read microphone configuration: " + config.error());
  // Read before the configuration is moved into the thread below; stop needs it for resampling.
  const std::uint32_t sample_rate = config.value().sample_rate;

  auto samples = std::make_shared<sample_buffer>();
  auto stop = make_stop_channel();
  std::promise<readiness_report> ready;
  auto report = ready.get_future();
  // The buffer is shared, not moved: the thread fills it and the session later drains it.
  auto thread = capture_thread::start(std::move(stop.receiver), std::move(ready), std::move(device), samples,
                                      std::move(config.value()));
  if (!thread) return fail(thread.error());

  std::optional<std::string> failure_message;
  try {
    // Blocks until the thread reports. An empty report means recording began; a promise destroyed
    // unfulfilled makes get() throw future_error, handled below.
    if (auto r = report.get()) failure_message = std::move(*r);
  } catch (const std::future_error&) {
    failure_message = "Voice capture thread exited unexpectedly.";
  }
  if (failure_message) {
    // The thread has reported or ended, so this join is short.
    thread.value().join();
    return fail(std::move(*failure_message));
  }
  return capture_session{std::move(stop.sender), std::move(samples), std::move(thread.value()), sample_rate};
}

}  // namespace

// The callbacks keep a pointer to the application, which must outlive the returned backend.
voice_backend product_voice_backend(app& application) {
  app* a = &application;
  return voice_backend{
      .speech_recognition = speech_recognition_built(),
      .audio = [] { return make_alsa_host(); },
      .prefetch_model = [a] { prefetch_speech_model(*a); },
      .ensure_model = [a]() -> result<std::string> {
        auto path = ensure_speech_model(*a);
        if (!path) return fail(path.error());
        return to_utf8_lossy(path.value().native());
      },
      .transcribe = transcribe,
      .blocking = &application.blocking(),
  };
}

result<json> start_voice_capture(const voice_backend& backend, VoiceCaptureState& state) {
  if (!backend.speech_recognition) return fail("Speech recognition is not part of this build.");
  // Reserving before the slow device work makes a second start fail at once. From here each path
  // must store a session or release the slot.
  if (!state.try_reserve()) return fail("Voice capture is already running.");
  // The model arrives while the user speaks, even when this start fails below.
  backend.prefetch_model();

  auto session = open_session(backend);
  if (!session) {
    // Without this, later starts would be refused and a stop would wait forever for the start to
    // settle.
    state.release_reservation();
    return fail(session.error());
  }
  state.store(std::move(session.value()));
  return json(nullptr);
}

result<json> stop_voice_capture(const voice_backend& backend, VoiceCaptureState& state) {
  // Leaves the state idle immediately, so a new dictation can start while this one is still being
  // transcribed.
  auto session = state.take();
  if (!session) return fail("Voice capture is not running.");

  if (auto sent = session->stop.send(); !sent) return fail("Could not signal the capture thread to stop: " + sent.error());
  // The thread moves into the task, which is mutable because join() changes it. The remaining
  // session fields stay here for the steps below.
  auto joined = backend.blocking->run([thread = std::move(session->thread)]() mutable { return thread.join(); });
  bool ended_normally = false;
  try {
    ended_normally = joined.get();
  } catch (...) {
    return fail("Capture thread panicked while joining: " + cause_of(std::current_exception()));
  }
  if (!ended_normally) return fail("Capture thread panicked.");

  // Taken only after the join, when the capture thread has ended and the recording is complete.
  const std::vector<float> recording = session->samples->take();
  if (recording.empty()) return fail("No audio was captured — check your microphone.");
  // Two seconds at 48000 Hz, 96,000 values, become 32,000 at the recogniser's 16000 Hz.
  std::vector<float> samples = resample_linear(recording, session->sample_rate, TARGET_SAMPLE_RATE);

  // May block for a full download if the prefetch from the start has not produced the file.
  auto model_path = backend.ensure_model();
  if (!model_path) return fail(model_path.error());

  // The task borrows the backend by reference, so this function must not return before get() below
  // has waited for it.
  auto transcript = backend.blocking->run(
      [&backend, path = model_path.value(), samples = std::move(samples)] { return backend.transcribe(path, samples); });
  try {
    auto text = transcript.get();
    if (!text) return fail(text.error());
    return json(text.value());
  } catch (...) {
    return fail("Transcription task panicked: " + cause_of(std::current_exception()));
  }
}

result<json> start_voice_capture(app& application, VoiceCaptureState& state) {
  // The temporary backend lives until the inner call returns, which covers the tasks that borrow
  // it.
  return start_voice_capture(product_voice_backend(application), state);
}

result<json> stop_voice_capture(app& application, VoiceCaptureState& state) {
  return stop_voice_capture(product_voice_backend(application), state);
}

void register_voice_commands(command_table& table) {
  table.add(command_def<no_args>{
      .name = "start_voice_capture",
      .decode = decode_no_args,
      .handle = [](app& a, const no_args&) { return start_voice_capture(a, a.state<VoiceCaptureState>()); },
  });
  table.add(command_def<no_args>{
      .name = "stop_voice_capture",
      .decode = decode_no_args,
      .handle = [](app& a, const no_args&) { return stop_voice_capture(a, a.state<VoiceCaptureState>()); },
  });
}

}  // namespace qen
