/*
 * Puts the application together from its services, set-up step, managed states and command
 * handler. make_app_builder only registers the parts, which lets their order be inspected without
 * building anything. assemble_app then builds the context and hands it over; a context that cannot
 * be built ends the process, so build receives only a complete one.
 */
#include "lib/assemble.h"

#include "downloads/download_state.h"
#include "lib/app_context.h"
#include "lib/commands.h"
#include "lib/config.h"
#include "lib/legacy_data.h"
#include "lib/unfinished_files.h"
#include "platform/app_paths.h"
#include "platform/core_services.h"
#include "platform/dialog_service.h"
#include "platform/fs_service.h"
#include "platform/notification_service.h"
#include "platform/opener_service.h"
#include "platform/path_service.h"
#include "platform/process_service.h"
#include "platform/sql_service.h"
#include "platform/updater_service.h"
#include "voice/voice_state.h"

namespace qen {

app_builder make_app_builder() {
  app_builder builder;
  // The data folder is passed as a function, so it is not looked up while the builder is being put
  // together.
  builder.plugin(std::make_unique<sql_service>([] { return app_data_dir(app_identifier); }))
      .plugin(std::make_unique<process_service>())
      .plugin(std::make_unique<updater_service>())
      .plugin(std::make_unique<notification_service>())
      .plugin(std::make_unique<dialog_service>())
      .plugin(std::make_unique<fs_service>())
      .plugin(std::make_unique<opener_service>())
      // The framework's own services.
      .plugin(std::make_unique<path_service>())
      .plugin(std::make_unique<event_service>())
      .plugin(std::make_unique<app_info_service>())
      .plugin(std::make_unique<resources_service>())
      // Before the page's first call is served: the earlier release's data is
      // merged, and what a killed export, restore or copy left is removed.
      .setup([](app& application) {
        // Merging comes first so that working files brought over from the old data folder can be
        // swept in the same start.
        migrate_legacy_data(application.context().config.identifier);
        app_unfinished_files().clear_leftovers();
      })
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
