/*
 * Connects the page's download commands to the download registry and the copy runner. Starting and
 * resuming both obtain an admitted job first, then run it through one shared path that notes the
 * ".part" file in a journal, sends progress to the page and shows a notice at the end. Pausing and
 * cancelling only signal through the shared DownloadManagerState and answer at once; the effect
 * shows in the answer of the start or resume call that is running the copy.
 */
#include "downloads/download_commands.h"

#include <cstdio>

#include "downloads/download_runner.h"
#include "lib/config.h"
#include "lib/unfinished_files.h"
#include "platform/app_paths.h"
#include "platform/page_paths.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// Copies read only the app's own files or files the user chose, and write
// only where the user chose in a dialog.
copy_path_check path_check_of(app& application) {
  // The returned check holds a reference to the application and must not outlive it.
  return [&application](const fs::path& source, const fs::path& destination) -> result<unit> {
    if (auto allowed = check_page_read(application, source.string(), "Copying from"); !allowed) return allowed;
    if (!application.picked().allows(destination))
      return fail("Saving to " + destination.string() + " is not allowed: choose the destination in a save dialog first.");
    return unit{};
  };
}

// Only two hooks are set; the clock and the kernel copy keep their defaults. Both lambdas refer to
// the application, so it has to outlive the copy.
copy_hooks hooks_of(app& application) {
  copy_hooks hooks;
  hooks.progress = [&application](const json& payload) { application.page().emit("download-progress", payload); };
  hooks.completed = [&application](const std::string& file_name) {
    // The notice is a courtesy: a failure to show it changes nothing.
    if (auto shown = application.desktop().notify("Download complete", file_name); !shown)
      std::fprintf(stderr, "[downloads] notification failed: %s\n", shown.error().c_str());
  };
  return hooks;
}

// Runs a copy with its ".part" file in the journal until the copy is done
// with it: a paused or failed copy keeps it for a resume in this session only.
result<json> run_noted(DownloadManagerState& state, const download_job& job, app& application) {
  const auto journal = app_unfinished_files();
  // Noted before the run, because the copy creates the ".part" file early and an abrupt exit must
  // still find it in the journal.
  journal.note(job.part);
  auto outcome = run_download_job(state, job, application.blocking(), hooks_of(application));
  // A failed outcome holds no value, so it is tested first and its entry stays. A missing status
  // reads as "" and counts as finished.
  if (outcome && outcome.value().value("status", "") != "paused") journal.done(job.part);
  return outcome;
}

}  // namespace

result<json> start_download(app& application, DownloadManagerState& state, const std::string& download_id,
                            const std::string& source_path, const std::string& dest_path) {
  // A refused download returns here, before anything is written to the journal.
  auto job = begin_download(state, download_id, source_path, dest_path, path_check_of(application));
  if (!job) return fail(job.error());
  return run_noted(state, job.value(), application);
}

result<json> resume_download(app& application, DownloadManagerState& state, const std::string& download_id) {
  // The page gives only an id here, so it cannot bring in new paths with a resume.
  auto job = admit_resume(state, download_id);
  if (!job) return fail(job.error());
  return run_noted(state, job.value(), application);
}

namespace {

// Filled by position in the decoder below, so the field order must match the order in which the
// arguments are read there.
struct start_args {
  std::string download_id;
  std::string source_path;
  std::string dest_path;
};

struct id_args {
  std::string download_id;
};

// Shared by the three commands that take only an id. Whether the arguments were acceptable is
// decided by finish, so a decoder has to end with it.
result<id_args> decode_id(const json& args, std::string_view name) {
  arg_reader in(args, name);
  id_args out{in.text("downloadId")};
  return in.finish(std::move(out));
}

}  // namespace

void register_download_commands(command_table& table) {
  table.add(command_def<start_args>{
      .name = "start_download",
      .decode = [](const json& args, std::string_view name) -> result<start_args> {
        arg_reader in(args, name);
        start_args out{in.text("downloadId"), in.text("sourcePath"), in.text("destPath")};
        return in.finish(std::move(out));
      },
      .handle =
          [](app& a, const start_args& x) {
            return start_download(a, a.state<DownloadManagerState>(), x.download_id, x.source_path, x.dest_path);
          },
  });
  table.add(command_def<id_args>{
      .name = "resume_download",
      .decode = decode_id,
      .handle = [](app& a,
                   const id_args& x) { return resume_download(a, a.state<DownloadManagerState>(), x.download_id); },
  });
  // Kept on the main thread, unlike start and resume, which last as long as their copy. The copy
  // looks at its flags between chunks of at most 1 MiB, so it may still finish the current one.
  table.add(command_def<id_args>{
      .name = "pause_download",
      .where = runs_on::main_thread,
      .decode = decode_id,
      .handle = [](app& a, const id_args& x) -> result<json> {
        pause_download(a.state<DownloadManagerState>(), x.download_id);
        // The answer is null and does not say whether a copy has stopped.
        return json(nullptr);
      },
  });
  table.add(command_def<id_args>{
      .name = "cancel_download",
      .where = runs_on::main_thread,
      .decode = decode_id,
      .handle = [](app& a, const id_args& x) -> result<json> {
        // When a pause is also pending, the copy loop ends as cancelled, because it tests that
        // flag first.
        cancel_download(a.state<DownloadManagerState>(), x.download_id);
        return json(nullptr);
      },
  });
}

}  // namespace qen
