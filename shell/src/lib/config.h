#pragma once
#include "platform/app.h"

namespace qen {

/// The application identifier; it names the per-user application folders.
inline constexpr const char* app_identifier = "olvex.mirevaldtanso.admin";

/// The built-in configuration: identity, the window and the service settings.
/// Nothing is read from files, the command line or the environment.
app_config make_app_config();

}  // namespace qen
