#include "lib/config.h"

namespace qen {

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
  return cfg;
}

}  // namespace qen
