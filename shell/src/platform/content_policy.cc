#include "platform/content_policy.h"

#include <algorithm>
#include <regex>

#include "platform/assets.h"

namespace qen {

namespace {

bool plain_origin(const std::string& origin) {
  static const std::regex pattern(
      R"(^(https?|wss?|app)://[A-Za-z0-9.-]+(:[0-9]{1,5})?$|^(https?|wss?)://\[[0-9A-Fa-f:.]+\](:[0-9]{1,5})?$)");
  return std::regex_match(origin, pattern);
}

bool plain_script_hash(const std::string& hash) {
  static const std::regex pattern(R"(^'sha256-[A-Za-z0-9+/]+=*'$)");
  return std::regex_match(hash, pattern);
}

// The origins listed by the page's build; none when the file is missing or odd.
std::vector<std::string> server_origins(const asset_table* assets) {
  std::vector<std::string> out;
  if (!assets) return out;
  const auto text = load_asset(*assets, "/server-origins.json");
  if (!text) return out;
  const json list = json::parse(*text, nullptr, false);
  if (!list.is_array()) return out;
  for (const auto& item : list)
    if (item.is_string() && plain_origin(item.get<std::string>())) out.push_back(item.get<std::string>());
  return out;
}

// One directive: its name and each source once, in the order first named.
class directive {
 public:
  explicit directive(std::string name) : m_text(std::move(name)) {}
  directive& add(const std::string& source) {
    if (std::find(m_seen.begin(), m_seen.end(), source) == m_seen.end()) {
      m_seen.push_back(source);
      m_text += " " + source;
    }
    return *this;
  }
  directive& add(const std::vector<std::string>& sources) {
    for (const auto& s : sources) add(s);
    return *this;
  }
  const std::string& text() const { return m_text; }

 private:
  std::string m_text;
  std::vector<std::string> m_seen;
};

}  // namespace

std::string origin_of(const std::string& address) {
  static const std::regex pattern(R"(^(https?://[^/?#@]+)([/?#]|$))");
  std::smatch match;
  if (!std::regex_search(address, match, pattern) || !plain_origin(match[1].str())) return "";
  return match[1].str();
}

std::string content_security_policy(const app_context& context, const std::vector<std::string>& own_sources,
                                    const std::vector<std::string>& extra_servers) {
  auto servers = server_origins(context.assets);
  for (const auto& address : extra_servers) {
    const auto origin = origin_of(address);
    if (origin.empty()) continue;
    servers.push_back(origin);
    servers.push_back("ws" + origin.substr(4));  // http → ws, https → wss
  }
  std::vector<std::string> web_servers, own;
  for (const auto& s : servers)
    if (s.starts_with("http")) web_servers.push_back(s);
  for (const auto& s : own_sources)
    if (plain_origin(s)) own.push_back(s);
  // How 'self' matches a custom scheme differs between engines and their
  // versions, so the window names its own app:// origin beside it wherever
  // 'self' stands: its assets are allowed either way, and nothing else is.
  std::vector<std::string> self = {"'self'"};
  for (const auto& s : own)
    if (s.starts_with("app://")) self.push_back(s);
  std::vector<std::string> hashes;
  for (const auto& h : context.script_hashes)
    if (plain_script_hash(h)) hashes.push_back(h);

  // The relaxations each carry a library of the page (web/README.md,
  // "Libraries"): the PDF layout engine is WebAssembly read from a data:
  // address, so WebAssembly may compile ('wasm-unsafe-eval'; JavaScript eval
  // stays refused) and data: may be fetched; a picture picked and cropped is
  // read back from its blob: address before it is sent; React's style attributes and the
  // widgets' own <style> elements need inline styles.
  const directive directives[] = {
      directive("default-src").add(self),
      directive("script-src").add(self).add("'wasm-unsafe-eval'").add(hashes),
      directive("style-src").add(self).add("'unsafe-inline'"),
      directive("img-src").add(self).add("data:").add("blob:").add(web_servers),
      directive("font-src").add(self).add("data:"),
      directive("media-src").add(self).add("data:").add("blob:"),
      directive("connect-src").add(self).add("data:").add("blob:").add(servers).add(own),
      directive("worker-src").add(self).add("blob:"),
      directive("object-src").add("'none'"),
      directive("base-uri").add("'none'"),
      directive("form-action").add("'none'"),
      directive("frame-ancestors").add("'none'"),
  };
  std::string policy;
  for (const auto& d : directives) policy += (policy.empty() ? "" : "; ") + d.text();
  return policy;
}

}  // namespace qen
