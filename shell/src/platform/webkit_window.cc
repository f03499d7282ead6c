#include "platform/webkit_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <filesystem>

#include "platform/app_paths.h"
#include "platform/gtk_desktop.h"
#include "platform/webkit_scheme.h"

namespace qen {

extern const unsigned char window_icon_png[];
extern const std::size_t window_icon_png_size;

namespace {
constexpr gsize max_message_bytes = 64ull * 1024 * 1024;
constexpr const char* handler_name = "qen";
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

  void handle_call(std::string_view text) {
    json call = json::parse(text, nullptr, false);
    if (call.is_discarded() || !call.is_object() || !call.contains("id") || !call["id"].is_number_integer()) {
      std::fprintf(stderr, "[window] dropped a malformed call\n");
      return;
    }
    responder reply(&application->page(), call["id"].get<std::int64_t>());
    if (!call.contains("cmd") || !call["cmd"].is_string()) return reply.reject("Malformed call: the command name is missing.");
    json args = call.contains("args") ? call["args"] : json::object();
    if (!args.is_object()) return reply.reject("Malformed call: the arguments must be an object.");
    application->route(
        invocation{call["cmd"].get<std::string>(), std::move(args), caller{"main", shows_embedded_content()}, reply});
  }

  static void on_destroy(GtkWidget*, gpointer) { gtk_main_quit(); }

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
  WebKitWebsiteDataManager* data_manager =
      webkit_website_data_manager_new("base-data-directory", data_dir.c_str(), "base-cache-directory",
                                      cache_dir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
  g_object_unref(data_manager);
  register_app_scheme(context, application);

  p->content = webkit_user_content_manager_new();
  g_signal_connect(p->content, ("script-message-received::" + std::string(handler_name)).c_str(),
                   G_CALLBACK(impl::on_script_message), p.get());
  webkit_user_content_manager_register_script_message_handler(p->content, handler_name);

  p->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                         p->content, nullptr));
  g_object_unref(context);
  WebKitSettings* settings = webkit_web_view_get_settings(p->view);
  webkit_settings_set_enable_developer_extras(settings, cfg.window.devtools);
  webkit_settings_set_javascript_can_access_clipboard(settings, TRUE);

  p->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(p->window, cfg.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(p->window), cfg.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(p->window), cfg.window.width, cfg.window.height);
  set_window_icon(GTK_WINDOW(p->window));
  if (cfg.window.maximized) gtk_window_maximize(GTK_WINDOW(p->window));
  gtk_container_add(GTK_CONTAINER(p->window), GTK_WIDGET(p->view));
  g_signal_connect(p->window, "destroy", G_CALLBACK(impl::on_destroy), nullptr);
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
