#pragma once
#include <mutex>
#include <optional>

namespace qen {

/// A running dictation: filled in by the voice capture code.
struct capture_session;

/// The managed state of dictation: one mutex around the optional running
/// capture session. Registered empty at start-up; only the two voice commands
/// touch it.
class VoiceCaptureState {
 public:
  std::mutex mutex;
  bool has_session = false;  // guarded by mutex
};

}  // namespace qen
