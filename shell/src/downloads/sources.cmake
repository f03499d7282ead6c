# Resumable file copies.
list(APPEND QEN_CORE_SOURCES
  src/downloads/download_commands.cc)
