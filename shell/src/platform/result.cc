/*
 * Gives the program's own error codes a standard error category, so that they travel in a
 * std::error_code and yield a readable message.
 */
#include "platform/result.h"

namespace qen {

namespace {

class qen_error_category final : public std::error_category {
 public:
  const char* name() const noexcept override { return "qen"; }
  std::string message(int value) const override {
    switch (static_cast<errc>(value)) {
      case errc::encryption_failed:
        return "encryption failed";
      case errc::http_status:
        return "unexpected HTTP status";
      case errc::too_large:
        return "too large";
      case errc::stopped:
        return "stopped";
      case errc::interrupted:
        return "interrupted";
      case errc::unreachable:
        return "unreachable";
      case errc::forbidden_address:
        return "address not allowed";
    }
    // Reached for a number that matches none of the cases, since an error_code can carry any int.
    return "unknown qen error";
  }
};

}  // namespace

const std::error_category& qen_category() noexcept {
  // Categories compare by address, so there must be a single object; it is built on the first
  // call.
  static const qen_error_category category;
  return category;
}

}  // namespace qen
