#pragma once
// The ".mirevaldbackup" file: a 34-byte header ("MRVB", version, key mode,
// salt, nonce), the AES-256-GCM ciphertext of the database file and the
// 16-byte tag. The header is not authenticated; the tag covers the ciphertext.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace qen {

inline constexpr std::size_t backup_header_size = 34;
inline constexpr std::size_t backup_tag_size = 16;
inline constexpr std::size_t backup_salt_size = 16;
inline constexpr std::size_t backup_nonce_size = 12;
inline constexpr std::size_t backup_key_size = 32;
inline constexpr std::size_t backup_key_mode_offset = 5;
inline constexpr std::size_t backup_salt_offset = 6;
inline constexpr std::size_t backup_nonce_offset = 22;
inline constexpr std::uint8_t backup_format_version = 1;
inline constexpr int backup_pbkdf2_iterations = 210'000;

/// Which key locks a backup (the header's key mode byte).
enum class backup_key_mode : std::uint8_t { passphrase = 0, device = 1 };

using backup_key = std::array<std::uint8_t, backup_key_size>;
using backup_salt = std::array<std::uint8_t, backup_salt_size>;

/// Receives the next piece of a backup file being produced.
using backup_sink = std::function<result<unit>(std::span<const std::uint8_t>)>;

/// Fills `out` from the system's random source; fails with OpenSSL's reason.
result<unit> random_bytes(std::span<std::uint8_t> out);

/// PBKDF2-HMAC-SHA-256, 210,000 iterations, over the passphrase's bytes as given.
backup_key derive_passphrase_key(std::string_view passphrase, const backup_salt& salt);

/// Encrypts `plaintext` under a fresh nonce and streams the whole file to
/// `sink` in pieces of at most 1 MiB: header, ciphertext, tag. A sink failure
/// ends the call with that failure; a cipher failure has the code
/// errc::encryption_failed and the message "Encryption failed: {}".
result<unit> encrypt_backup_to(const backup_key& key, std::span<const std::uint8_t> plaintext,
                               const backup_salt& salt, backup_key_mode mode, const backup_sink& sink);

/// The same file as one buffer.
result<std::vector<std::uint8_t>> encrypt_backup(const backup_key& key, std::span<const std::uint8_t> plaintext,
                                                 const backup_salt& salt, backup_key_mode mode);

/// Checks the header, authenticates and decrypts. The key mode byte is not
/// read: the caller has chosen the key. No plaintext is returned unless the
/// tag matches.
result<std::vector<std::uint8_t>> decrypt_backup(const backup_key& key, std::span<const std::uint8_t> file);

/// The same tests and messages, decrypting inside `file` itself (no second
/// buffer of the database's size): on success the plaintext is the returned
/// view into `file`; on failure the body of `file` is wiped.
result<std::span<const std::uint8_t>> decrypt_backup_in_place(const backup_key& key, std::span<std::uint8_t> file);

}  // namespace qen
