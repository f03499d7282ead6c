# Start-up, configuration and the command bridge.
list(APPEND QEN_CORE_SOURCES
  src/lib/config.cc
  src/lib/app_context.cc
  src/lib/commands.cc
  src/lib/assemble.cc)
