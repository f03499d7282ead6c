// The recogniser adapter against the scripted stand-in library: what it asks
// of whisper.cpp, how it joins segments, how each failure reads, and that the
// context and state are freed on every path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_whisper.h"
#include "voice/transcriber.h"

namespace {

using segments = std::vector<std::optional<std::string>>;

// Common base for the suites below. TearDown runs after each test, even when an ASSERT_ has
// returned early, so the leak check also covers the failure paths without any test repeating it.
class whisper_adapter : public ::testing::Test {
 protected:
  void TearDown() override {
    EXPECT_EQ(fake_whisper::live_contexts(), 0) << "a context was not freed";
    EXPECT_EQ(fake_whisper::live_states(), 0) << "a state was not freed";
  }
};

// One row of the joining table: `given` becomes the scripted segments and `expected` is the joined
// text. nullopt and an empty string are separate inputs, since the library can answer either a
// null pointer or a text of length zero.
struct join_case {
  const char* note;
  segments given;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// join_case. Without it a failing row would be printed as raw bytes instead of its note.
void PrintTo(const join_case& c, std::ostream* os) { *os << c.note; }

class segment_joining : public whisper_adapter, public ::testing::WithParamInterface<join_case> {};

// Trimming comes before the emptiness test: " Hello.", "   ", " world" become "Hello.", "",
// "world", and the empty one adds neither text nor a second space, which gives "Hello. world".
TEST_P(segment_joining, joins_the_non_empty_trimmed_segments_with_one_space) {
  // Only the segments are set; the other script fields keep their defaults, so loading, state
  // creation and the full run succeed and the text is the only thing under test.
  fake_whisper::set_script({.segments = GetParam().given});
  auto text = qen::transcribe("/models/ggml-base.en.bin", {0.1f, 0.2f});
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), GetParam().expected);
}

// In the UTF-8 row, \xC3 opens a two-byte sequence that has no second byte. The whole segment is
// dropped, "caf" included, and the run still succeeds. Tests are named by index because the notes
// contain spaces and punctuation, which GoogleTest does not accept in a name.
INSTANTIATE_TEST_SUITE_P(
    cases, segment_joining,
    ::testing::Values(
        join_case{"leading spaces, a blank segment between", {" Hello.", "   ", " world"}, "Hello. world"},
        join_case{"silence: every segment empty is a success", {"", "  "}, ""},
        join_case{"no segments at all", {}, ""},
        join_case{"a null segment is skipped", {std::nullopt, " one", std::nullopt, " two "}, "one two"},
        join_case{"invalid UTF-8 is skipped silently", {" caf\xC3", " ok"}, "ok"},
        join_case{"tabs and newlines trimmed too", {"\tline one\n", "\n line two"}, "line one line two"},
        join_case{"inner spacing kept", {" a  b "}, "a  b"},
        join_case{"non-ASCII text kept", {" café ", " naïve"}, "café naïve"}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(whisper_adapter, passes_the_parameters_the_dictation_needs) {
  fake_whisper::set_script({.segments = {" hi"}});
  const std::vector<float> samples{0.5f, -0.25f, 0.0f};
  ASSERT_TRUE(qen::transcribe("/data/models/ggml-base.en.bin", samples).ok());
  // The record is returned by value and must be read after transcribe, which fills it.
  const auto rec = fake_whisper::last();
  EXPECT_EQ(rec.model_path, "/data/models/ggml-base.en.bin");
  // Context: CPU only, no flash attention, device 0, no token alignment.
  EXPECT_FALSE(rec.context_params.use_gpu);
  EXPECT_FALSE(rec.context_params.flash_attn);
  EXPECT_EQ(rec.context_params.gpu_device, 0);
  EXPECT_FALSE(rec.context_params.dtw_token_timestamps);
  // Full run: greedy with one candidate, English, quiet, every available thread.
  ASSERT_TRUE(rec.full_called);
  EXPECT_EQ(rec.full_params.strategy, WHISPER_SAMPLING_GREEDY);
  EXPECT_EQ(rec.full_params.greedy.best_of, 1);
  // Checks the recorded string and not full_params.language, a bare pointer whose target need not
  // outlive the call.
  EXPECT_EQ(rec.language, "en");
  EXPECT_FALSE(rec.full_params.print_special);
  EXPECT_FALSE(rec.full_params.print_progress);
  EXPECT_FALSE(rec.full_params.print_realtime);
  EXPECT_FALSE(rec.full_params.print_timestamps);
  // The thread count depends on the machine, so only the lower bound can be checked.
  EXPECT_GE(rec.full_params.n_threads, 1);
  // The rest keep the library's defaults.
  EXPECT_FALSE(rec.full_params.translate);
  EXPECT_TRUE(rec.full_params.no_context);
  EXPECT_EQ(rec.full_params.beam_search.beam_size, 5);
  // Exact float comparison is right here: the samples must arrive with the same count, order and
  // values, with no arithmetic on the way.
  EXPECT_EQ(rec.samples, samples);
}

// One row of the failure table. reaches_full_run separates failures found before the library's
// full run from those which that run returns itself.
struct failure_case {
  const char* note;
  fake_whisper::script script;
  std::vector<float> samples;
  const char* expected;
  bool reaches_full_run;
};

void PrintTo(const failure_case& c, std::ostream* os) { *os << c.note; }

class failures : public whisper_adapter, public ::testing::WithParamInterface<failure_case> {};

TEST_P(failures, map_to_the_user_message) {
  fake_whisper::set_script(GetParam().script);
  auto text = qen::transcribe("/m.bin", GetParam().samples);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.error(), GetParam().expected);
  // set_script cleared the record at the start of the test, so a true value here can only come
  // from this run.
  EXPECT_EQ(fake_whisper::last().full_called, GetParam().reaches_full_run);
}

// The row without samples has a script that would succeed, so its error can only come from the
// empty input. Codes -1, 7 and 8 have a sentence of their own; -6 and 3 show that other codes,
// negative or positive, end up in the generic text with the number appended.
INSTANTIATE_TEST_SUITE_P(
    cases, failures,
    ::testing::Values(
        failure_case{"model cannot load", {.fail_init = true}, {0.1f},
                     "Could not load the speech model: Failed to create a new whisper context.", false},
        failure_case{"state cannot be created", {.fail_state = true}, {0.1f},
                     "Could not initialize the speech model: Failed to create a new whisper context.", false},
        failure_case{"no samples: the library is not called", {}, {},
                     "Transcription failed: Input sample buffer was empty.", false},
        failure_case{"spectrogram", {.full_result = -1}, {0.1f},
                     "Transcription failed: Failed to calculate the spectrogram for some reason.", true},
        failure_case{"encoder", {.full_result = 7}, {0.1f}, "Transcription failed: Failed to run the encoder.", true},
        failure_case{"decoder", {.full_result = 8}, {0.1f}, "Transcription failed: Failed to run the decoder.", true},
        failure_case{"any other code", {.full_result = -6}, {0.1f},
                     "Transcription failed: Generic whisper error. Varies depending on the function. Error code: -6",
                     true},
        failure_case{"another positive code", {.full_result = 3}, {0.1f},
                     "Transcription failed: Generic whisper error. Varies depending on the function. Error code: 3",
                     true}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

TEST_F(whisper_adapter, reports_that_the_build_has_a_recogniser) { EXPECT_TRUE(qen::speech_recognition_built()); }

}  // namespace
