#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// The one rule for native commands that take a path from the page: they
/// read only what the user picked in a dialog (or dropped on the window)
/// during this run, or what lies in the application data folder; they create
/// or replace a file only where the user chose in a save dialog.
///
/// A refusal names the path and the rule and says nothing of whether anything
/// exists there. Relative paths are refused: they would depend on the
/// process's working folder. Safe from any thread.

/// Whether `path`, with every link resolved, lies inside `folder`.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

/// Checks a path to read; `doing` starts the refusal ("Restoring from").
result<unit> check_page_read(app& application, const std::string& path, std::string_view doing);

/// Checks a whole file to create or replace: the file chosen in a save dialog.
result<unit> check_page_save(app& application, const std::string& path);

}  // namespace qen
