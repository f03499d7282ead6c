#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// One release as the release manifest describes it for this machine.
///
/// Manifest form:
///   {"version": "1.0.13", "notes": "…", "pub_date": "2025-01-31T10:00:00Z",
///    "platforms": {"linux-x86_64": {"url": "https://…/qen-admin",
///                                   "signature": "<minisign signature file, or its base64>"}}}
struct release_offer {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> date;
  std::string url;
  std::string signature;
  json raw;  // the manifest as received
};

/// The manifest's platform key for this build ("linux-x86_64", "linux-aarch64").
std::string_view update_target();

/// Reads a release manifest; fails with a message naming the missing or wrong field.
result<release_offer> read_release_manifest(std::string_view body, std::string_view target);

/// Replaces `executable` with the verified file `staged` in one rename (same
/// folder, so the old executable stays whole until the new one takes its place).
result<unit> install_executable(const std::filesystem::path& staged, const std::filesystem::path& executable);

struct updater_options {
  /// The file an update replaces; the running executable when not given.
  std::optional<std::filesystem::path> executable;
};

/// The updater: check, download, install and download_and_install.
///
/// Its settings are the build's ("updater" in the service settings):
/// "endpoints" (release manifest addresses, HTTPS), "pubkey" (the base64 of a
/// minisign public-key file) and, in test builds only, "allowLoopbackHttp".
/// A check answers the newer release or null; downloads send "Started",
/// "Progress" and "Finished" on the page's channel, verify the minisign
/// signature and only then touch the executable.
class updater_service final : public service {
 public:
  explicit updater_service(updater_options options = {});
  std::string_view name() const override { return "updater"; }
  bool handle(std::string_view op, invocation& inv, app& application) override;

 private:
  struct pending_update {
    release_offer offer;
    bool busy = false;
    std::optional<std::filesystem::path> staged;  // downloaded and verified
  };

  void check(invocation& inv, app& application);
  void download(invocation& inv, app& application, bool install_after);
  void install(invocation& inv, app& application);
  std::filesystem::path executable() const;

  updater_options m_options;
  std::mutex m_mutex;  // guards m_updates and m_next_id
  std::map<std::int64_t, pending_update> m_updates;
  std::int64_t m_next_id = 1;
};

}  // namespace qen
