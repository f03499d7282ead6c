/*
 * Puts the shell's desktop requests to GTK 3, libnotify and the session bus. The two dialogs
 * return at once and answer later: their callback goes onto the heap, and the "response" handler
 * takes it over, calls it and frees it. Notifications, opening an address and revealing a file
 * give their result directly. A folder chosen in one file dialog is kept in the shared state and
 * helps decide where the next one starts.
 */
#include "platform/gtk_desktop.h"

#include <gtk/gtk.h>
#include <libnotify/notify.h>

#include <mutex>

#include "platform/app_paths.h"
#include "platform/dialog_folder.h"
#include "platform/gobject_ptr.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// Copies the text before freeing the error that owns it. A null error gives the fallback, and the
// caller's pointer is null afterwards, ready for another call.
std::string take_error(GError*& error, const char* fallback) {
  std::string message = error && error->message ? error->message : fallback;
  g_clear_error(&error);
  return message;
}

struct dialog_job {
  GtkFileChooserNative* dialog;
  bool picks_folders;
  // Where the next dialog starts; lives as long as the desktop, which outlives its dialogs.
  std::optional<fs::path>* last_folder;
  std::function<void(result<dialog_choice>)> done;
};

// Takes the job back from the signal, so it is freed when the handler ends. With a response other
// than accept, `chosen` stays default-constructed, and that is what `done` receives for a
// cancelled dialog.
void on_dialog_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<dialog_job> job(static_cast<dialog_job*>(data));
  dialog_choice chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    std::vector<fs::path> paths;
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
    // GTK hands over both the list and its strings: each name is freed once it is copied, the list
    // cells after the loop.
    for (GSList* n = names; n; n = n->next) {
      paths.emplace_back(static_cast<const char*>(n->data));
      g_free(n->data);
    }
    g_slist_free(names);
    if (!paths.empty()) {
      *job->last_folder = folder_of_choice(paths.front(), job->picks_folders);
      chosen = std::move(paths);
    }
  }
  job->done(std::move(chosen));
  // GTK does not own a native dialog as it does a toplevel widget: this drops the reference that
  // show_file_dialog got when it created the dialog.
  g_object_unref(job->dialog);
}

void add_filters(GtkFileChooser* chooser, const std::vector<dialog_filter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.empty() ? nullptr : f.name.c_str());
    for (const auto& ext : f.extensions) {
      if (ext == "*") {
        gtk_file_filter_add_pattern(filter, "*");
        continue;
      }
      // GTK patterns are case-sensitive; names saved on other systems are often upper-case.
      gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
      // "pdf" ends up as two patterns, "*.pdf" and "*.PDF". The upper-case copy is a new string,
      // freed once the pattern is added.
      gchar* upper = g_ascii_strup(ext.c_str(), -1);
      gtk_file_filter_add_pattern(filter, (std::string("*.") + upper).c_str());
      g_free(upper);
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

/// The inputs of the starting folder for this desktop: Documents, else home, unless the page or
/// the user's last choice names a folder.
dialog_folder_inputs start_inputs(std::string default_path, const std::optional<fs::path>& last_folder) {
  dialog_folder_inputs inputs{.default_path = std::move(default_path), .last_folder = last_folder};
  // A directory that cannot be found leaves its input at the default instead of failing the
  // dialog.
  if (auto documents = base_dir(base_directory::document)) inputs.documents = documents.value();
  if (auto home = base_dir(base_directory::home)) inputs.home = home.value();
  return inputs;
}

void apply_default_path(GtkFileChooser* chooser, const file_dialog_request& r, const std::optional<fs::path>& last) {
  const fs::path p(r.default_path.value_or(""));
  // Without a folder of its own the dialog would open where the app was started from.
  if (auto folder = dialog_start_folder(start_inputs(p.string(), last)))
    gtk_file_chooser_set_current_folder(chooser, folder->c_str());
  std::error_code ec;
  // Suggests a file name only when saving: "/srv/docs/report.pdf" suggests "report.pdf", while
  // "/srv/docs", if it is an existing folder, suggests nothing. A relative path skips the folder
  // test, which would look it up in the process's working directory. The error code keeps
  // is_directory from throwing.
  if (r.mode == file_dialog_request::kind::save && p.has_filename() && !(p.is_absolute() && fs::is_directory(p, ec)))
    gtk_file_chooser_set_current_name(chooser, p.filename().c_str());
}

}  // namespace

struct gtk_desktop::impl {
  std::string app_name;
  // Borrowed, no reference is taken: the window must stay alive for as long as calls here may use
  // it.
  GtkWindow* parent = nullptr;
  std::mutex notify_mutex;  // libnotify is used from one thread at a time
  // Guarded by notify_mutex; true once libnotify has started, so the destructor shuts down only
  // what was begun.
  bool notify_ready = false;
  std::optional<fs::path> last_folder;  // main thread only, like the dialogs
};

gtk_desktop::gtk_desktop(std::string app_name) : m_impl(std::make_unique<impl>()) {
  m_impl->app_name = std::move(app_name);
}

gtk_desktop::~gtk_desktop() {
  std::lock_guard lock(m_impl->notify_mutex);
  if (m_impl->notify_ready) notify_uninit();
}

void gtk_desktop::set_parent(GtkWindow* window) { m_impl->parent = window; }

// Runs the same choice as a dialog whose request names no path, so both come to the same folder.
std::optional<fs::path> gtk_desktop::dialog_folder() const {
  return dialog_start_folder(start_inputs("", m_impl->last_folder));
}

// The lock is held until the notification is shown, so a second thread waits for the first.
// libnotify starts with the first notification; if that fails, notify_ready stays false and the
// next call tries again.
result<unit> gtk_desktop::notify(const std::string& title, const std::string& body) {
  std::lock_guard lock(m_impl->notify_mutex);
  if (!m_impl->notify_ready) {
    if (!notify_init(m_impl->app_name.c_str())) return fail("the notification service could not start");
    m_impl->notify_ready = true;
  }
  g_object_ptr<NotifyNotification> n(
      notify_notification_new(title.c_str(), body.empty() ? nullptr : body.c_str(), nullptr));
  GError* error = nullptr;
  if (!notify_notification_show(n.get(), &error)) return fail(take_error(error, "no notification daemon answered"));
  return unit{};
}

// Returns as soon as the dialog is shown; `done` runs later on the main loop, from
// on_dialog_response.
void gtk_desktop::show_file_dialog(const file_dialog_request& r, std::function<void(result<dialog_choice>)> done) {
  const bool save = r.mode == file_dialog_request::kind::save;
  const GtkFileChooserAction action =
      save ? GTK_FILE_CHOOSER_ACTION_SAVE
           : (r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
  const char* title = !r.title.empty() ? r.title.c_str() : (save ? "Save File" : "Open File");
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, m_impl->parent, action, save ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, !save && r.multiple);
  gtk_file_chooser_set_create_folders(chooser, r.can_create_directories);
  // The file service replaces whatever the user chose, so ask before that.
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  add_filters(chooser, r.filters);
  apply_default_path(chooser, r, m_impl->last_folder);
  // The handler owns the job from here on. The folder flag follows the action chosen above: a save
  // request that also sets `directory` is still a save, so its choice counts as a file.
  auto* job = new dialog_job{dialog, !save && r.directory, &m_impl->last_folder, std::move(done)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_dialog_response), job);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

// `done` gets true for the Open button alone; Cancel, Escape and closing the window all give
// false. The address is passed as an argument to "%s", so a "%20" in it is shown as it stands and
// not read as a format.
void gtk_desktop::confirm_open_url(const std::string& url, std::function<void(bool)> done) {
  GtkWidget* dialog = gtk_message_dialog_new(
      m_impl->parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s", "Open this address outside QEN Admin?");
  // The address as plain text: a link's text in the page may name somewhere else.
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", url.c_str());
  gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Cancel", GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  // Pressing Enter straight away cancels; opening takes a deliberate choice.
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  auto* answer = new std::function<void(bool)>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                     std::unique_ptr<std::function<void(bool)>> reply(static_cast<std::function<void(bool)>*>(data));
                     // The modal dialog goes first, so the callback can show another window
                     // without this one in the way. The callback itself is still held by `reply`.
                     gtk_widget_destroy(GTK_WIDGET(d));
                     (*reply)(response == GTK_RESPONSE_ACCEPT);
                   }),
                   answer);
  gtk_widget_show(dialog);
}

result<unit> gtk_desktop::open_url(const std::string& url) {
  GError* error = nullptr;
  if (!gtk_show_uri_on_window(m_impl->parent, url.c_str(), GDK_CURRENT_TIME, &error))
    return fail(take_error(error, "no program is set up for this kind of address"));
  return unit{};
}

// Asks the file manager over D-Bus to show the item, and falls back to opening its parent folder.
// Both calls block the calling thread. A relative path fails at the first step, as
// g_filename_to_uri takes absolute paths only.
result<unit> gtk_desktop::reveal(const fs::path& path) {
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  if (!uri) return fail("the path cannot be written as an address");
  const std::string file_uri = uri;
  g_free(uri);
  GError* error = nullptr;
  g_object_ptr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
  if (bus) {
    // The "^as" format reads a string array up to its null entry, so the list must end with one.
    // The call waits at most 5000 ms for a reply.
    const gchar* items[] = {file_uri.c_str(), nullptr};
    GVariant* reply = g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        "ShowItems", g_variant_new("(^ass)", items, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    if (reply) {
      g_variant_unref(reply);
      return unit{};
    }
  }
  // The first attempt's error is dropped here: GLib needs a null error for the next call, and the
  // message returned should tell of the last attempt.
  g_clear_error(&error);
  // No file manager offers ShowItems: open the folder that holds the item instead.
  gchar* folder = g_filename_to_uri(path.parent_path().c_str(), nullptr, nullptr);
  // A null folder skips the launch and leaves `error` null, so the fallback text is reported.
  const bool opened = folder && g_app_info_launch_default_for_uri(folder, nullptr, &error);
  g_free(folder);
  if (!opened) return fail(take_error(error, "no file manager is available"));
  return unit{};
}

void gtk_desktop::request_restart() {
  // Set before the loop is told to quit, so code that runs after gtk_main returns finds
  // restart_requested() true.
  m_restart = true;
  gtk_main_quit();
}

}  // namespace qen
