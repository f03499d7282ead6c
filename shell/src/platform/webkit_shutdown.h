#pragma once
#include <chrono>
#include <functional>

// Workaround: waiting for WebKit's helper processes when the window closes.
//
// What WebKit does: WebKitGTK keeps the page's local storage (and its other
// website data) in the network process, which writes it to the profile on
// its own schedule. WebKitGTK offers no call that flushes that data or waits
// for the helper to end; releasing the view, its context and the data manager
// only asks the helpers to end. When the application process exits straight
// after, the network process keeps writing without us: a restart that
// re-executes at once can read the old profile, and a session that ends the
// whole process group kills the write half-way, so a user who signed in a
// moment earlier finds the stored session gone.
//
// Seen with: WebKitGTK 2.50.6 (Debian 12, libwebkit2gtk-4.1-0
// 2.50.6-1~deb12u2), with WebKit's sandbox off.
//
// Remove it when: WebKitGTK gives a way to flush website data or to wait for
// the network process at shutdown, and the desktop tests (`ctest -L desktop`:
// store a value, quit at once by each path, read it back) pass without
// `wait_for_helpers` on the WebKitGTK version the product ships with. No
// upstream report is linked yet; link one here when it is filed.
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
