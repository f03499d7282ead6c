// Linear resampling of a finished recording to the recogniser's 16 kHz.
#include <gtest/gtest.h>

#include "voice/resample.h"

namespace qen {
namespace {

TEST(voice_resample, converts_by_linear_interpolation) {
  struct resample_case {
    const char* note;
    std::vector<float> samples;
    std::uint32_t from;
    std::uint32_t to;
    std::vector<float> expected;
  };
  // The expected length is samples * to / from, rounded down: 4 samples at 8 kHz give 8, and 2 at
  // 48 kHz give 0. Output 7 of the first case falls at position 3.5, with no right neighbour, so 3
  // repeats.
  const resample_case cases[] = {
      {"8 kHz up: the last sample is held", {0, 1, 2, 3}, 8000, 16000, {0, 0.5f, 1, 1.5f, 2, 2.5f, 3, 3}},
      {"48 kHz down takes every third sample", {0.1f, 0.2f, 0.3f}, 48000, 16000, {0.1f}},
      {"48 kHz: six samples give two", {1, 2, 3, 4, 5, 6}, 48000, 16000, {1, 4}},
      {"48 kHz: two samples are shorter than one step", {0.1f, 0.2f}, 48000, 16000, {}},
      {"same rate is a copy", {0.1f, -0.2f}, 16000, 16000, {0.1f, -0.2f}},
      {"empty stays empty", {}, 44100, 16000, {}},
      {"a zero device rate gives nothing rather than endless output", {0.5f}, 0, 16000, {}},
  };
  for (const auto& c : cases) {
    const auto got = resample_linear(c.samples, c.from, c.to);
    // Fatal on a mismatch, because the loop below indexes expected by got's length and would read
    // past its end if got were longer.
    ASSERT_EQ(got.size(), c.expected.size()) << c.note;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << c.note << " at " << i;
  }
}

TEST(voice_resample, gives_whole_seconds_at_16_khz) {
  struct length_case {
    std::size_t length;
    std::uint32_t from;
    std::size_t expected;
  };
  // The step 44100 / 16000 = 2.75625 has no exact binary form, so rounding could cost or add a
  // sample. 44101 samples come to 16000.36 and still give 16000.
  const length_case cases[] = {{44100, 44100, 16000}, {48000, 48000, 16000}, {22050, 22050, 16000}, {44101, 44100, 16000}};
  for (const auto& c : cases) {
    EXPECT_EQ(resample_linear(std::vector<float>(c.length, 0.25f), c.from, 16000).size(), c.expected)
        << c.length << " samples at " << c.from;
  }
}

}  // namespace
}  // namespace qen
