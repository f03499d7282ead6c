/*
 * Turns the page's open and save calls into a checked request, shows it through the desktop
 * backend and answers with the paths chosen. Checking finishes before the backend is asked, so a
 * bad option rejects the call without a dialog. The choice arrives in a callback, which records
 * each path in the application's picked paths before it answers, so a file call the page makes on
 * receiving the answer finds its grant in place.
 */
#include "platform/dialog_service.h"

#include <set>

namespace qen {

namespace {

bool valid_extension(const std::string& ext) {
  // A star is accepted only on its own: `tar.gz` passes, `*.pdf` does not.
  if (ext == "*") return true;
  if (ext.empty() || ext.size() > 32) return false;
  for (char c : ext)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '+' || c == '.'))
      return false;
  return true;
}

result<std::vector<dialog_filter>> read_filters(const json& value) {
  constexpr const char* form = "The dialog option `filters` must be a list of {name, extensions}.";
  if (!value.is_array()) return fail(form);
  std::vector<dialog_filter> out;
  for (const auto& f : value) {
    if (!f.is_object()) return fail(form);
    dialog_filter filter;
    for (const auto& [key, v] : f.items()) {
      if (key == "name" && v.is_string()) {
        filter.name = v.get<std::string>();
      } else if (key == "extensions" && v.is_array()) {
        for (const auto& e : v) {
          if (!e.is_string() || !valid_extension(e.get<std::string>()))
            return fail("A dialog filter's extensions are plain names such as \"pdf\".");
          filter.extensions.push_back(e.get<std::string>());
        }
      } else {
        return fail(form);
      }
    }
    // Catches both an absent `extensions` key and an empty list. The name may be left out and then
    // stays empty.
    if (filter.extensions.empty()) return fail(form);
    out.push_back(std::move(filter));
  }
  return out;
}

}  // namespace

result<file_dialog_request> read_dialog_request(const json& args, file_dialog_request::kind mode) {
  file_dialog_request request;
  request.mode = mode;
  for (const auto& [key, v] : args.items())
    if (key != "options") return fail("Unknown dialog option `" + key + "`.");
  const auto options = args.find("options");
  if (options == args.end() || options->is_null()) return request;
  if (!options->is_object()) return fail("The dialog options must be an object.");

  const bool is_open = mode == file_dialog_request::kind::open;
  // In a save request these keys miss their branch below and are refused as unknown.
  static const std::set<std::string, std::less<>> open_only = {"multiple", "directory", "recursive"};
  for (const auto& item : options->items()) {
    const std::string& key = item.key();
    const json& v = item.value();
    auto must_be = [&](bool ok, const char* what) -> result<unit> {
      if (ok) return unit{};
      return fail("The dialog option `" + key + "` must be " + what + ".");
    };
    // Starts as success so that a branch without a check of its own passes the common test at the
    // end of the loop.
    result<unit> checked = unit{};
    if (key == "title") {
      checked = must_be(v.is_string(), "text");
      if (checked) request.title = v.get<std::string>();
    } else if (key == "defaultPath") {
      checked = must_be(v.is_string() || v.is_null(), "text");
      // Null and empty text both count as no default path, so a backend sees either no value or a
      // non-empty one.
      if (checked && v.is_string() && !v.get<std::string>().empty()) request.default_path = v.get<std::string>();
    } else if (key == "filters") {
      auto filters = read_filters(v);
      if (!filters) return fail(filters.error());
      request.filters = std::move(filters.value());
    } else if (key == "canCreateDirectories") {
      checked = must_be(v.is_boolean(), "true or false");
      if (checked) request.can_create_directories = v.get<bool>();
    } else if (is_open && open_only.contains(key)) {
      checked = must_be(v.is_boolean(), "true or false");
      if (checked && key == "multiple") request.multiple = v.get<bool>();
      if (checked && key == "directory") request.directory = v.get<bool>();
      // "recursive" grants a picked folder with everything below it, which
      // every picked folder already is.
    } else {
      return fail("Unknown dialog option `" + key + "`.");
    }
    if (!checked) return fail(checked.error());
  }
  // C interfaces end a string at the first zero byte, so a path holding one would be used in a
  // shortened form.
  if (request.default_path && request.default_path->find('\0') != std::string::npos)
    return fail("The dialog option `defaultPath` must be text.");
  return request;
}

bool dialog_service::handle(std::string_view op, invocation& inv, app& application) {
  file_dialog_request::kind mode;
  if (op == "open") mode = file_dialog_request::kind::open;
  else if (op == "save") mode = file_dialog_request::kind::save;
  else return false;

  auto request = read_dialog_request(inv.args, mode);
  // The return value says whether the operation is known, not whether it succeeded: a rejected
  // call has been answered and still returns true.
  if (!request) return inv.reply.reject(request.error()), true;
  // The shape of the answer follows the request, not the number of paths: with `multiple`, a
  // single chosen file still comes back as a list of one.
  const bool list = mode == file_dialog_request::kind::open && request.value().multiple;
  // A file chosen in a save dialog may be created or replaced; anything else
  // picked may only be read (or written inside, when it is a folder).
  auto answer_page = [reply = inv.reply, &application, list, mode](result<dialog_choice> chosen) {
    if (!chosen) return reply.reject(chosen.error());
    const auto& paths = chosen.value();
    // This also covers a choice with an empty list, which keeps `answer.front()` below from
    // running on an empty array.
    if (!paths || paths->empty()) return reply.resolve(nullptr);
    json answer = json::array();
    for (const auto& p : *paths) {
      if (mode == file_dialog_request::kind::save)
        application.picked().allow_saving(p);
      else
        application.picked().allow(p);
      answer.push_back(p.string());
    }
    reply.resolve(list ? answer : answer.front());
  };
  // A backend may call back after this function has returned, so the callback holds its own copy
  // of the reply. It refers to `application` by reference, which therefore has to outlive the
  // dialog.
  application.desktop().show_file_dialog(request.value(), std::move(answer_page));
  return true;
}

}  // namespace qen
