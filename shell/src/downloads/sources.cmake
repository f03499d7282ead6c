# Resumable file copies. The registry, copy job and runner need no application
# and are also built on their own for the ThreadSanitizer tests.
set(QEN_DOWNLOAD_CORE_SOURCES
  src/downloads/download_registry.cc
  src/downloads/copy_job.cc
  src/downloads/download_runner.cc)
list(APPEND QEN_CORE_SOURCES
  ${QEN_DOWNLOAD_CORE_SOURCES}
  src/downloads/download_commands.cc)
