#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "voice/capture_thread.h"
#include "voice/sample_buffer.h"

namespace qen {

/// A running dictation.
struct capture_session {
  stop_sender stop;
  std::shared_ptr<sample_buffer> samples;
  capture_thread thread;
  /// The device's rate in Hz: the rate of the values in `samples`.
  std::uint32_t sample_rate = 0;
};

/// The managed state of dictation: at most one dictation per process.
/// Registered empty at start-up; only the two voice commands touch it.
///
/// A start reserves the slot before it opens the device, so a second start
/// is refused at once instead of racing the first, and a stop that arrives
/// while a start is still opening the device waits for that start to settle.
/// All members are safe from any thread.
class VoiceCaptureState {
 public:
  /// Claims the slot for a start; false while a dictation starts or records.
  bool try_reserve();
  /// Gives the slot back after a start failed.
  void release_reservation();
  /// Stores the dictation a reserved start opened.
  void store(capture_session session);
  /// Takes the running dictation out, leaving the state idle. Waits first for
  /// a start in progress to settle. Empty when nothing records.
  std::optional<capture_session> take();

 private:
  enum class phase { idle, starting, recording };
  std::mutex m_mutex;
  std::condition_variable m_settled;
  phase m_phase = phase::idle;               // guarded by m_mutex
  std::optional<capture_session> m_session;  // guarded by m_mutex
};

}  // namespace qen
