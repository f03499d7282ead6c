#pragma once
#include <chrono>
#include <functional>

namespace qen::webkit_shutdown {

/// Whether a WebKit helper process started by this process (the network
/// process, which holds the web view's storage, or a web process) still runs.
/// An ended process not yet reaped counts as ended.
bool helpers_running();

/// Turns the main loop until `done()` holds or `limit` has passed; returns
/// `done()`. It sleeps between events, waking at least every 10 ms to check.
/// Main thread only.
bool turn_main_loop_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

/// Turns the main loop (so WebKit can read its helpers' goodbyes and reap
/// them) until none of our WebKit helpers runs any more, or `limit` has
/// passed: a helper that hangs never holds the application open.
/// Returns whether they all ended in time. Main thread only.
bool wait_for_helpers(std::chrono::milliseconds limit);

}  // namespace qen::webkit_shutdown
