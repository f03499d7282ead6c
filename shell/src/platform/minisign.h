#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qen {

/// A minisign public key: its 8-byte key id and the Ed25519 key.
struct minisign_public_key {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
  /// The key id as minisign prints it (16 upper-case hex digits).
  std::string key_id_text() const;
};

/// Reads a public key given as the base64 of a minisign public-key file (the
/// form the build settings hold), as the file's own text, or as its key line.
result<minisign_public_key> parse_minisign_public_key(std::string_view text);

/// A parsed minisign signature file.
struct minisign_signature {
  std::array<unsigned char, 2> algorithm{};  // "ED": Ed25519 over the BLAKE2b-512 of the file
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};  // over signature ‖ trusted comment
  std::string key_id_text() const;
};

/// Reads a signature given as a minisign signature file's text or as the
/// base64 of it. Only the prehashed form ("ED") is accepted.
result<minisign_signature> parse_minisign_signature(std::string_view text);

/// BLAKE2b-512 of a stream of bytes, fed piece by piece while downloading.
class blake2b_512 {
 public:
  blake2b_512();
  ~blake2b_512();
  blake2b_512(const blake2b_512&) = delete;
  blake2b_512& operator=(const blake2b_512&) = delete;
  void update(const void* data, std::size_t size);
  /// The digest; call once.
  std::array<unsigned char, 64> finish();

 private:
  struct impl;
  std::unique_ptr<impl> m_impl;
};

/// Checks a signature against a key and the file's BLAKE2b-512 digest: the
/// key ids must match, the file signature and the global signature (which
/// covers the trusted comment) must both verify. Fails with a plain reason.
result<unit> minisign_verify(const minisign_public_key& key, const minisign_signature& sig,
                             const std::array<unsigned char, 64>& file_digest);

}  // namespace qen
