/*
 * Answers the page's path questions as text, or as a boolean for is_absolute. The handler reads
 * its arguments through text and text_list, whose failures become the rejection message, works on
 * the path, and passes most results through normalized. Only resolve_directory and resolve depend
 * on the system's folders or the working folder; the other operations look at the text of the path
 * alone.
 */
#include "platform/path_service.h"

#include <filesystem>

#include "platform/app_paths.h"

namespace qen {

namespace fs = std::filesystem;

namespace {

// The names are matched exactly, case included. AppData and AppConfig give the same folder, and
// AppCache is the one name that gets the identifier appended here.
result<fs::path> resolve_named_directory(const std::string& name, std::string_view identifier) {
  if (name == "AppData" || name == "AppConfig") return app_data_dir(identifier);
  if (name == "AppLocalData") return app_local_data_dir(identifier);
  if (name == "AppCache") {
    auto base = base_dir(base_directory::cache);
    if (!base) return base;
    return base.value() / identifier;
  }
  if (name == "Home") return base_dir(base_directory::home);
  if (name == "Temp") return base_dir(base_directory::temp);
  if (name == "Download") return base_dir(base_directory::download);
  if (name == "Document") return base_dir(base_directory::document);
  if (name == "Data") return base_dir(base_directory::data);
  if (name == "Config") return base_dir(base_directory::config);
  if (name == "LocalData") return base_dir(base_directory::local_data);
  return fail("Unknown directory " + name);
}

result<std::string> text(const json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return fail(std::string("missing required text ") + key);
  return it->get<std::string>();
}

result<std::vector<std::string>> text_list(const json& args, const char* key) {
  const auto it = args.find(key);
  if (it == args.end() || !it->is_array()) return fail(std::string("missing required list ") + key);
  std::vector<std::string> out;
  for (const auto& p : *it) {
    if (!p.is_string()) return fail(std::string(key) + " must hold only text");
    out.push_back(p.get<std::string>());
  }
  return out;
}

// Gives one spelling per path without touching the disk: "a/b/.." becomes "a/" and then "a", a
// lone "/" keeps its slash, and an empty path becomes ".".
std::string normalized(const fs::path& p) {
  std::string s = p.lexically_normal().string();
  if (s.size() > 1 && s.back() == '/') s.pop_back();
  return s.empty() ? "." : s;
}

}  // namespace

bool path_service::handle(std::string_view op, invocation& inv, app& application) {
  const json& args = inv.args;
  auto reject = [&](const std::string& m) { inv.reply.reject(m); };

  if (op == "resolve_directory") {
    auto dir = text(args, "directory");
    // The comma expression rejects and then returns true: the operation was recognised, so the
    // call counts as handled even though it failed.
    if (!dir) return reject(dir.error()), true;
    auto base = resolve_named_directory(dir.value(), application.context().config.identifier);
    if (!base) return reject(base.error()), true;
    fs::path out = base.value();
    // A "path" that is absent, not text or empty leaves the folder itself as the answer.
    if (auto sub = args.find("path"); sub != args.end() && sub->is_string() && !sub->get<std::string>().empty())
      out /= sub->get<std::string>();
    inv.reply.resolve(normalized(out));
  } else if (op == "join" || op == "resolve") {
    auto parts = text_list(args, "paths");
    if (!parts) return reject(parts.error()), true;
    // The two operations differ only in their start: with the working folder /home/u, the parts
    // "a" and "../b" resolve to /home/u/b but join to "b".
    fs::path out = op == "resolve" ? fs::current_path() : fs::path();
    for (const auto& p : parts.value()) out /= p;
    inv.reply.resolve(normalized(out));
  } else if (op == "normalize" || op == "dirname" || op == "basename" || op == "extname" || op == "is_absolute") {
    auto path = text(args, "path");
    if (!path) return reject(path.error()), true;
    const fs::path p(path.value());
    if (op == "normalize") {
      inv.reply.resolve(normalized(p));
    } else if (op == "dirname") {
      inv.reply.resolve(p.parent_path().string());
    } else if (op == "basename") {
      // Normalizing first drops a trailing slash, after which filename() would be empty:
      // "a/b.txt/" gives "b.txt".
      std::string base = fs::path(normalized(p)).filename().string();
      if (auto ext = args.find("ext"); ext != args.end() && ext->is_string()) {
        const auto& e = ext->get_ref<const std::string&>();
        // The suffix is compared as plain text, dot included: "report.pdf" with ".pdf" gives
        // "report", while "pdf" leaves "report.".
        if (!e.empty() && base.ends_with(e)) base.erase(base.size() - e.size());
      }
      inv.reply.resolve(base);
    } else if (op == "extname") {
      const std::string ext = p.extension().string();
      if (ext.empty()) return reject("The path has no extension"), true;
      // extension() starts with the dot, which is cut off here: "a.tar.gz" gives "gz". A name such
      // as ".profile" has no extension and was rejected above.
      inv.reply.resolve(ext.substr(1));
    } else {
      inv.reply.resolve(p.is_absolute());
    }
  } else {
    // No reply has been sent at this point; false tells the caller that the operation is unknown
    // here.
    return false;
  }
  return true;
}

}  // namespace qen
