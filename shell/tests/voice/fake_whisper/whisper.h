// A scripted stand-in for whisper.cpp's C API: only the declarations the
// recogniser adapter uses, with the same names and shapes, so the adapter
// compiles unchanged against either. Tests script its answers through
// fake_whisper.h; the loopback test host reads QEN_FAKE_WHISPER_TRANSCRIPT.
#pragma once
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

struct whisper_context;
struct whisper_state;

enum whisper_sampling_strategy {
  WHISPER_SAMPLING_GREEDY,
  WHISPER_SAMPLING_BEAM_SEARCH,
};

struct whisper_context_params {
  bool use_gpu;
  bool flash_attn;
  int gpu_device;
  bool dtw_token_timestamps;
};

struct whisper_full_params {
  enum whisper_sampling_strategy strategy;
  int n_threads;
  bool translate;
  bool no_context;
  bool print_special;
  bool print_progress;
  bool print_realtime;
  bool print_timestamps;
  const char* language;
  struct {
    int best_of;
  } greedy;
  struct {
    int beam_size;
    float patience;
  } beam_search;
};

struct whisper_context_params whisper_context_default_params(void);
struct whisper_context* whisper_init_from_file_with_params_no_state(const char* path_model,
                                                                    struct whisper_context_params params);
struct whisper_state* whisper_init_state(struct whisper_context* ctx);
struct whisper_full_params whisper_full_default_params(enum whisper_sampling_strategy strategy);
int whisper_full_with_state(struct whisper_context* ctx, struct whisper_state* state, struct whisper_full_params params,
                            const float* samples, int n_samples);
int whisper_full_n_segments_from_state(struct whisper_state* state);
const char* whisper_full_get_segment_text_from_state(struct whisper_state* state, int i_segment);
void whisper_free_state(struct whisper_state* state);
void whisper_free(struct whisper_context* ctx);

#ifdef __cplusplus
}
#endif
