/*
 * Rejects any operation with the feature's message and returns true, so the call counts as
 * handled.
 */
#include "platform/unavailable_service.h"

namespace qen {

std::string not_available_message(std::string_view feature) {
  return std::string(feature) + " is not available in this build.";
}

bool unavailable_service::handle(std::string_view, invocation& inv, app&) {
  inv.reply.reject(not_available_message(m_feature));
  return true;
}

}  // namespace qen
