/*
 * Keeps the table of copies in step with the runs made from it. Admission marks an entry running
 * under the state's mutex and hands back a job with copies of the paths and the entry's own two
 * flags, so the copying needs no lock. Pause and cancel reach a running copy through those flags.
 * When the run ends, record_outcome or record_panic frees the slot; a job that reaches neither
 * leaves its entry running, and its id cannot be admitted again.
 */
#include "downloads/download_registry.h"

#include <glib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace qen {

namespace fs = std::filesystem;

namespace {

constexpr const char* already_running = "This download is already running.";
constexpr const char* too_many = "Too many downloads are already running — try again once one finishes.";

// Counts by the running flag, so paused and failed copies stay in the table without using up a
// slot. The caller holds the lock.
std::size_t running_count(const DownloadManagerState& state) {
  return static_cast<std::size_t>(
      std::count_if(state.downloads.begin(), state.downloads.end(), [](const auto& kv) { return kv.second.running; }));
}

// Caller holds the lock.
download_job job_from(const std::string& id, download_entry& entry, bool fresh) {
  // A paused entry still has its pause flag set from the last run; without this reset the resumed
  // run would start with a pause already requested.
  entry.running = true;
  entry.pause->store(false);
  entry.cancel->store(false);
  return download_job{id, entry.source, entry.destination, entry.part, entry.total_bytes, fresh, entry.pause,
                      entry.cancel};
}

bool exists_on_disk(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0;  // a dangling link is still a name in use
}

// Appends to the whole name, so "a.pdf" and "a.txt" get separate work files, "a.pdf.part" and
// "a.txt.part".
fs::path part_of(const fs::path& destination) { return fs::path(destination.string() + ".part"); }

bool valid_utf8(const std::string& s) { return g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr); }

// File names are arbitrary bytes but JSON text must be UTF-8. Invalid bytes become U+FFFD, so the
// path shown can differ from the one on disk.
std::string display_text(const fs::path& p) {
  const std::string raw = p.string();
  gchar* valid = g_utf8_make_valid(raw.c_str(), static_cast<gssize>(raw.size()));
  std::string out = valid;
  g_free(valid);
  return out;
}

json download_result(const char* status, const download_job& job, std::uint64_t bytes_copied) {
  return json{{"status", status},
              {"path", display_text(job.destination)},
              {"bytesCopied", bytes_copied},
              {"totalBytes", job.total}};
}

// Caller holds the lock. Removes the entry of `job` if it is still the one the job ran for.
void remove_entry(DownloadManagerState& state, const download_job& job, bool delete_part) {
  const auto it = state.downloads.find(job.id);
  // Each new entry makes its own cancel flag, so comparing the pointers keeps a job from erasing a
  // later entry that reuses its id.
  if (it != state.downloads.end() && it->second.cancel == job.cancel) state.downloads.erase(it);
  if (delete_part) {
    std::error_code ignored;
    fs::remove(job.part, ignored);
  }
}

// Caller holds the lock.
void mark_idle(DownloadManagerState& state, const download_job& job) {
  // The entry keeps its paths and size, which is what a later resume continues from.
  const auto it = state.downloads.find(job.id);
  if (it != state.downloads.end() && it->second.cancel == job.cancel) it->second.running = false;
}

}  // namespace

std::optional<fs::path> free_destination(const fs::path& requested, const std::function<bool(const fs::path&)>& taken) {
  if (!taken(requested)) return requested;
  const fs::path folder = requested.parent_path();
  const std::string name = requested.filename().string();
  std::string stem = name;
  std::optional<std::string> extension;
  // The last dot splits the name: "report.tar.gz" gives "report.tar (1).gz". A leading dot is no
  // extension, so ".bashrc" gives ".bashrc (1)".
  if (const auto dot = name.rfind('.'); dot != std::string::npos && dot != 0) {
    stem = name.substr(0, dot);
    extension = name.substr(dot + 1);
    // An extension that is not UTF-8 is folded back into the stem, which then fails the next
    // check, giving "file (1)". If only the stem is invalid, the extension survives: "file
    // (1).pdf".
    if (!valid_utf8(*extension)) {
      stem = name;
      extension.reset();
    }
  }
  if (stem.empty() || !valid_utf8(stem)) stem = "file";
  for (int n = 1; n <= 9999; ++n) {
    std::string candidate = stem + " (" + std::to_string(n) + ")";
    if (extension) candidate += "." + *extension;
    fs::path p = folder / candidate;
    if (!taken(p)) return p;
  }
  return std::nullopt;
}

result<download_job> begin_download(DownloadManagerState& state, const std::string& download_id,
                                    const std::string& source_path, const std::string& dest_path,
                                    const copy_path_check& check) {
  // Held from the lookup to the insertion, so two starts cannot both take the last slot, the same
  // id or the same free name.
  std::lock_guard lock(state.mutex);
  if (const auto it = state.downloads.find(download_id); it != state.downloads.end()) {
    if (it->second.running) return fail(already_running);
    if (running_count(state) >= max_running_downloads) return fail(too_many);
    return job_from(download_id, it->second, false);
  }

  const fs::path requested(dest_path);
  // Idle copies count too, since a resume may still write there. Only the requested name is
  // compared: while one copy holds "a (1).pdf", a request for an existing "a.pdf" passes and gets
  // "a (2).pdf".
  for (const auto& [id, entry] : state.downloads)
    if (entry.destination == requested) return fail("Another download is already writing to that destination.");
  if (running_count(state) >= max_running_downloads) return fail(too_many);
  // Runs with the mutex held, and std::mutex is not recursive, so the check must not call back
  // into the registry.
  if (check)
    if (auto allowed = check(fs::path(source_path), requested); !allowed) return fail(allowed.error());

  struct stat st {};
  // Follows links, so the total is the target's size. It is measured once and kept for later
  // resumes.
  if (::stat(source_path.c_str(), &st) != 0)
    return fail("Could not read source file " + source_path + ": " +
                std::error_code(errno, std::generic_category()).message());

  // Registered destinations and leftover ".part" files count as taken too, so
  // two copies never share one work file and no stray ".part" is continued.
  const auto taken = [&state](const fs::path& p) {
    if (exists_on_disk(p) || exists_on_disk(part_of(p))) return true;
    return std::any_of(state.downloads.begin(), state.downloads.end(),
                       [&p](const auto& kv) { return kv.second.destination == p; });
  };
  const auto destination = free_destination(requested, taken);
  if (!destination)
    return fail("Every numbered name for " + dest_path + " is already taken — choose another name or folder.");

  download_entry entry;
  entry.source = source_path;
  entry.destination = *destination;
  entry.part = part_of(*destination);
  entry.total_bytes = static_cast<std::uint64_t>(st.st_size);
  auto [it, inserted] = state.downloads.emplace(download_id, std::move(entry));
  return job_from(download_id, it->second, true);
}

result<download_job> admit_resume(DownloadManagerState& state, const std::string& download_id) {
  std::lock_guard lock(state.mutex);
  const auto it = state.downloads.find(download_id);
  if (it == state.downloads.end()) return fail("This download can no longer be found — start a new one.");
  if (it->second.running) return fail(already_running);
  if (running_count(state) >= max_running_downloads) return fail(too_many);
  return job_from(download_id, it->second, false);
}

result<json> record_outcome(DownloadManagerState& state, const download_job& job, const result<copy_outcome>& outcome) {
  std::lock_guard lock(state.mutex);
  // A failed run leaves the entry idle and its ".part" file alone, so the copy can be resumed.
  if (!outcome) {
    mark_idle(state, job);
    return fail(outcome.error());
  }
  switch (outcome.value()) {
    case copy_outcome::completed:
      remove_entry(state, job, false);
      return download_result("completed", job, job.total);
    case copy_outcome::paused:
      // A cancel that came after the job saw the pause still wins.
      if (!job.cancel->load()) {
        // The cancel check and this change share one lock. A cancel before it has set the flag; a
        // cancel after it finds the entry idle and cleans up itself.
        mark_idle(state, job);
        std::error_code ec;
        const auto size = fs::file_size(job.part, ec);
        return download_result("paused", job, ec ? 0 : size);
      }
      [[fallthrough]];
    case copy_outcome::cancelled:
      remove_entry(state, job, true);
      return download_result("cancelled", job, 0);
  }
  return fail("Unknown copy outcome.");
}

result<json> record_panic(DownloadManagerState& state, const download_job& job, const std::string& what) {
  std::lock_guard lock(state.mutex);
  mark_idle(state, job);
  return fail("Download task panicked: " + what);
}

void pause_download(DownloadManagerState& state, const std::string& download_id) {
  std::lock_guard lock(state.mutex);
  // On an idle entry the flag has no lasting effect, because the next admission clears it.
  if (auto it = state.downloads.find(download_id); it != state.downloads.end()) it->second.pause->store(true);
}

void cancel_download(DownloadManagerState& state, const std::string& download_id) {
  std::lock_guard lock(state.mutex);
  auto it = state.downloads.find(download_id);
  if (it == state.downloads.end()) return;
  it->second.cancel->store(true);
  // An idle copy has no run left to notice the flag, so the clean-up happens here. The file goes
  // first because its path lives in the entry being erased.
  if (!it->second.running) {
    std::error_code ignored;
    fs::remove(it->second.part, ignored);
    state.downloads.erase(it);
  }
}

}  // namespace qen
