# Voice dictation tests beyond the unit executable (included from CMakeLists.txt).

# The recogniser adapter compiled against the scripted stand-in library, always
# under AddressSanitizer so a context or state left unfreed on any path fails.
set(QEN_FAKE_WHISPER_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests/voice/fake_whisper")
add_executable(qen-voice-whisper-tests
  tests/voice/whisper_adapter_test.cc
  src/voice/whisper_transcriber.cc
  src/voice/utf8.cc
  tests/voice/fake_whisper/fake_whisper.cc)
target_include_directories(qen-voice-whisper-tests BEFORE PRIVATE "${QEN_FAKE_WHISPER_DIR}")
target_include_directories(qen-voice-whisper-tests PRIVATE src)
if(NOT QEN_SANITIZE)
  target_compile_options(qen-voice-whisper-tests PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(qen-voice-whisper-tests PRIVATE -fsanitize=address,undefined)
endif()
target_link_libraries(qen-voice-whisper-tests PRIVATE GTest::gtest_main Threads::Threads)
# Its own label: the sanitizer run of the unit label builds only qen-shell-tests.
gtest_discover_tests(qen-voice-whisper-tests DISCOVERY_TIMEOUT 300 PROPERTIES LABELS voice TIMEOUT 120
  ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")

# Capture through ALSA from a test HOME whose .asoundrc feeds speech made by
# espeak-ng and sox through the file plugin. Skipped where those tools are missing.
add_executable(qen-voice-alsa-tests tests/voice/alsa_capture_test.cc)
target_link_libraries(qen-voice-alsa-tests PRIVATE qen_core GTest::gtest_main)
# The alsa_probe cases are what each child process runs, not tests of their own.
gtest_discover_tests(qen-voice-alsa-tests DISCOVERY_TIMEOUT 300 TEST_FILTER "alsa_capture.*" PROPERTIES LABELS alsa TIMEOUT 120)

# The loopback host with the scripted recogniser in place of whisper.cpp, for
# the page's dictation test in Chromium. Its own object wins over the core's
# stand-in, which the linker then never pulls from the archive.
add_executable(qen-loopback-host-fake-speech src/main_loopback.cc
  src/voice/whisper_transcriber.cc tests/voice/fake_whisper/fake_whisper.cc)
target_include_directories(qen-loopback-host-fake-speech BEFORE PRIVATE "${QEN_FAKE_WHISPER_DIR}")
target_link_libraries(qen-loopback-host-fake-speech PRIVATE qen_loopback_door qen_test_assets)
