# The desktop framework layer: router, bridge, pools, assets and the services.
list(APPEND QEN_CORE_SOURCES
  src/platform/result.cc
  src/platform/main_thread.cc
  src/platform/task_pool.cc
  src/platform/bridge.cc
  src/platform/page_call.cc
  src/platform/permissions.cc
  src/platform/app.cc
  src/platform/command_table.cc
  src/platform/desktop.cc
  src/platform/page_paths.cc
  src/platform/assets.cc
  src/platform/content_policy.cc
  src/platform/app_paths.cc
  src/platform/sql_service.cc
  src/platform/sql_confinement.cc
  src/platform/sql_functions.cc
  src/platform/sql_batch.cc
  src/platform/path_service.cc
  src/platform/core_services.cc
  src/platform/unavailable_service.cc
  src/platform/base64.cc
  src/platform/posix_files.cc
  src/platform/atomic_file.cc
  src/platform/version.cc
  src/platform/minisign.cc
  src/platform/http_fetch.cc
  src/platform/recording_desktop.cc
  src/platform/download_folder_desktop.cc
  src/platform/process_service.cc
  src/platform/updater_service.cc
  src/platform/notification_service.cc
  src/platform/dialog_service.cc
  src/platform/dialog_folder.cc
  src/platform/fs_service.cc
  src/platform/opener_service.cc
  src/platform/navigation_policy.cc)
# Only in the desktop executable (GTK and WebKit).
list(APPEND QEN_DESKTOP_SOURCES
  src/platform/webkit_window.cc
  src/platform/webkit_downloads.cc
  src/platform/webkit_scheme.cc
  src/platform/webkit_shutdown.cc
  src/platform/gtk_desktop.cc)
# Only in the loopback host (libsoup).
list(APPEND QEN_LOOPBACK_SOURCES
  src/platform/loopback_host.cc)
