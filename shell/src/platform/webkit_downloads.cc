#include "platform/webkit_downloads.h"

#include <webkit2/webkit2.h>

#include <cstdio>
#include <set>
#include <string>

#include "platform/app.h"
#include "platform/gobject_ptr.h"

namespace qen {

namespace {

constexpr const char* report_event = "window-download";
constexpr const char* record_key = "qen-window-download";
// The notice the page's own saves show too.
constexpr const char* saved_title = "Download complete";
// Progress of a download of unknown size is reported at most once per this many bytes.
constexpr guint64 unknown_size_step = 1 << 20;

// The suggested name comes from the page (a link's `download`, a response
// header): only its last part is offered, so it cannot steer the dialog to a
// folder. Control characters go; an empty name becomes "download".
std::string offered_name(const gchar* suggested) {
  std::string name = suggested ? suggested : "";
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name.erase(0, slash + 1);
  std::string clean;
  for (unsigned char c : name)
    if (c >= 0x20 && c != 0x7f) clean.push_back(static_cast<char>(c));
  if (clean.empty() || clean == "." || clean == "..") return "download";
  return clean;
}

}  // namespace

struct webkit_downloads::impl {
  app* application = nullptr;
  WebKitWebContext* context = nullptr;
  unsigned next_id = 1;
  // Downloads started and not yet finished; each holds its record (below).
  std::set<WebKitDownload*> running;

  // What one download has reported so far.
  struct record {
    impl* owner;
    std::string id;
    std::string file_name = "download";
    std::string path;
    std::string failure;  // set once it has failed or been cancelled
    bool cancelled = false;
    bool shown = false;  // the page has its row
    int percent = -1;
    guint64 reported_bytes = 0;
  };

  static record* record_of(WebKitDownload* download) {
    return static_cast<record*>(g_object_get_data(G_OBJECT(download), record_key));
  }

  static guint64 total_of(WebKitDownload* download) {
    WebKitURIResponse* response = webkit_download_get_response(download);
    return response ? webkit_uri_response_get_content_length(response) : 0;
  }

  void report(WebKitDownload* download, record& r, const char* status) {
    json payload = {{"downloadId", r.id},
                    {"fileName", r.file_name},
                    {"status", status},
                    {"bytesCopied", webkit_download_get_received_data_length(download)},
                    {"totalBytes", total_of(download)}};
    if (!r.path.empty()) payload["path"] = r.path;
    if (std::string(status) == "error") payload["error"] = r.failure;
    application->page().emit(report_event, payload);
    r.shown = true;
  }

  static void on_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    auto* self = static_cast<impl*>(data);
    auto* r = new record{self, "window-download-" + std::to_string(self->next_id++)};
    g_object_set_data_full(G_OBJECT(download), record_key, r, [](gpointer p) { delete static_cast<record*>(p); });
    // Ours until it finishes, so cancelling at the end always reaches a live object.
    g_object_ref(download);
    self->running.insert(download);
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
    g_signal_connect(download, "received-data", G_CALLBACK(on_received_data), self);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), self);
    g_signal_connect(download, "finished", G_CALLBACK(on_finished), self);
  }

  // The destination is the user's choice: the save dialog answers later, and
  // WebKit holds the download until it does (returning TRUE promises a
  // destination or a cancel).
  static gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested, gpointer data) {
    auto* self = static_cast<impl*>(data);
    record* r = record_of(download);
    if (!r) return FALSE;
    r->file_name = offered_name(suggested);
    self->report(download, *r, "downloading");
    file_dialog_request request{.mode = file_dialog_request::kind::save, .default_path = r->file_name};
    g_object_ref(download);
    self->application->desktop().show_file_dialog(request, [download](result<dialog_choice> chosen) {
      g_object_ptr<WebKitDownload> hold(download);
      record* r = record_of(download);
      // Handling stopped while the dialog was up: the download was cancelled then.
      if (!r) return;
      if (!chosen) {
        std::fprintf(stderr, "[downloads] the save dialog failed: %s\n", chosen.error().c_str());
        r->failure = "Could not ask where to save " + r->file_name + ": " + chosen.error();
        webkit_download_cancel(download);
        return;
      }
      if (!chosen.value() || chosen.value()->empty()) {
        r->cancelled = true;
        webkit_download_cancel(download);
        return;
      }
      const auto path = chosen.value()->front();
      gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
      if (!uri) {
        r->failure = "Could not save " + r->file_name + ": the chosen path cannot be used.";
        webkit_download_cancel(download);
        return;
      }
      r->path = path.string();
      // The dialog has asked before replacing a file.
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, uri);
      g_free(uri);
    });
    return TRUE;
  }

  static void on_received_data(WebKitDownload* download, guint64, gpointer data) {
    auto* self = static_cast<impl*>(data);
    record* r = record_of(download);
    if (!r || !r->shown) return;
    const guint64 received = webkit_download_get_received_data_length(download);
    const guint64 total = total_of(download);
    if (total > 0) {
      const int percent = static_cast<int>(received * 100 / total);
      if (percent == r->percent) return;
      r->percent = percent;
    } else {
      if (received - r->reported_bytes < unknown_size_step) return;
      r->reported_bytes = received;
    }
    self->report(download, *r, "downloading");
  }

  static void on_failed(WebKitDownload* download, GError* error, gpointer) {
    record* r = record_of(download);
    if (!r) return;
    if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
      if (r->failure.empty()) r->cancelled = true;
      return;
    }
    r->failure = "Could not save " + r->file_name + ": " + (error && error->message ? error->message : "unknown error");
    std::fprintf(stderr, "[downloads] %s\n", r->failure.c_str());
  }

  // Runs last, after a failure or a cancel too.
  static void on_finished(WebKitDownload* download, gpointer data) {
    auto* self = static_cast<impl*>(data);
    g_signal_handlers_disconnect_by_data(download, self);
    // WebKit's emission holds its own reference while this runs.
    if (self->running.erase(download)) g_object_unref(download);
    record* r = record_of(download);
    if (!r) return;
    if (!r->failure.empty()) {
      self->report(download, *r, "error");
    } else if (r->cancelled) {
      self->report(download, *r, "cancelled");
    } else {
      self->report(download, *r, "completed");
      // The desktop's notification call is a D-Bus round trip: off the main thread.
      app* application = self->application;
      self->application->tasks().spawn([application, name = r->file_name] {
        if (auto shown = application->desktop().notify(saved_title, name); !shown)
          std::fprintf(stderr, "[downloads] could not show the notice: %s\n", shown.error().c_str());
      });
    }
    g_object_set_data(G_OBJECT(download), record_key, nullptr);
  }
};

webkit_downloads::webkit_downloads(WebKitWebContext* context, app& application) : m_impl(std::make_unique<impl>()) {
  m_impl->application = &application;
  m_impl->context = context;
  g_signal_connect(context, "download-started", G_CALLBACK(impl::on_started), m_impl.get());
}

webkit_downloads::~webkit_downloads() {
  g_signal_handlers_disconnect_by_data(m_impl->context, m_impl.get());
  for (WebKitDownload* download : m_impl->running) {
    g_signal_handlers_disconnect_by_data(download, m_impl.get());
    // Its record goes, so a save dialog still open finds nothing to act on.
    g_object_set_data(G_OBJECT(download), record_key, nullptr);
    webkit_download_cancel(download);
    g_object_unref(download);
  }
  m_impl->running.clear();
}

}  // namespace qen
