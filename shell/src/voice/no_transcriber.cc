// The stand-in for builds without whisper.cpp: no recogniser, so the start
// command refuses before it touches the microphone or the network.
#include "voice/transcriber.h"

namespace qen {

bool speech_recognition_built() { return false; }

result<std::string> transcribe(const std::string&, const std::vector<float>&) {
  return fail("Speech recognition is not part of this build.");
}

}  // namespace qen
