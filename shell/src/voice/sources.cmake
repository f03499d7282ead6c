# Voice dictation: microphone capture (ALSA), resampling, the speech model
# download and transcription with whisper.cpp.
pkg_check_modules(ALSA REQUIRED IMPORTED_TARGET alsa)

list(APPEND QEN_CORE_SOURCES
  src/voice/audio_input.cc
  src/voice/alsa_input.cc
  src/voice/capture_thread.cc
  src/voice/voice_state.cc
  src/voice/resample.cc
  src/voice/utf8.cc
  src/voice/speech_model.cc
  src/voice/voice_commands.cc)
# Libraries the core needs for voice; CMakeLists.txt links them to qen_core.
set(QEN_VOICE_LIBRARIES PkgConfig::ALSA)

# The recogniser is compiled in only when an installed whisper.cpp is found
# (its CMake package or pkg-config); the build otherwise refuses dictation.
option(QEN_WITH_WHISPER "Use an installed whisper.cpp for transcription when one is found" ON)
set(QEN_WHISPER_FOUND OFF)
if(QEN_WITH_WHISPER)
  find_package(whisper CONFIG QUIET)
  if(TARGET whisper)
    set(QEN_WHISPER_FOUND ON)
    list(APPEND QEN_VOICE_LIBRARIES whisper)
  else()
    pkg_check_modules(WHISPER QUIET IMPORTED_TARGET whisper)
    if(WHISPER_FOUND)
      set(QEN_WHISPER_FOUND ON)
      list(APPEND QEN_VOICE_LIBRARIES PkgConfig::WHISPER)
    endif()
  endif()
endif()
if(QEN_WHISPER_FOUND)
  message(STATUS "Voice dictation: transcribing with the installed whisper.cpp")
  list(APPEND QEN_CORE_SOURCES src/voice/whisper_transcriber.cc)
else()
  message(STATUS "Voice dictation: whisper.cpp not found, dictation is refused in this build")
  list(APPEND QEN_CORE_SOURCES src/voice/no_transcriber.cc)
endif()

# Where the speech model is downloaded from, and an optional SHA-256 the
# download must match (empty: the size check alone).
set(QEN_SPEECH_MODEL_URL "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-base.en.bin"
  CACHE STRING "Address of the speech model file (HTTPS)")
set(QEN_SPEECH_MODEL_SHA256 "" CACHE STRING "Lower-case hex SHA-256 of the speech model file; empty checks size only")
if(NOT QEN_SPEECH_MODEL_URL MATCHES "^https://")
  message(FATAL_ERROR "QEN_SPEECH_MODEL_URL must be an https:// address")
endif()
if(QEN_SPEECH_MODEL_SHA256 AND NOT QEN_SPEECH_MODEL_SHA256 MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "QEN_SPEECH_MODEL_SHA256 must be 64 lower-case hex digits")
endif()
if(QEN_SPEECH_MODEL_SHA256)
  string(LENGTH "${QEN_SPEECH_MODEL_SHA256}" QEN_SPEECH_MODEL_SHA256_LENGTH)
  if(NOT QEN_SPEECH_MODEL_SHA256_LENGTH EQUAL 64)
    message(FATAL_ERROR "QEN_SPEECH_MODEL_SHA256 must be 64 lower-case hex digits")
  endif()
endif()
configure_file(src/voice/speech_model_settings.cc.in "${CMAKE_CURRENT_BINARY_DIR}/generated/speech_model_settings.cc" @ONLY)
list(APPEND QEN_CORE_SOURCES "${CMAKE_CURRENT_BINARY_DIR}/generated/speech_model_settings.cc")
