#pragma once
#include "platform/app.h"
#include "platform/result.h"
#include "voice/voice_state.h"

namespace qen {

/// Starts recording the default microphone. Answers null.
result<json> start_voice_capture(app& application, VoiceCaptureState& state);

/// Stops recording and answers the transcript as text.
result<json> stop_voice_capture(app& application, VoiceCaptureState& state);

}  // namespace qen
