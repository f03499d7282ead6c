#pragma once
#include <cstdint>
#include <vector>

namespace qen {

/// The rate the recogniser takes, in Hz.
inline constexpr std::uint32_t TARGET_SAMPLE_RATE = 16000;

/// Converts mono samples from `from` Hz to `to` Hz by linear interpolation,
/// holding the last sample at the end. No low-pass filter; a trailing part
/// shorter than one output step is dropped. Never fails; thread-safe.
std::vector<float> resample_linear(const std::vector<float>& samples, std::uint32_t from, std::uint32_t to);

}  // namespace qen
