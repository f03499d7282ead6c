#include "platform/webkit_window.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/app_paths.h"
#include "platform/gobject_ptr.h"
#include "platform/gtk_desktop.h"
#include "platform/navigation_policy.h"
#include "platform/page_call.h"
#include "platform/posix_files.h"
#include "platform/webkit_downloads.h"
#include "platform/webkit_scheme.h"
#include "platform/webkit_shutdown.h"

namespace qen {

extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

namespace {
constexpr gsize max_message_bytes = 64ull * 1024 * 1024;
constexpr const char* handler_name = "qen";
// How long closing waits for the page to finish the task it is running, and
// then for WebKit's helper processes to write the profile and end. Either may
// hang; the application still ends once these have passed.
constexpr std::chrono::milliseconds page_settle_limit{1000};
constexpr std::chrono::milliseconds helpers_end_limit{3000};
}  // namespace

namespace {

// The compiled-in 32 x 32 icon; a window without it still works.
void set_window_icon(GtkWindow* window) {
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return;
  if (gdk_pixbuf_loader_write(loader, window_icon_png, window_icon_png_size, nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, icon);
  }
  g_object_unref(loader);
}

}  // namespace

struct webkit_window::impl {
  app* application = nullptr;
  gtk_desktop* desktop = nullptr;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  // Our own references, dropped in order when the window closes: the view,
  // then its context and the profile's data manager, whose release ends the
  // storage process after it has written local storage to disk.
  g_object_ptr<WebKitWebView> view_ref;
  g_object_ptr<WebKitUserContentManager> content_ref;
  g_object_ptr<WebKitWebContext> context_ref;
  g_object_ptr<WebKitWebsiteDataManager> data_manager_ref;
  // Downloads the page starts go through the save dialog and the download centre.
  std::unique_ptr<webkit_downloads> downloads;
  bool window_destroyed = false;
  guint signal_sources[2] = {0, 0};

  bool shows_embedded_content() const {
    const char* uri = webkit_web_view_get_uri(view);
    return uri && g_str_has_prefix(uri, "app://localhost/");
  }

  static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* js, gpointer data) {
    auto* self = static_cast<impl*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(js);
    if (!jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    const std::string_view body(text);
    if (body.size() > max_message_bytes) {
      std::fprintf(stderr, "[window] dropped an oversized call (%zu bytes)\n", body.size());
    } else {
      self->handle_call(body);
    }
    g_free(text);
  }

  void handle_call(std::string_view text) { route_page_call(*application, text, shows_embedded_content(), "window"); }

  // Closing the window, SIGTERM or SIGINT only end the event loop; the window
  // and its web view are taken down in order afterwards (`close_profile`).
  // The page asks for the computer's position (a school's location on a map): nobody else is there to
  // answer WebKit's question, and left unanswered it is refused. Allowed, GeoClue gives the fix where it
  // runs, and the page hears "position unavailable" where it does not. Every other request keeps
  // WebKit's default, which refuses it.
  static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
    if (!WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return FALSE;
    webkit_permission_request_allow(request);
    return TRUE;
  }

  // The window stays on the embedded assets. A link or script that would load another address
  // there (or in a new window) is stopped; an address the opener may open is offered to the
  // desktop's default program when the user followed it, once they agree.
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
      return FALSE;
    auto* self = static_cast<impl*>(data);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string address = uri ? uri : "";
    const auto verdict = judge_navigation(address, self->application->context().permissions);
    if (verdict == navigation_verdict::stay && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    webkit_policy_decision_ignore(decision);
    const bool followed = webkit_navigation_action_is_user_gesture(action) ||
                          webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
    if (verdict == navigation_verdict::open_outside && followed) {
      open_outside_when_confirmed(*self->application, address);
    } else if (verdict != navigation_verdict::stay) {
      std::fprintf(stderr, "[window] stopped a navigation away from the app to %.200s\n", address.c_str());
    }
    return TRUE;
  }

  // The print dialog's "Print to File" would otherwise write into the folder the app was
  // started from; it starts where the save dialogs do.
  static gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer data) {
    auto* self = static_cast<impl*>(data);
    const auto folder = self->desktop ? self->desktop->dialog_folder() : std::nullopt;
    if (!folder) return FALSE;
    gchar* uri = g_filename_to_uri(folder->c_str(), nullptr, nullptr);
    if (!uri) return FALSE;
    GtkPrintSettings* current = webkit_print_operation_get_print_settings(operation);
    g_object_ptr<GtkPrintSettings> settings(current ? gtk_print_settings_copy(current) : gtk_print_settings_new());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_DIR, uri);
    g_free(uri);
    webkit_print_operation_set_print_settings(operation, settings.get());
    return FALSE;  // WebKit goes on to show its own dialog
  }

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer) {
    gtk_main_quit();
    return TRUE;
  }

  // The X window can also vanish without a close request (destroyed from outside).
  static void on_destroy(GtkWidget*, gpointer data) {
    static_cast<impl*>(data)->window_destroyed = true;
    gtk_main_quit();
  }

  static gboolean on_stop_signal(gpointer) {
    gtk_main_quit();
    return G_SOURCE_CONTINUE;
  }

  // Lets the page finish the task it is running (a sign-in writing its
  // session, say) before the view goes: one script round trip, bounded. A
  // page that cannot answer in time is stuck, and its web process would
  // outlive us spinning: it is ended instead.
  void settle_page() {
    auto settled = std::make_shared<bool>(false);
    g_object_ptr<GCancellable> cancel(g_cancellable_new());
    webkit_web_view_evaluate_javascript(
        view, "0", -1, nullptr, nullptr, cancel.get(),
        [](GObject* source, GAsyncResult* res, gpointer data) {
          std::unique_ptr<std::shared_ptr<bool>> flag(static_cast<std::shared_ptr<bool>*>(data));
          JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
          if (value) g_object_unref(value);
          **flag = true;
        },
        new std::shared_ptr<bool>(settled));
    if (webkit_shutdown::turn_main_loop_until([&] { return *settled; }, page_settle_limit)) return;
    std::fprintf(stderr, "[window] the page did not answer while closing; ending its web process\n");
    g_cancellable_cancel(cancel.get());
    webkit_web_view_terminate_web_process(view);
  }

  // WebKit keeps local storage in its network process. When this process
  // just exits, that helper finishes writing on its own after we are gone:
  // the next start (a restart re-executes at once) may read the profile
  // first, and a session that ends the whole process group loses the write.
  // So the view, its context and the data manager are released in order and
  // the helpers are awaited: the network process closes its databases as it
  // ends, and no web process is left running without its window.
  void close_profile() {
    for (guint& source : signal_sources) {
      if (source) g_source_remove(source);
      source = 0;
    }
    g_signal_handlers_disconnect_by_data(content, this);
    g_signal_handlers_disconnect_by_data(view, this);
    if (!window_destroyed) {
      g_signal_handlers_disconnect_by_data(window, this);
      g_signal_handlers_disconnect_by_func(window, reinterpret_cast<gpointer>(on_delete), nullptr);
      settle_page();
      gtk_widget_destroy(window);
    }
    downloads.reset();
    view_ref.reset();
    content_ref.reset();
    context_ref.reset();
    data_manager_ref.reset();
    if (!webkit_shutdown::wait_for_helpers(helpers_end_limit))
      std::fprintf(stderr, "[window] WebKit's helper processes did not end in time; recent page changes may be lost\n");
  }

  // Runs before WebKit's own handling, which still delivers the drop to the page.
  static void on_drag_data_received(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData* data, guint, guint,
                                    gpointer user) {
    auto* self = static_cast<impl*>(user);
    gchar** uris = gtk_selection_data_get_uris(data);
    if (!uris) return;
    json paths = json::array();
    for (gchar** u = uris; *u; ++u) {
      gchar* file = g_filename_from_uri(*u, nullptr, nullptr);
      if (!file) continue;
      self->application->picked().allow(file);
      paths.push_back(file);
      g_free(file);
    }
    g_strfreev(uris);
    if (!paths.empty()) self->application->page().emit("drag-drop", {{"paths", paths}});
  }
};

webkit_window::webkit_window(std::unique_ptr<impl> p) : m_impl(std::move(p)) {}

webkit_window::~webkit_window() {
  if (m_impl->desktop) m_impl->desktop->set_parent(nullptr);
  m_impl->application->page().attach(nullptr);
  m_impl->close_profile();
}

void webkit_window::deliver(const std::string& message) {
  // The message is JSON; as a JS string literal it reaches the page's receiver.
  const std::string script = "window.__QEN_NATIVE__&&window.__QEN_NATIVE__.receive(" +
                             json(message).dump(-1, ' ', false, json::error_handler_t::replace) + ")";
  webkit_web_view_evaluate_javascript(m_impl->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

result<std::unique_ptr<webkit_window>> webkit_window::create(app& application, gtk_desktop* desktop) {
  const auto& cfg = application.context().config;
  auto p = std::make_unique<impl>();
  p->application = &application;

  // The web view's profile (local storage, IndexedDB) persists in its own
  // folder, apart from the application data folder.
  auto local = app_local_data_dir(cfg.identifier);
  if (!local) return fail("Could not resolve the web view's data folder: " + local.error());
  const std::string data_dir = (local.value() / "webview" / "data").string();
  const std::string cache_dir = (local.value() / "webview" / "cache").string();
  // The profile holds the signed-in session: for this user's eyes only.
  for (const auto& folder :
       {local.value(), local.value() / "webview", std::filesystem::path(data_dir), std::filesystem::path(cache_dir)})
    if (auto made = make_private_folder(folder); !made)
      return fail("Could not create the web view's data folder " + folder.string() + ": " + made.error());
  WebKitWebsiteDataManager* data_manager = webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  p->data_manager_ref.reset(data_manager);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  p->context_ref.reset(context);
  register_app_scheme(context, application);
  p->downloads = std::make_unique<webkit_downloads>(context, application);

  p->content = webkit_user_content_manager_new();
  p->content_ref.reset(p->content);
  g_signal_connect(p->content, ("script-message-received::" + std::string(handler_name)).c_str(),
                   G_CALLBACK(impl::on_script_message), p.get());
  webkit_user_content_manager_register_script_message_handler(p->content, handler_name);

  p->view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", p->content, nullptr));
  p->view_ref.reset(WEBKIT_WEB_VIEW(g_object_ref_sink(p->view)));
  WebKitSettings* settings = webkit_web_view_get_settings(p->view);
  webkit_settings_set_enable_developer_extras(settings, cfg.window.devtools);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);
  // The page's console goes to the process's output only when asked (support, the window benchmark).
  const char* console_to_stdout = std::getenv("QEN_WEB_CONSOLE_TO_STDOUT");
  webkit_settings_set_enable_write_console_messages_to_stdout(
      settings, console_to_stdout != nullptr && std::string(console_to_stdout) == "1");

  p->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(p->window, cfg.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(p->window), cfg.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(p->window), cfg.window.width, cfg.window.height);
  set_window_icon(GTK_WINDOW(p->window));
  if (cfg.window.maximized) gtk_window_maximize(GTK_WINDOW(p->window));
  gtk_container_add(GTK_CONTAINER(p->window), GTK_WIDGET(p->view));
  g_signal_connect(p->window, "delete-event", G_CALLBACK(impl::on_delete), nullptr);
  g_signal_connect(p->window, "destroy", G_CALLBACK(impl::on_destroy), p.get());
  p->signal_sources[0] = g_unix_signal_add(SIGTERM, impl::on_stop_signal, nullptr);
  p->signal_sources[1] = g_unix_signal_add(SIGINT, impl::on_stop_signal, nullptr);
  g_signal_connect(p->view, "permission-request", G_CALLBACK(impl::on_permission_request), nullptr);
  g_signal_connect(p->view, "decide-policy", G_CALLBACK(impl::on_decide_policy), p.get());
  g_signal_connect(p->view, "print", G_CALLBACK(impl::on_print), p.get());
  if (cfg.window.file_drop)
    g_signal_connect(p->view, "drag-data-received", G_CALLBACK(impl::on_drag_data_received), p.get());
  p->desktop = desktop;
  if (desktop) desktop->set_parent(GTK_WINDOW(p->window));

  std::unique_ptr<webkit_window> w(new webkit_window(std::move(p)));
  application.page().attach(w.get());
  webkit_web_view_load_uri(w->m_impl->view, (std::string(app_origin) + "/" + cfg.window.url).c_str());
  gtk_widget_show_all(w->m_impl->window);
  return w;
}

}  // namespace qen
