#pragma once
#include <webkit2/webkit2.h>

#include "platform/app.h"

namespace qen {

/// The application's origin.
inline constexpr const char* app_origin = "app://localhost";

/// Serves the embedded assets on app://localhost/ and registers the scheme as
/// secure and CORS-enabled: Web Crypto and persistent storage need a secure
/// context in WebKitGTK.
void register_app_scheme(WebKitWebContext* context, app& application);

}  // namespace qen
