#include "platform/webkit_scheme.h"

#include <string>

#include "platform/assets.h"
#include "platform/content_policy.h"

namespace qen {

namespace {

// Shared by all requests of one context and only read by them; `application` is borrowed and must
// outlive the registration.
struct scheme_state {
  app* application;
  std::string policy;  // the Content-Security-Policy of every response
};

void on_app_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* state = static_cast<const scheme_state*>(data);
  app* application = state->application;
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // The encoded flag leaves percent escapes in the path as they are, so the asset lookup receives
  // them undecoded.
  GUri* parsed = g_uri_parse(uri, static_cast<GUriFlags>(G_URI_FLAGS_ENCODED), nullptr);
  // An address that does not parse, or names another host, skips the lookup and gets the same
  // error as a missing asset.
  const bool ours = parsed && g_strcmp0(g_uri_get_host(parsed), "localhost") == 0;
  std::string path = parsed ? g_uri_get_path(parsed) : "/";
  if (parsed) g_uri_unref(parsed);

  std::optional<served_asset> asset;
  if (ours) asset = resolve_asset(*application->context().assets, path);
  if (!asset) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  const gsize size = asset->body.size();
  // The body is copied because `asset` ends with this function while WebKit may still be reading
  // the stream; the GBytes owns the copy and frees it.
  GBytes* bytes = g_bytes_new_take(g_memdup2(asset->body.data(), size), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_content_type(response, asset->mime_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Security-Policy", state->policy.c_str());
  soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
  // The headers replace the response's own, so its type is named again.
  soup_message_headers_replace(headers, "Content-Type", asset->mime_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only our own references; the objects live on for as long as WebKit holds its own.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, app& application) {
  // The same policy as the loopback host's; the window's own origin is app://localhost.
  auto* state = new scheme_state{&application, content_security_policy(application.context(), {app_origin})};
  // WebKit owns `state` from here and frees it through the last argument.
  webkit_web_context_register_uri_scheme(context, "app", on_app_request, state,
                                         [](gpointer data) { delete static_cast<scheme_state*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace qen
