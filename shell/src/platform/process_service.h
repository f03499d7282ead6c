#pragma once
#include <filesystem>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// The running executable's path, read once, the first time it is asked for.
/// Call it at start, before an update can replace the file.
const std::filesystem::path& running_executable();

/// Replaces this process with a fresh start of `running_executable()` with
/// the same arguments. Returns only when that fails.
result<unit> exec_self();

/// Process control: restart only. The restart goes through the desktop, which
/// ends the event loop cleanly (databases closed) before re-executing.
class process_service final : public service {
 public:
  std::string_view name() const override { return "process"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
