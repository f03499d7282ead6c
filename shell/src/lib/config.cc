#include "lib/config.h"

namespace qen {

// The updater's build settings (generated from the build's cache values).
extern const char* const updater_endpoint;
extern const char* const updater_pubkey;
extern const bool updater_allow_loopback_http;

app_config make_app_config() {
  app_config cfg;
  cfg.identifier = app_identifier;
  cfg.product_name = "QEN Admin";
  cfg.version = "1.0.12";
  cfg.package_name = "mirevald";
  cfg.author = "you";
  cfg.description = "A desktop school-administration suite";
  cfg.window = window_config{
      .label = "main",
      .title = "QEN Admin",
      .url = "index.html",
      .width = 1200,
      .height = 800,
      .maximized = true,
      .devtools = true,
      .file_drop = true,
  };
  // No database is preloaded: the page opens the signed-in user's own.
  cfg.service_settings = json{{"sql", {{"allow-load", true}, {"default", true}}}};
  // Build settings: the release manifest's address and the minisign key
  // releases are signed with. A build without them checks nothing.
  json updater = {{"endpoints", json::array()}, {"pubkey", updater_pubkey}};
  if (*updater_endpoint) updater["endpoints"].push_back(updater_endpoint);
  if (updater_allow_loopback_http) updater["allowLoopbackHttp"] = true;
  cfg.service_settings["updater"] = updater;
  return cfg;
}

}  // namespace qen
