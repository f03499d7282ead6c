#pragma once
#include <memory>
#include <string>
#include <vector>

#include "voice/audio_input.h"

namespace qen {

/// The audio system over ALSA: the default input is the PCM named "default".
std::unique_ptr<audio_host> make_alsa_host();

/// How a device's samples are recorded, given the ALSA formats it supports
/// (snd_pcm_format_t values): 32-bit float first, then signed 16-bit, then
/// unsigned 16-bit. Without any of them the first supported format is named
/// in the refusal (the integer and float formats first, then ALSA's order).
struct format_choice {
  sample_format format = sample_format::other;
  std::string name;
};
format_choice choose_alsa_format(const std::vector<int>& supported);

}  // namespace qen
