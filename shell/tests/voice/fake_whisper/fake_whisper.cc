#include "fake_whisper.h"

#include <cstdlib>
#include <mutex>
#include <thread>

namespace fake_whisper {
namespace {

std::mutex mutex;
bool scripted = false;
script current;
record last_run;
int contexts = 0;
int states = 0;

// The loopback test host has no test code to script it: it reads the
// transcript's segments from the environment, separated by '|'.
script from_environment() {
  script s;
  const char* text = std::getenv("QEN_FAKE_WHISPER_TRANSCRIPT");
  std::string all = text ? text : "";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t bar = all.find('|', start);
    const std::size_t end = bar == std::string::npos ? all.size() : bar;
    s.segments.emplace_back(all.substr(start, end - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return s;
}

script active() {
  if (!scripted) {
    current = from_environment();
    scripted = true;
  }
  return current;
}

}  // namespace

void set_script(script s) {
  std::lock_guard lock(mutex);
  current = std::move(s);
  scripted = true;
  last_run = record{};
}

record last() {
  std::lock_guard lock(mutex);
  return last_run;
}

int live_contexts() {
  std::lock_guard lock(mutex);
  return contexts;
}

int live_states() {
  std::lock_guard lock(mutex);
  return states;
}

}  // namespace fake_whisper

struct whisper_context {
  int unused = 0;
};
struct whisper_state {
  std::vector<std::string> texts;
  std::vector<bool> null_text;
};

using namespace fake_whisper;

extern "C" {

whisper_context_params whisper_context_default_params(void) {
  whisper_context_params p{};
  p.use_gpu = true;
  p.flash_attn = true;
  p.gpu_device = 3;
  p.dtw_token_timestamps = true;
  return p;
}

whisper_context* whisper_init_from_file_with_params_no_state(const char* path_model, whisper_context_params params) {
  std::lock_guard lock(fake_whisper::mutex);
  last_run.model_path = path_model ? path_model : "";
  last_run.context_params = params;
  if (active().fail_init) return nullptr;
  ++contexts;
  return new whisper_context;
}

whisper_state* whisper_init_state(whisper_context*) {
  std::lock_guard lock(fake_whisper::mutex);
  if (active().fail_state) return nullptr;
  ++states;
  return new whisper_state;
}

whisper_full_params whisper_full_default_params(whisper_sampling_strategy strategy) {
  whisper_full_params p{};
  p.strategy = strategy;
  p.n_threads = 2;
  p.translate = false;
  p.no_context = true;
  p.print_special = false;
  p.print_progress = true;
  p.print_realtime = false;
  p.print_timestamps = true;
  p.language = "en";
  p.greedy.best_of = 5;
  p.beam_search.beam_size = 5;
  p.beam_search.patience = -1.0f;
  return p;
}

int whisper_full_with_state(whisper_context*, whisper_state* state, whisper_full_params params, const float* samples,
                            int n_samples) {
  std::lock_guard lock(fake_whisper::mutex);
  last_run.full_called = true;
  last_run.full_params = params;
  last_run.language = params.language ? params.language : "";
  last_run.samples.assign(samples, samples + n_samples);
  const script s = active();
  if (s.full_result != 0) return s.full_result;
  for (const auto& segment : s.segments) {
    state->texts.push_back(segment.value_or(""));
    state->null_text.push_back(!segment.has_value());
  }
  return 0;
}

int whisper_full_n_segments_from_state(whisper_state* state) { return static_cast<int>(state->texts.size()); }

const char* whisper_full_get_segment_text_from_state(whisper_state* state, int i_segment) {
  if (state->null_text[i_segment]) return nullptr;
  return state->texts[i_segment].c_str();
}

void whisper_free_state(whisper_state* state) {
  if (!state) return;
  std::lock_guard lock(fake_whisper::mutex);
  --states;
  delete state;
}

void whisper_free(whisper_context* ctx) {
  if (!ctx) return;
  std::lock_guard lock(fake_whisper::mutex);
  --contexts;
  delete ctx;
}

}  // extern "C"
