# Voice dictation commands.
list(APPEND QEN_CORE_SOURCES
  src/voice/voice_commands.cc)
