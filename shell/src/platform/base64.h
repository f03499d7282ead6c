#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qen {

/// Standard base64 (RFC 4648, with padding) of `bytes`.
std::string base64_encode(std::string_view bytes);

/// Decodes standard base64 strictly: only the alphabet, padding only at the
/// end, length a multiple of four. Anything else answers nothing, so corrupt
/// input never turns silently into different bytes.
std::optional<std::string> base64_decode(std::string_view text);

/// Lower-case hexadecimal of `size` bytes, two digits each.
std::string hex_encode(const unsigned char* bytes, std::size_t size);

}  // namespace qen
