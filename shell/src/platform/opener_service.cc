/*
 * Opens addresses in the desktop's default program and shows files in the file manager on the
 * page's request. check_openable_url holds the rules for addresses and is shared with
 * judge_navigation, so a link followed in the window and an open_url request are judged alike.
 * Each request is validated in full before the desktop is called. The reply may come later than
 * handle() returns: from the user's answer to a confirmation, or from the background task that
 * reveals files.
 */
#include "platform/opener_service.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "platform/navigation_policy.h"
#include "platform/page_paths.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t max_url_length = 8192;
constexpr std::array<std::string_view, 4> openable_schemes = {"http", "https", "mailto", "tel"};

// Keeps error messages short when the address is long: at most its first 200 bytes, then an
// ellipsis.
std::string shown(std::string_view url) {
  std::string s(url.substr(0, 200));
  if (url.size() > 200) s += "…";
  return s;
}

// Folds ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(g_ascii_tolower(c)); });
  return out;
}

// Whether a mailto address asks the mail program to attach a file: Thunderbird
// and others honour "attach" / "attachment", which would send a local file.
bool mailto_attaches(std::string_view url) {
  const auto query = url.find('?');
  if (query == std::string_view::npos) return false;
  std::string_view rest = url.substr(query + 1);
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    const std::string raw_key(pair.substr(0, pair.find('=')));
    // Keys are decoded before comparing, or an escaped letter would hide them: in
    // "?subject=x&%41ttach=/f" the second key decodes to "Attach" and lowers to "attach", a match.
    // Decoding returns null for a malformed escape, and then the raw key is compared.
    gchar* decoded = g_uri_unescape_string(raw_key.c_str(), nullptr);
    const std::string key = lower(decoded ? decoded : raw_key);
    g_free(decoded);
    if (key == "attach" || key == "attachment") return true;
    if (amp == std::string_view::npos) break;
    rest.remove_prefix(amp + 1);
  }
  return false;
}

}  // namespace

// The checks run from cheap to costly, and later ones rely on earlier ones. The first group shares
// one message; the checks particular to web and mail addresses name their own reason.
result<unit> check_openable_url(std::string_view url, const permission_set& permissions) {
  const std::string refused = "The address " + shown(url) + " cannot be opened: only http, https, mailto and tel addresses are.";
  if (url.empty() || url.size() > max_url_length) return fail(refused);
  // Refuses spaces, control characters and DEL anywhere in the address, including an embedded NUL
  // that would cut short the C string parsed below. Bytes from 0x80 up pass.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return fail(refused);
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return fail(refused);
  const std::string scheme = lower(url.substr(0, colon));
  if (std::find(openable_schemes.begin(), openable_schemes.end(), scheme) == openable_schemes.end()) return fail(refused);
  // The fixed scheme list and the configured scope must both agree. One matching pattern is
  // enough; with no patterns, every address is refused.
  bool in_scope = false;
  for (const auto& pattern : permissions.opener_scope()) in_scope = in_scope || glob_match(pattern, url);
  if (!in_scope) return fail(refused);
  if (scheme == "http" || scheme == "https") {
    const std::string text(url);
    GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
    const bool has_host = uri && g_uri_get_host(uri) && *g_uri_get_host(uri);
    // A user name before the host ("https://bank.example@evil.example") only
    // serves to disguise where the link leads.
    const bool has_userinfo = uri && g_uri_get_userinfo(uri);
    if (uri) g_uri_unref(uri);
    if (!has_host) return fail("The address " + shown(url) + " is not a valid web address.");
    if (has_userinfo)
      return fail("The address " + shown(url) + " cannot be opened: it carries a user name or password.");
  }
  if (scheme == "mailto" && mailto_attaches(url))
    return fail("The address " + shown(url) + " cannot be opened: it asks to attach a file.");
  return unit{};
}

// Returns true once the operation is recognised, even if it was rejected: `return reject(...),
// true` sends the error and reports the request as handled in one statement.
bool opener_service::handle(std::string_view op, invocation& inv, app& application) {
  if (op == "open_url") {
    const auto url = inv.args.find("url");
    if (url == inv.args.end() || !url->is_string()) return inv.reply.reject("An address (`url`) is required."), true;
    // Refused rather than ignored, so the page does not believe its chosen program was used.
    if (const auto with = inv.args.find("with"); with != inv.args.end() && !with->is_null())
      return inv.reply.reject("Opening an address with a chosen program is not supported."), true;
    const std::string& address = url->get_ref<const std::string&>();
    if (auto ok = check_openable_url(address, application.context().permissions); !ok)
      return inv.reply.reject(ok.error()), true;
    const auto confirm = inv.args.find("confirm");
    if (confirm != inv.args.end() && !confirm->is_null() && !confirm->is_boolean())
      return inv.reply.reject("`confirm` must be true or false."), true;
    // A link the user followed in the page: the window would have asked before leaving the app.
    if (confirm != inv.args.end() && confirm->is_boolean() && confirm->get<bool>()) {
      // Resolves to true when the address was opened and false when the user declined; only a
      // failed opening rejects. The callback owns its reply and shortened address because it may
      // run after `inv` is gone.
      open_outside_when_confirmed(application, address,
                                  [reply = inv.reply, what = shown(address)](result<bool> opened) {
                                    if (opened)
                                      reply.resolve(opened.value());
                                    else
                                      reply.reject("Could not open " + what + ": " + opened.error());
                                  });
      return true;
    }
    // Without `confirm` the user is not asked, and success resolves to null instead of a boolean.
    auto opened = application.desktop().open_url(address);
    if (!opened) return inv.reply.reject("Could not open " + shown(address) + ": " + opened.error()), true;
    inv.reply.resolve(nullptr);
  } else if (op == "reveal_item_in_dir") {
    // `path` and `paths` may be given together and are merged, skipping entries that are not text:
    // path "/a" with paths ["/b", 3] gives "/a" and "/b".
    std::vector<fs::path> paths;
    if (const auto p = inv.args.find("path"); p != inv.args.end() && p->is_string()) paths.emplace_back(p->get<std::string>());
    if (const auto ps = inv.args.find("paths"); ps != inv.args.end() && ps->is_array())
      for (const auto& p : *ps)
        if (p.is_string()) paths.emplace_back(p.get<std::string>());
    if (paths.empty()) return inv.reply.reject("A path to show is required."), true;
    for (const auto& p : paths) {
      // Refused before anything is looked up: the answer never tells whether
      // a path outside the rule exists.
      if (auto allowed = check_page_read(application, p.string(), "Showing"); !allowed)
        return inv.reply.reject(allowed.error()), true;
      // The error_code overload makes a failed lookup count as "not there" instead of throwing.
      std::error_code ec;
      if (!fs::exists(p, ec)) return inv.reply.reject("There is no file or folder at " + p.string() + "."), true;
    }
    // Reached only when each path has passed both checks, so one bad path in the list means none
    // is shown.
    application.tasks().spawn([reply = inv.reply, &application, paths] {
      // Stops at the first failure; paths already revealed stay open, and the reply names the one
      // that failed.
      for (const auto& p : paths)
        if (auto shown_ok = application.desktop().reveal(p); !shown_ok)
          return reply.reject("Could not show " + p.string() + ": " + shown_ok.error());
      reply.resolve(nullptr);
    });
  } else {
    return false;
  }
  return true;
}

}  // namespace qen
