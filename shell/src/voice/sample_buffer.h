#pragma once
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace qen {

/// The recording of one dictation: mono 32-bit floats at the device's rate,
/// behind their own mutex. The stream thread appends; the stop command takes
/// the contents once the capture thread has been joined. Safe from any thread.
class sample_buffer {
 public:
  /// Runs `append(samples)` with the lock held, so one block lands whole.
  template <class F>
  void append_with(F&& append) {
    std::lock_guard lock(m_mutex);
    std::forward<F>(append)(m_samples);
  }

  /// How many values it holds now.
  std::size_t size() {
    std::lock_guard lock(m_mutex);
    return m_samples.size();
  }

  /// Moves the whole recording out, leaving the buffer empty.
  std::vector<float> take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_samples, {});
  }

 private:
  std::mutex m_mutex;
  std::vector<float> m_samples;
};

}  // namespace qen
