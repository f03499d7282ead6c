#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// The speech model's file name in the models folder.
inline constexpr const char* MODEL_FILE_NAME = "ggml-base.en.bin";
/// A file or downloaded body this large counts as a complete model (100 MiB).
inline constexpr std::uint64_t MIN_MODEL_BYTES = 104'857'600;

/// Where the model comes from and how patiently it is fetched.
struct model_source {
  /// HTTPS address of the model file.
  std::string url;
  /// Lower-case hex SHA-256 the download must match; empty checks size only.
  std::string sha256;
  /// Tests: also fetch plain HTTP from this machine.
  bool allow_loopback_http = false;
  /// Seconds to connect before giving up.
  long connect_timeout_s = 30;
  /// Seconds without a single byte arriving before the download is abandoned.
  long stall_timeout_s = 60;
};

/// The source this build was configured with.
model_source built_in_model_source();

/// `<app data>/models`, created when missing. `app_data` is the resolved
/// application data folder or its resolution failure.
result<std::filesystem::path> models_dir(const result<std::filesystem::path>& app_data);

/// The model's path, downloading the file first when it is missing or smaller
/// than MIN_MODEL_BYTES. The body streams into a temporary file beside it,
/// which is removed on every failure and renamed over the model once complete.
/// Runs in this process are taken one at a time, so a run never renames or
/// hands on a file another is still writing. Blocking: call from a pool thread.
result<std::filesystem::path> ensure_speech_model(const result<std::filesystem::path>& app_data,
                                                  const model_source& source);

/// The same for the running application, with the built-in source.
result<std::filesystem::path> ensure_speech_model(app& application);

/// Starts `ensure_speech_model` as a detached task; its outcome is not reported.
void prefetch_speech_model(app& application);

}  // namespace qen
