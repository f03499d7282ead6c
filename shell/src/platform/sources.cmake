# The desktop framework layer: router, bridge, pools, assets and the services.
list(APPEND QEN_CORE_SOURCES
  src/platform/main_thread.cc
  src/platform/task_pool.cc
  src/platform/bridge.cc
  src/platform/permissions.cc
  src/platform/app.cc
  src/platform/desktop.cc
  src/platform/assets.cc
  src/platform/app_paths.cc
  src/platform/sql_service.cc
  src/platform/path_service.cc
  src/platform/core_services.cc
  src/platform/unavailable_service.cc)
# Only in the desktop executable (GTK and WebKit).
list(APPEND QEN_DESKTOP_SOURCES
  src/platform/webkit_window.cc
  src/platform/webkit_scheme.cc)
# Only in the loopback host (libsoup).
list(APPEND QEN_LOOPBACK_SOURCES
  src/platform/loopback_host.cc)
