/*
 * Moves a single dictation slot between idle, starting and recording under one mutex. A successful
 * reservation must be followed by a store or a release, which wake any take waiting for the start
 * to settle.
 */
#include "voice/voice_state.h"

namespace qen {

bool VoiceCaptureState::try_reserve() {
  std::lock_guard lock(m_mutex);
  if (m_phase != phase::idle) return false;
  m_phase = phase::starting;
  return true;
}

void VoiceCaptureState::release_reservation() {
  {
    std::lock_guard lock(m_mutex);
    m_phase = phase::idle;
  }
  m_settled.notify_all();
}

void VoiceCaptureState::store(capture_session session) {
  {
    std::lock_guard lock(m_mutex);
    m_session = std::move(session);
    m_phase = phase::recording;
  }
  m_settled.notify_all();
}

std::optional<capture_session> VoiceCaptureState::take() {
  std::unique_lock lock(m_mutex);
  m_settled.wait(lock, [this] { return m_phase != phase::starting; });
  m_phase = phase::idle;
  // The exchange empties the optional; a plain move would leave it holding a moved-from session.
  return std::exchange(m_session, std::nullopt);
}

}  // namespace qen
