#pragma once
#include <string>
#include <vector>

#include "platform/app.h"

namespace qen {

/// The Content-Security-Policy sent with every page response of a front door:
/// scripts only from the embedded assets (their own origin and the hashes the
/// asset generator computed; no inline code, no `eval`, WebAssembly allowed),
/// connections only to the school server's origins the page was built with
/// ("server-origins.json" in the assets), the front door itself and `data:`,
/// images from the page, `data:`, `blob:` and the school server, nothing
/// framing the page. SECURITY.md says why each relaxation is there.
///
/// `own_sources` are the front door's addresses beyond 'self' (the loopback
/// host's ws:// origin, the window's app:// origin). `extra_servers` are school
/// server addresses named at run time (the loopback host's --server-url); they
/// are treated like the built-in ones. An origin that is not a plain
/// scheme://host[:port] is left out, so nothing can add a directive.
std::string content_security_policy(const app_context& context, const std::vector<std::string>& own_sources = {},
                                    const std::vector<std::string>& extra_servers = {});

/// The origin (scheme://host[:port]) of an http(s) address, or "" when it has none.
std::string origin_of(const std::string& address);

}  // namespace qen
