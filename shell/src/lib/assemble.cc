#include "lib/assemble.h"

#include "downloads/download_state.h"
#include "lib/app_context.h"
#include "lib/commands.h"
#include "lib/config.h"
#include "platform/app_paths.h"
#include "platform/core_services.h"
#include "platform/path_service.h"
#include "platform/sql_service.h"
#include "platform/unavailable_service.h"
#include "voice/voice_state.h"

namespace qen {

app_builder make_app_builder() {
  app_builder builder;
  builder.plugin(std::make_unique<sql_service>([] { return app_data_dir(app_identifier); }))
      .plugin(std::make_unique<unavailable_service>("process", "Restarting the application"))
      .plugin(std::make_unique<unavailable_service>("updater", "Updating the application"))
      .plugin(std::make_unique<unavailable_service>("notification", "Desktop notifications"))
      .plugin(std::make_unique<unavailable_service>("dialog", "File dialogs"))
      .plugin(std::make_unique<unavailable_service>("fs", "File access"))
      .plugin(std::make_unique<unavailable_service>("opener", "Opening links"))
      // The framework's own services.
      .plugin(std::make_unique<path_service>())
      .plugin(std::make_unique<event_service>())
      .plugin(std::make_unique<app_info_service>())
      .setup([](app&) {})
      .manage<VoiceCaptureState>()
      .manage<DownloadManagerState>()
      .invoke_handler(invoke_handler);
  return builder;
}

std::unique_ptr<app> assemble_app(const asset_table& assets) {
  auto builder = make_app_builder();
  return builder.build(build_app_context_on_thread(assets));
}

}  // namespace qen
