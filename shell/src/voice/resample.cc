/*
 * Resamples mono audio by stepping through the input at the ratio of the two rates and blending
 * the two neighbouring samples at each position.
 */
#include "voice/resample.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace qen {

std::vector<float> resample_linear(const std::vector<float>& samples, std::uint32_t from, std::uint32_t to) {
  if (samples.empty()) return {};
  if (from == to) return samples;
  // A rate of 0 describes no real device; it would ask for endless output.
  if (from == 0 || to == 0) return {};
  // Input samples per output sample: 48000 to 16000 gives 3, so 480 samples become 160.
  const double ratio = static_cast<double>(from) / static_cast<double>(to);
  const double wanted = std::floor(static_cast<double>(samples.size()) / ratio);
  std::size_t n = 0;
  // Casting a double beyond size_t's range is undefined, so the count is capped first.
  if (wanted >= static_cast<double>(std::numeric_limits<std::size_t>::max())) n = std::numeric_limits<std::size_t>::max();
  else if (wanted > 0) n = static_cast<std::size_t>(wanted);

  std::vector<float> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double pos = static_cast<double>(i) * ratio;
    const auto idx = static_cast<std::size_t>(std::floor(pos));
    if (idx >= samples.size()) break;  // guards against rounding at the very end
    const float a = samples[idx];
    const float b = idx + 1 < samples.size() ? samples[idx + 1] : a;
    // At 8000 to 16000, i = 1 gives pos 0.5, idx 0 and frac 0.5: the mean of the first two
    // samples.
    const auto frac = static_cast<float>(pos - static_cast<double>(idx));
    out.push_back((b - a) * frac + a);
  }
  return out;
}

}  // namespace qen
