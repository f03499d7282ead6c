/*
 * Turns message text from the page into a call and sends it on its way. route_page_call hands the
 * text to read_page_call, whose result holds either a call, or an error with or without the id to
 * answer; that decides between routing, rejecting and a line on standard error. Both readers parse
 * through parse_bounded, which reports nesting past the limit in a flag beside the value.
 */
#include "platform/page_call.h"

#include <cstdio>

#include "platform/app.h"

namespace qen {

namespace {

std::string too_deep_message() {
  return "The call was refused: its arguments nest deeper than " + std::to_string(max_page_json_depth) + " levels.";
}

// The callback form of the parser keeps its own stack; a container past the
// bound is skipped as it is read, so nothing deep is ever built.
json parse_bounded(std::string_view text, bool& too_deep) {
  too_deep = false;
  return json::parse(
      text,
      [&too_deep](int depth, json::parse_event_t event, json&) {
        const bool opens = event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        // The outermost container has depth 0, so depths 0 to 63 are kept and the 65th nested
        // container is the first one skipped.
        if (opens && depth >= max_page_json_depth) {
          too_deep = true;
          return false;
        }
        return true;
      },
      false);
}

}  // namespace

result<json> parse_page_json(std::string_view text) {
  bool too_deep = false;
  json value = parse_bounded(text, too_deep);
  // The parser runs with exceptions off and marks a syntax error by a discarded value. Skipped
  // containers leave a valid value behind, which is why the flag needs its own check.
  if (value.is_discarded()) return fail("The message is not valid JSON.");
  if (too_deep) return fail(too_deep_message());
  return value;
}

page_call_reading read_page_call(std::string_view text) {
  bool too_deep = false;
  json message = parse_bounded(text, too_deep);
  page_call_reading out;
  if (message.is_discarded() || !message.is_object()) {
    out.error = "not a JSON object";
    return out;
  }
  const auto id = message.find("id");
  if (id == message.end() || !id->is_number_integer()) {
    out.error = "no call id";
    return out;
  }
  // Set before the remaining checks so that each later refusal can settle this call on the page.
  out.refused_id = id->get<std::int64_t>();
  if (too_deep) {
    out.error = too_deep_message();
    return out;
  }
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) {
    out.error = "Malformed call: the command name is missing.";
    return out;
  }
  page_call call{out.refused_id.value(), cmd->get<std::string>(), json::object()};
  if (const auto args = message.find("args"); args != message.end()) {
    if (!args->is_object()) {
      out.error = "Malformed call: the arguments must be an object.";
      return out;
    }
    call.args = std::move(*args);
  }
  // A reading with a call carries no refused id; up to here the id stood for a refusal.
  out.refused_id.reset();
  out.call = std::move(call);
  return out;
}

void route_page_call(app& application, std::string_view text, bool embedded, const char* door) {
  auto reading = read_page_call(text);
  if (reading.call) {
    auto& call = *reading.call;
    responder reply(&application.page(), call.id);
    return application.route(invocation{std::move(call.cmd), std::move(call.args), caller{"main", embedded}, reply});
  }
  if (reading.refused_id) return responder(&application.page(), *reading.refused_id).reject(reading.error);
  std::fprintf(stderr, "[%s] dropped a malformed call (%s)\n", door, reading.error.c_str());
}

}  // namespace qen
