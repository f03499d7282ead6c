#pragma once
#include "platform/app.h"
#include "platform/desktop.h"
#include "platform/result.h"

namespace qen {

/// Reads the page's dialog arguments {"options": {...}}. Open takes title,
/// defaultPath, filters, multiple, directory, recursive and
/// canCreateDirectories; save takes title, defaultPath, filters and
/// canCreateDirectories. Any other key, or a value of the wrong type, fails
/// with a message naming it.
result<file_dialog_request> read_dialog_request(const json& args, file_dialog_request::kind mode);

/// File dialogs: open and save. The chosen paths become reachable by the file
/// service for the rest of the run. Answers a path, a list of paths
/// (multiple), or null when the user dismissed the dialog.
class dialog_service final : public service {
 public:
  std::string_view name() const override { return "dialog"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;
};

}  // namespace qen
