#include "voice/voice_commands.h"

#include "platform/unavailable_service.h"

namespace qen {

result<json> start_voice_capture(app&, VoiceCaptureState&) { return fail(not_available_message("Voice dictation")); }

result<json> stop_voice_capture(app&, VoiceCaptureState&) { return fail(not_available_message("Voice dictation")); }

}  // namespace qen
