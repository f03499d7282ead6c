#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/command_table.h"
#include "platform/result.h"
#include "platform/task_pool.h"
#include "voice/audio_input.h"
#include "voice/voice_state.h"

namespace qen {

/// What the two commands reach outside the state: the audio system, the
/// speech model, the recogniser and the blocking pool. The product wires the
/// real ones (`product_voice_backend`); tests put scripted ones in.
struct voice_backend {
  /// False in builds without a recogniser: start refuses before anything else.
  bool speech_recognition = true;
  std::function<std::unique_ptr<audio_host>()> audio;
  /// Starts fetching the model in the background; the outcome is not reported.
  std::function<void()> prefetch_model;
  /// The model's path as text, downloading it first when needed.
  std::function<result<std::string>()> ensure_model;
  std::function<result<std::string>(const std::string& model_path, const std::vector<float>& samples)> transcribe;
  /// Runs the capture-thread join and the transcription.
  task_pool* blocking = nullptr;
};

/// The backend of the running application: ALSA, the built-in model source,
/// whisper.cpp when this build has it, the application's blocking pool.
voice_backend product_voice_backend(app& application);

/// Starts recording the default microphone; answers null once it records.
/// Blocks the calling task until the capture thread reports.
result<json> start_voice_capture(app& application, VoiceCaptureState& state);
result<json> start_voice_capture(const voice_backend& backend, VoiceCaptureState& state);

/// Stops recording and answers the transcript as text (possibly empty).
result<json> stop_voice_capture(app& application, VoiceCaptureState& state);
result<json> stop_voice_capture(const voice_backend& backend, VoiceCaptureState& state);

/// Adds start and stop (tasks) over the managed VoiceCaptureState.
void register_voice_commands(command_table& table);

}  // namespace qen
