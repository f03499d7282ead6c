#pragma once
#include <string>
#include <vector>

#include "platform/result.h"

namespace qen {

/// Whether this build carries a speech recogniser. Builds made without an
/// installed whisper.cpp do not, and refuse to start a dictation.
bool speech_recognition_built();

/// Loads the model at `model_path`, transcribes 16 kHz mono `samples` in
/// English on the CPU and joins the recognised segments with single spaces.
/// Blocks the calling thread for the whole recognition; re-entrant.
/// Fails with a message for the user.
result<std::string> transcribe(const std::string& model_path, const std::vector<float>& samples);

}  // namespace qen
