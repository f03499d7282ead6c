#pragma once
#include <string>
#include <string_view>

#include "platform/app.h"
#include "platform/result.h"

namespace qen {

/// The system's own twelve commands. Recognises a name, reads its arguments
/// in order, runs `greet`, `pause_download` and `cancel_download` at once and
/// the others as tasks. Returns false for a name it does not know.
bool invoke_handler(invocation& inv, app& application);

/// The greeting `greet` answers.
std::string greeting(std::string_view name);

/// Argument decoding, shared with the tests: the first failing key decides.
result<std::string> read_text_arg(const json& args, std::string_view command, const char* key);
result<std::uint64_t> read_u64_arg(const json& args, std::string_view command, const char* key);

}  // namespace qen
