#pragma once
#include <string>
#include <string_view>

namespace qen {

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or
/// code points past U+10FFFF).
bool is_valid_utf8(std::string_view text);

/// `bytes` as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace qen
