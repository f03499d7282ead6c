#include "platform/navigation_policy.h"

#include <glib.h>

#include <cstdio>

#include "platform/opener_service.h"

namespace qen {

namespace {

constexpr std::string_view own_origin = "app://localhost";

// Whether `uri` starts with `prefix`, the scheme compared without regard to case as URLs do.
bool starts_with_nocase(std::string_view uri, std::string_view prefix) {
  return uri.size() >= prefix.size() && g_ascii_strncasecmp(uri.data(), prefix.data(), prefix.size()) == 0;
}

// The embedded assets: "app://localhost" itself, or followed by a path, query or fragment. A
// longer host ("app://localhost.evil") or a user part ("app://localhost@evil") is another place.
bool is_own_page(std::string_view uri) {
  if (!starts_with_nocase(uri, own_origin)) return false;
  const std::string_view rest = uri.substr(own_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

}  // namespace

navigation_verdict judge_navigation(std::string_view uri, const permission_set& permissions) {
  if (is_own_page(uri)) return navigation_verdict::stay;
  // Print frames start blank; a picture or PDF the page made is shown from its own blob.
  if (uri == "about:blank" || uri == "about:srcdoc") return navigation_verdict::stay;
  if (starts_with_nocase(uri, "blob:") && is_own_page(uri.substr(5))) return navigation_verdict::stay;
  if (check_openable_url(uri, permissions)) return navigation_verdict::open_outside;
  return navigation_verdict::refuse;
}

void open_outside_when_confirmed(app& application, const std::string& url, std::function<void(result<bool>)> done) {
  application.desktop().confirm_open_url(url, [&application, url, done = std::move(done)](bool agreed) {
    if (!agreed) {
      if (done) done(false);
      return;
    }
    auto opened = application.desktop().open_url(url);
    if (!opened) {
      std::fprintf(stderr, "[navigation] could not open %s: %s\n", url.c_str(), opened.error().c_str());
      if (done) done(fail(opened.error()));
      return;
    }
    if (done) done(true);
  });
}

}  // namespace qen
