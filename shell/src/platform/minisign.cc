/*
 * Parses minisign public keys and signature files and checks a signature against a file's
 * BLAKE2b-512 digest with OpenSSL. Both parsers trim the input, undo an outer base64 layer if
 * there is one, split the text into lines, and copy fixed-size fields out of the decoded records.
 * A caller hashes the file through blake2b_512, then hands the result of finish() with the parsed
 * key and signature to minisign_verify. Malformed text and failed checks come back as fail()
 * results with a readable reason.
 */
#include "platform/minisign.h"

#include <openssl/evp.h>

#include <cstring>
#include <vector>

#include "platform/base64.h"

namespace qen {

namespace {

// The returned views point into `text`, so the string behind it must outlive them. Blank lines at
// the end are dropped, because the parsers compare exact line counts; blank lines in the middle
// stay and count. "a\r\nb\n\n" gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    auto nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// minisign prints a key id as the little-endian number it stores.
std::string key_id_hex(const std::array<unsigned char, 8>& id) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  // Runs from the last stored byte to the first: bytes 01 02 03 04 05 06 07 08 come out as
  // "0807060504030201".
  for (int i = 7; i >= 0; --i) {
    out.push_back(hex[id[static_cast<std::size_t>(i)] >> 4]);
    out.push_back(hex[id[static_cast<std::size_t>(i)] & 15]);
  }
  return out;
}

constexpr std::string_view untrusted_prefix = "untrusted comment:";
// The space belongs to the prefix, so it is cut off with it and is not part of the comment that
// the global signature covers.
constexpr std::string_view trusted_prefix = "trusted comment: ";

// `sig` must point to 64 readable bytes. An OpenSSL failure counts as "does not verify".
bool ed25519_verify(const std::array<unsigned char, 32>& key, const unsigned char* sig, const unsigned char* msg,
                    std::size_t size) {
  EVP_PKEY* pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size());
  if (!pkey) return false;
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  // The digest argument is null because Ed25519 does its own hashing, and OpenSSL offers it only
  // through the one-shot EVP_DigestVerify. Both free calls below accept null, so a failed context
  // allocation needs no path of its own.
  bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1 &&
            EVP_DigestVerify(ctx, sig, 64, msg, size) == 1;
  EVP_MD_CTX_free(ctx);
  EVP_PKEY_free(pkey);
  return ok;
}

}  // namespace

std::string minisign_public_key::key_id_text() const { return key_id_hex(key_id); }
std::string minisign_signature::key_id_text() const { return key_id_hex(key_id); }

result<minisign_public_key> parse_minisign_public_key(std::string_view text) {
  text = trim(text);
  std::string file_text(text);
  if (!text.starts_with(untrusted_prefix)) {
    // The build settings hold the whole key file as base64 (one line).
    if (auto decoded = base64_decode(text); decoded && decoded->starts_with(untrusted_prefix)) file_text = *decoded;
  }
  // Views `file_text`, which must stay unchanged from here on. Text that neither is nor decodes to
  // a commented key file is taken as the bare key line.
  std::string_view key_line = file_text;
  if (key_line.starts_with(untrusted_prefix)) {
    const auto lines = lines_of(file_text);
    if (lines.size() != 2) return fail("a public-key file has a comment line and one key line");
    key_line = lines[1];
  }
  const auto raw = base64_decode(trim(key_line));
  // 42 bytes are 2 of algorithm, 8 of key id and 32 of key, which gives the offsets 0, 2 and 10
  // used below. The size check must come before those copies.
  if (!raw || raw->size() != 42) return fail("the key line is not a minisign public key");
  if (raw->compare(0, 2, "Ed") != 0) return fail("the key is not an Ed25519 minisign key");
  minisign_public_key key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

result<minisign_signature> parse_minisign_signature(std::string_view text) {
  text = trim(text);
  std::string file_text(text);
  if (!text.starts_with(untrusted_prefix)) {
    auto decoded = base64_decode(text);
    if (!decoded || !decoded->starts_with(untrusted_prefix))
      return fail("the signature is neither a minisign signature file nor its base64");
    file_text = *decoded;
  }
  const auto lines = lines_of(file_text);
  // In order: untrusted comment, signature, trusted comment, global signature. The exact count
  // makes the indexes 1 to 3 below valid.
  if (lines.size() != 4) return fail("a minisign signature file has four lines");
  if (!lines[2].starts_with(trusted_prefix)) return fail("the signature's trusted comment line is missing");

  const auto sig = base64_decode(trim(lines[1]));
  // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature.
  if (!sig || sig->size() != 74) return fail("the signature line is not a minisign signature");
  const auto global = base64_decode(trim(lines[3]));
  if (!global || global->size() != 64) return fail("the global signature line is not a minisign signature");

  minisign_signature out;
  std::memcpy(out.algorithm.data(), sig->data(), 2);
  if (sig->compare(0, 2, "ED") != 0) {
    // Legacy signatures sign the whole file in one piece; releases are signed prehashed.
    if (sig->compare(0, 2, "Ed") == 0) return fail("legacy (not prehashed) minisign signatures are not accepted");
    return fail("the signature uses an unknown algorithm");
  }
  std::memcpy(out.key_id.data(), sig->data() + 2, 8);
  std::memcpy(out.signature.data(), sig->data() + 10, 64);
  // Kept byte for byte, without trimming, since the global signature is checked over exactly these
  // bytes.
  out.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
  std::memcpy(out.global_signature.data(), global->data(), 64);
  return out;
}

struct blake2b_512::impl {
  EVP_MD_CTX* ctx = nullptr;
};

blake2b_512::blake2b_512() : m_impl(std::make_unique<impl>()) {
  m_impl->ctx = EVP_MD_CTX_new();
  if (m_impl->ctx) EVP_DigestInit_ex(m_impl->ctx, EVP_blake2b512(), nullptr);
}

// The context is a raw OpenSSL pointer that the unique_ptr around impl does not free.
blake2b_512::~blake2b_512() { EVP_MD_CTX_free(m_impl->ctx); }

void blake2b_512::update(const void* data, std::size_t size) {
  if (m_impl->ctx) EVP_DigestUpdate(m_impl->ctx, data, size);
}

std::array<unsigned char, 64> blake2b_512::finish() {
  std::array<unsigned char, 64> out{};
  unsigned int len = 0;
  // Finalising ends the context's use: it takes no further update() without a new init.
  if (m_impl->ctx) EVP_DigestFinal_ex(m_impl->ctx, out.data(), &len);
  return out;
}

result<unit> minisign_verify(const minisign_public_key& key, const minisign_signature& sig,
                             const std::array<unsigned char, 64>& file_digest) {
  // Comparing the ids first turns a signature made with another key into a message naming both
  // ids, instead of a bare verification failure.
  if (key.key_id != sig.key_id)
    return fail("it was signed with key " + sig.key_id_text() + ", but this build trusts key " + key.key_id_text());
  // The signed message is the 64-byte digest, not the file itself. That fits because the signature
  // parser lets only the prehashed "ED" form through.
  if (!ed25519_verify(key.key, sig.signature.data(), file_digest.data(), file_digest.size()))
    return fail("the file's signature does not verify");
  // The global signature covers the 64 signature bytes followed by the comment, so a 20-byte
  // comment makes an 84-byte message. This ties the comment to this one signature: a comment taken
  // from another signature file fails here.
  std::vector<unsigned char> signed_comment(sig.signature.begin(), sig.signature.end());
  signed_comment.insert(signed_comment.end(), sig.trusted_comment.begin(), sig.trusted_comment.end());
  if (!ed25519_verify(key.key, sig.global_signature.data(), signed_comment.data(), signed_comment.size()))
    return fail("the signature's trusted comment does not verify");
  return unit{};
}

}  // namespace qen
