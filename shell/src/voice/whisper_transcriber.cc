// Transcription with whisper.cpp through its C API. Compiled only when an
// installed whisper.cpp is found, so a changed API is a build error.
#include <sched.h>
#include <whisper.h>

#include <climits>
#include <memory>
#include <string_view>
#include <thread>

#include "voice/transcriber.h"
#include "voice/utf8.h"

namespace qen {

namespace {

// Turns a buffer of audio samples into English text on the CPU. transcribe loads the model into a
// context, creates a separate state, runs the recogniser over the whole buffer once, then joins
// the segments the state holds with single spaces. Owning pointers free the context and the state
// on each return path, and a failing step ends the call with a message saying which step it was.
constexpr const char* no_context_cause = "Failed to create a new whisper context.";

struct context_deleter {
  void operator()(whisper_context* ctx) const { whisper_free(ctx); }
};
struct state_deleter {
  void operator()(whisper_state* state) const { whisper_free_state(state); }
};
using context_ptr = std::unique_ptr<whisper_context, context_deleter>;
using state_ptr = std::unique_ptr<whisper_state, state_deleter>;

// The hardware threads this process may run on, or 4 when the system cannot
// tell. No cap: the recogniser's own default stops at 4.
int available_threads() {
  // The affinity mask comes first because it reflects limits set on the process: pinned to 2 of 16
  // processors, it gives 2, where a count of the machine would start too many threads.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
  // Reached when the mask cannot be read, for example on a machine with more processors than
  // cpu_set_t has bits. hardware_concurrency returns 0 when it does not know.
  const unsigned hw = std::thread::hardware_concurrency();
  return hw > 0 ? static_cast<int>(hw) : 4;
}

std::string full_run_cause(int code) {
  switch (code) {
    case -1:
      return "Failed to calculate the spectrogram for some reason.";
    case 7:
      return "Failed to run the encoder.";
    case 8:
      return "Failed to run the decoder.";
    default:
      return "Generic whisper error. Varies depending on the function. Error code: " + std::to_string(code);
  }
}

// Only ASCII bytes match, whatever the locale, so trimming cannot cut into a multi-byte UTF-8
// character.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

bool speech_recognition_built() { return true; }

result<std::string> transcribe(const std::string& model_path, const std::vector<float>& samples) {
  whisper_context_params cparams = whisper_context_default_params();
  cparams.use_gpu = false;
  cparams.flash_attn = false;
  cparams.gpu_device = 0;
  cparams.dtw_token_timestamps = false;
  // The no_state variant allocates no state inside the context, so the next step must create one.
  context_ptr ctx(whisper_init_from_file_with_params_no_state(model_path.c_str(), cparams));
  if (!ctx) return fail(std::string("Could not load the speech model: ") + no_context_cause);
  // Declared after the context, so it is destroyed before it.
  state_ptr state(whisper_init_state(ctx.get()));
  if (!state) return fail(std::string("Could not initialize the speech model: ") + no_context_cause);

  whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
  params.greedy.best_of = 1;
  params.language = "en";
  params.print_special = false;
  params.print_progress = false;
  params.print_realtime = false;
  params.print_timestamps = false;
  params.n_threads = available_threads();

  // Checked after loading, so a bad model path is reported first even when there are no samples.
  if (samples.empty()) return fail("Transcription failed: Input sample buffer was empty.");
  // The library counts samples in an int: over 37 hours at 16 kHz.
  if (samples.size() > static_cast<std::size_t>(INT_MAX))
    return fail("Transcription failed: Input sample buffer is too long.");
  const int code =
      whisper_full_with_state(ctx.get(), state.get(), params, samples.data(), static_cast<int>(samples.size()));
  if (code != 0) return fail("Transcription failed: " + full_run_cause(code));

  std::string text;
  const int segments = whisper_full_n_segments_from_state(state.get());
  for (int i = 0; i < segments; ++i) {
    const char* raw = whisper_full_get_segment_text_from_state(state.get(), i);
    // A segment with broken UTF-8 is dropped whole and the others are kept.
    if (raw == nullptr || !is_valid_utf8(raw)) continue;
    const std::string_view segment = trim(raw);
    if (segment.empty()) continue;
    // Segments " Hello." and " world." give "Hello. world.", with no space at either end.
    if (!text.empty()) text += ' ';
    text += segment;
  }
  // A run without usable segments succeeds with an empty string.
  return text;
}

}  // namespace qen
