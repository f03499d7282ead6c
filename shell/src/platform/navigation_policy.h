#pragma once
// Where the page may go. The window shows the embedded assets and nothing
// else: an address outside them is never loaded in the window. One the opener
// may open goes to the desktop's default program once the user agrees; the
// rest go nowhere.
#include <functional>
#include <string>
#include <string_view>

#include "platform/app.h"

namespace qen {

/// What becomes of a navigation to an address.
enum class navigation_verdict {
  stay,          // the embedded assets (or a blank or page-made frame): loaded in the window
  open_outside,  // an address the opener may open: offered to the desktop's default program
  refuse,        // anything else: not loaded, not opened
};

/// Judges a navigation of the window or one of its frames to `uri`. Pure; safe from any thread.
navigation_verdict judge_navigation(std::string_view uri, const permission_set& permissions);

/// Main thread. Asks the user whether to open `url` (already judged `open_outside`) outside the
/// app and opens it in the desktop's default program when they agree. `done`, when given, runs
/// once on the main thread with whether it was opened, or the opener's failure.
void open_outside_when_confirmed(app& application, const std::string& url,
                                 std::function<void(result<bool>)> done = nullptr);

}  // namespace qen
