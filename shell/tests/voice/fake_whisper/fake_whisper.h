// Script and records of the stand-in recogniser (C++ side, tests only).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "whisper.h"

namespace fake_whisper {

struct script {
  bool fail_init = false;
  bool fail_state = false;
  int full_result = 0;
  /// Segment texts; nullopt answers a null pointer for that segment.
  std::vector<std::optional<std::string>> segments;
};

/// What the last run received.
struct record {
  std::string model_path;
  whisper_context_params context_params{};
  bool full_called = false;
  whisper_full_params full_params{};
  std::string language;
  std::vector<float> samples;
};

/// Replaces the script and clears the record.
void set_script(script s);
record last();
/// Contexts and states created and not yet freed.
int live_contexts();
int live_states();

}  // namespace fake_whisper
