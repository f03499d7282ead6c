#pragma once
#include <functional>

namespace qen {

/// Runs `fn` on the thread that runs the GLib default main context (the
/// window's event loop, or the loopback host's loop). Safe from any thread;
/// every WebKit and libsoup call reaches the main thread through here.
void dispatch_main(std::function<void()> fn);

}  // namespace qen
