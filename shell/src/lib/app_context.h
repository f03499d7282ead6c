#pragma once
#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// Builds the application context: configuration, the parsed permission set
/// and the asset table with its script hashes. Fails with a message when the
/// compiled-in permission set is unusable.
result<app_context> build_app_context(const asset_table& assets);

/// Runs `build_app_context` on a thread with an 8 MiB stack and waits for it.
/// A thread that cannot start, or a context that cannot be built, ends the
/// process with exit status 101.
app_context build_app_context_on_thread(const asset_table& assets);

}  // namespace qen
