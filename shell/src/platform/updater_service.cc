/*
 * Finds a newer release for the page, downloads it, verifies its signature and puts it over the
 * program's executable. `check` stores each offer in m_updates under a new id and answers that id
 * as `rid`; downloading and installing look the offer up by it, so a check has to come first.
 * Checks and downloads run as pool jobs, while `install` runs on the calling thread, and m_mutex
 * guards the state they share. A verified download is a staged file beside the executable, moved
 * into place at once or by a later `install`.
 */
#include "platform/updater_service.h"

#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/http_fetch.h"
#include "platform/minisign.h"
#include "platform/process_service.h"
#include "platform/version.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_manifest_bytes = 1024 * 1024;
constexpr std::uint64_t max_artefact_bytes = 1024ull * 1024 * 1024;
// Progress pieces are gathered so a large download sends hundreds of events, not tens of thousands.
constexpr std::uint64_t progress_step_bytes = 64 * 1024;

// These prefixes are plain pointers, so joining one to a string literal needs a std::string first,
// as check does.
constexpr const char* check_failed = "Could not check for updates: ";
constexpr const char* not_installed = "The update was not installed: ";

std::string errno_text(int err) { return std::strerror(err); }

struct updater_settings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  http_policy policy;
};

// Fails unless at least one non-empty endpoint and a key are present. Endpoint entries that are
// not strings, or are empty, are skipped without an error, and an absent `allowLoopbackHttp`
// leaves the policy's default.
result<updater_settings> read_settings(const app& application) {
  const auto& all = application.context().config.service_settings;
  const auto it = all.find("updater");
  updater_settings s;
  if (it == all.end() || !it->is_object()) return fail("updates are not configured in this build");
  if (auto e = it->find("endpoints"); e != it->end() && e->is_array())
    for (const auto& url : *e)
      if (url.is_string() && !url.get<std::string>().empty()) s.endpoints.push_back(url.get<std::string>());
  if (auto k = it->find("pubkey"); k != it->end() && k->is_string()) s.pubkey = k->get<std::string>();
  if (auto l = it->find("allowLoopbackHttp"); l != it->end() && l->is_boolean()) s.policy.allow_loopback_http = l->get<bool>();
  if (s.endpoints.empty() || s.pubkey.empty()) return fail("updates are not configured in this build");
  s.policy.user_agent = application.context().config.product_name + " updater/" + application.context().config.version;
  return s;
}

// Accepts JSON integers only: 3 is an id, while 3.0 and "3" count as missing.
std::optional<std::int64_t> read_id(const json& args) {
  const auto it = args.find("rid");
  if (it == args.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<std::int64_t>();
}

// A missing or malformed channel is not an error: the download then runs without sending progress.
// The result holds a pointer to the application's page, which must outlive it.
std::optional<page_channel> read_channel(const json& args, app& application) {
  const auto it = args.find("onEvent");
  if (it == args.end() || !it->is_object()) return std::nullopt;
  const auto id = it->find(channel_key);
  if (id == it->end() || !id->is_number_integer()) return std::nullopt;
  return page_channel(&application.page(), id->get<std::int64_t>());
}

/// Downloads the release into a temporary file beside `executable`, sending
/// progress, and keeps it only when its signature verifies.
result<fs::path> download_verified(const release_offer& offer, const updater_settings& settings,
                                   const fs::path& executable, const std::optional<page_channel>& events) {
  auto key = parse_minisign_public_key(settings.pubkey);
  if (!key) return fail("the build's public key is unusable: " + key.error());
  // A signature of the wrong form is refused before anything is fetched.
  auto signature = parse_minisign_signature(offer.signature);
  if (!signature) return fail("the release signature is unusable: " + signature.error());
  // Comparing key ids first lets the message name both keys, and saves a download that could not
  // verify.
  if (signature.value().key_id != key.value().key_id)
    return fail("the release was signed with key " + signature.value().key_id_text() + ", but this build trusts key " +
                key.value().key_id_text());

  // In the executable's own folder, so the final rename stays on one file system.
  auto file = atomic_file::create(executable, 0700);
  if (!file)
    return fail("the folder " + executable.parent_path().string() + " cannot be written (" + file.error() + ")");
  blake2b_512 digest;
  std::uint64_t unreported = 0;
  std::string write_error;
  // A null `data` leaves the member out altogether, as for "Finished"; an unknown length still
  // sends "Started" with an empty object.
  auto send = [&](const char* event, json data) {
    if (events) events->send(data.is_null() ? json{{"event", event}} : json{{"event", event}, {"data", std::move(data)}});
  };
  // Sends the bytes gathered since the last event, not a running total. With 16 KiB pieces, every
  // fourth one reaches 64 KiB and sends a chunkLength of 65536.
  auto flush_progress = [&] {
    if (unreported > 0) send("Progress", {{"chunkLength", unreported}});
    unreported = 0;
  };
  auto fetched = http_get_stream(
      offer.url, settings.policy, max_artefact_bytes,
      [&](std::optional<std::uint64_t> length) {
        send("Started", length ? json{{"contentLength", *length}} : json::object());
      },
      [&](const char* data, std::size_t n) {
        if (auto written = file.value().write(data, n); !written) {
          write_error = written.error();
          return false;
        }
        // Hashing the pieces as they arrive spares a second read of the file. It follows the
        // write, so a piece that failed to be written is not counted.
        digest.update(data, n);
        unreported += n;
        if (unreported >= progress_step_bytes) flush_progress();
        return true;
      });
  // Tested before the fetch result, because a failed write makes the callback return false, and
  // the disk error is the real cause to report.
  if (!write_error.empty()) return fail("could not write the download (" + write_error + ")");
  if (!fetched) return fetched.fault();
  // Sends the remainder below one step: 150 KiB in 16 KiB pieces gives two events of 64 KiB and
  // this one of 22 KiB.
  flush_progress();

  // The signature is checked before seal, so the path of an unverified file never reaches a
  // caller. From seal on, the caller has to install or unlink the file.
  if (auto ok = minisign_verify(key.value(), signature.value(), digest.finish()); !ok)
    return fail("the release's signature does not verify: " + ok.error());
  auto kept = file.value().seal();
  if (!kept) return fail("could not flush the download (" + kept.error() + ")");
  send("Finished", nullptr);
  return kept;
}

}  // namespace

// Names the entry looked up under the manifest's `platforms`, fixed when the program is built.
// Both architectures and the fallback must match the manifest's keys exactly.
std::string_view update_target() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#else
  return "linux-unknown";
#endif
}

result<release_offer> read_release_manifest(std::string_view body, std::string_view target) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
  // refuses.
  const json manifest = json::parse(body, nullptr, false);
  if (manifest.is_discarded() || !manifest.is_object()) return fail("the release manifest is not a JSON object");
  release_offer offer;
  const auto version = manifest.find("version");
  if (version == manifest.end() || !version->is_string()) return fail("the release manifest has no `version`");
  const auto parsed = semantic_version::parse(version->get<std::string>());
  if (!parsed) return fail("the release manifest's `version` \"" + version->get<std::string>() + "\" is not a version number");
  // Stores the parsed version's own text, so check can parse it again for its comparison.
  offer.version = parsed->to_string();
  // Both members are optional: missing or null leaves the field unset, but any other type that is
  // not text refuses the whole manifest.
  for (const auto* key : {"notes", "pub_date"}) {
    const auto it = manifest.find(key);
    if (it == manifest.end() || it->is_null()) continue;
    if (!it->is_string()) return fail(std::string("the release manifest's `") + key + "` is not text");
    (std::string_view(key) == "notes" ? offer.notes : offer.date) = it->get<std::string>();
  }
  const auto platforms = manifest.find("platforms");
  if (platforms == manifest.end() || !platforms->is_object()) return fail("the release manifest has no `platforms`");
  const auto entry = platforms->find(std::string(target));
  if (entry == platforms->end() || !entry->is_object())
    return fail("the release manifest has no entry for " + std::string(target));
  for (const auto* key : {"url", "signature"}) {
    const auto it = entry->find(key);
    if (it == entry->end() || !it->is_string() || it->get<std::string>().empty())
      return fail("the release manifest's entry for " + std::string(target) + " has no `" + key + "`");
  }
  // The loop above has proved that both keys exist; operator[] on a const JSON object must not be
  // given a missing key.
  offer.url = (*entry)["url"].get<std::string>();
  offer.signature = (*entry)["signature"].get<std::string>();
  offer.raw = manifest;
  return offer;
}

// Gives the staged file its final mode and moves it over `executable`. On failure the staged file
// is left where it is, and the callers unlink it.
result<unit> install_executable(const fs::path& staged, const fs::path& executable) {
  struct stat current{};
  // Carries over the mode of the file being replaced, or 0755 if it cannot be read. Owner execute
  // is added in any case, so 0644 becomes 0744.
  const mode_t mode = ::stat(executable.c_str(), &current) == 0 ? (current.st_mode & 07777) : 0755;
  // The mode is set before the move, so the new file never stands at the executable's path with
  // the temporary file's mode.
  if (::chmod(staged.c_str(), mode | S_IXUSR) != 0) return fail("could not make the update executable (" + errno_text(errno) + ")");
  if (auto placed = place_file(staged, executable); !placed)
    return fail(placed.code(), "could not replace " + executable.string() + " (" + placed.error() + ")");
  return unit{};
}

updater_service::updater_service(updater_options options) : m_options(std::move(options)) {}

fs::path updater_service::executable() const {
  return m_options.executable ? *m_options.executable : running_executable();
}

// Returns true for a known operation even when it is rejected; false means the name is unknown and
// no reply was given.
bool updater_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op == "check") check(inv, application);
  else if (op == "download_and_install") download(inv, application, true);
  else if (op == "download") download(inv, application, false);
  else if (op == "install") install(inv, application);
  else return false;
  return true;
}

void updater_service::check(invocation& inv, app& application) {
  // The job holds `this` and a reference to the application, so both must outlive it; the reply is
  // copied because `inv` belongs to the caller.
  application.tasks().spawn([this, reply = inv.reply, &application] {
    auto settings = read_settings(application);
    if (!settings) return reply.reject(check_failed + settings.error());
    const auto current = semantic_version::parse(application.context().config.version);
    if (!current) return reply.reject(std::string(check_failed) + "the installed version is not a version number");

    std::string last_error;
    // Endpoints are tried in order, and only a failed fetch moves on to the next. A refused
    // address or a bad manifest ends the check, and the first usable manifest decides it. If every
    // fetch fails, the last error is reported.
    for (const auto& endpoint : settings.value().endpoints) {
      if (auto ok = check_fetch_url(endpoint, settings.value().policy); !ok) return reply.reject(check_failed + ok.error());
      auto body = http_get(endpoint, settings.value().policy, max_manifest_bytes);
      if (!body) {
        last_error = body.error();
        continue;
      }
      auto offer = read_release_manifest(body.value(), update_target());
      if (!offer) return reply.reject(check_failed + offer.error());
      if (auto url_ok = check_fetch_url(offer.value().url, settings.value().policy); !url_ok)
        return reply.reject(std::string(check_failed) + "the release's download address " + url_ok.error());
      // An equal version counts as no update: with 1.2.0 installed, an offer of 1.2.0 or 1.1.9
      // resolves to null, and 1.2.1 goes on.
      if (*semantic_version::parse(offer.value().version) <= *current) {
        std::fprintf(stderr, "[updater] %s is not newer than the installed %s\n", offer.value().version.c_str(),
                     application.context().config.version.c_str());
        return reply.resolve(nullptr);
      }
      // Built before the offer is moved into m_updates, since its fields cannot be relied on
      // afterwards.
      json described = {{"currentVersion", application.context().config.version},
                        {"version", offer.value().version},
                        {"date", offer.value().date ? json(*offer.value().date) : json(nullptr)},
                        {"body", offer.value().notes ? json(*offer.value().notes) : json(nullptr)},
                        {"rawJson", offer.value().raw}};
      {
        // One lock covers reading the id, storing the entry and advancing the counter, so two
        // checks running together cannot share a `rid`.
        std::lock_guard lock(m_mutex);
        described["rid"] = m_next_id;
        m_updates[m_next_id++] = pending_update{std::move(offer.value())};
      }
      return reply.resolve(described);
    }
    reply.reject(check_failed + last_error);
  });
}

void updater_service::download(invocation& inv, app& application, bool install_after) {
  const auto id = read_id(inv.args);
  if (!id) return inv.reply.reject("The update to download is not named: `rid` is missing.");
  const auto events = read_channel(inv.args, application);
  release_offer offer;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_updates.find(*id);
    if (it == m_updates.end()) return inv.reply.reject("The update is unknown; check for updates again.");
    if (it->second.busy) return inv.reply.reject("This update is already being downloaded.");
    // Marked under the same lock as the test, so of two calls for one id only the first starts a
    // job. The offer is copied out so that the job can download without holding the lock.
    it->second.busy = true;
    offer = it->second.offer;
  }
  application.blocking().spawn([this, reply = inv.reply, &application, id = *id, offer, events, install_after] {
    // Has to run on each way out of the job, or the entry stays busy and refuses later calls. It
    // comes before the reply, so a page that calls `install` on hearing back finds the staged path
    // recorded. Passing nullopt leaves an earlier staged path in place.
    auto finish = [&](std::optional<fs::path> staged) {
      std::lock_guard lock(m_mutex);
      auto& entry = m_updates[id];
      entry.busy = false;
      if (staged) entry.staged = staged;
    };
    auto settings = read_settings(application);
    if (!settings) return finish(std::nullopt), reply.reject(not_installed + settings.error());
    const fs::path target = executable();
    auto staged = download_verified(offer, settings.value(), target, events);
    if (!staged) return finish(std::nullopt), reply.reject(not_installed + staged.error());
    // For a plain `download` the job ends here, leaving the verified file for `install` to pick
    // up.
    if (!install_after) return finish(staged.value()), reply.resolve(nullptr);
    auto installed = install_executable(staged.value(), target);
    if (!installed) {
      ::unlink(staged.value().c_str());
      return finish(std::nullopt), reply.reject(not_installed + installed.error());
    }
    std::fprintf(stderr, "[updater] installed %s over %s\n", offer.version.c_str(), target.c_str());
    finish(std::nullopt);
    reply.resolve(nullptr);
  });
}

void updater_service::install(invocation& inv, app&) {
  const auto id = read_id(inv.args);
  if (!id) return inv.reply.reject("The update to install is not named: `rid` is missing.");
  fs::path staged;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_updates.find(*id);
    if (it == m_updates.end()) return inv.reply.reject("The update is unknown; check for updates again.");
    if (it->second.busy || !it->second.staged) return inv.reply.reject("The update has not been downloaded yet.");
    // Taking the path out under the lock gives the file to this call alone. A second `install`
    // finds nothing staged and is rejected, and after a failure below the update must be
    // downloaded again.
    staged = *std::exchange(it->second.staged, std::nullopt);
  }
  auto installed = install_executable(staged, executable());
  if (!installed) {
    ::unlink(staged.c_str());
    return inv.reply.reject(not_installed + installed.error());
  }
  inv.reply.resolve(nullptr);
}

}  // namespace qen
