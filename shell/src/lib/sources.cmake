# Start-up, configuration, the command bridge and the legacy data migration.
list(APPEND QEN_CORE_SOURCES
  src/lib/config.cc
  src/lib/app_context.cc
  src/lib/commands.cc
  src/lib/legacy_data.cc
  src/lib/unfinished_files.cc
  src/lib/assemble.cc)

# The updater's build settings. The product points at an HTTPS release
# manifest; only a test build may allow plain HTTP from this machine.
set(QEN_UPDATER_ENDPOINT "" CACHE STRING "Address of the release manifest (latest.json), HTTPS")
set(QEN_UPDATER_PUBKEY "" CACHE STRING "Base64 of the minisign public-key file releases are signed with")
option(QEN_UPDATER_ALLOW_LOOPBACK_HTTP "Test builds: let the updater fetch plain HTTP from 127.0.0.1" OFF)
if(QEN_UPDATER_ENDPOINT AND NOT QEN_UPDATER_ENDPOINT MATCHES "^https://" AND NOT QEN_UPDATER_ALLOW_LOOPBACK_HTTP)
  message(FATAL_ERROR "QEN_UPDATER_ENDPOINT must be an https:// address")
endif()
if(QEN_UPDATER_ALLOW_LOOPBACK_HTTP)
  set(QEN_UPDATER_ALLOW_LOOPBACK_HTTP_VALUE true)
else()
  set(QEN_UPDATER_ALLOW_LOOPBACK_HTTP_VALUE false)
endif()
configure_file(src/lib/updater_settings.cc.in "${CMAKE_CURRENT_BINARY_DIR}/generated/updater_settings.cc" @ONLY)
list(APPEND QEN_CORE_SOURCES "${CMAKE_CURRENT_BINARY_DIR}/generated/updater_settings.cc")
