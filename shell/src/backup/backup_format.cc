/*
 * Produces and opens encrypted backup files with AES-256-GCM. Encryption builds the header with a
 * fresh nonce, then passes header, ciphertext pieces and tag to a sink in file order, so a large
 * file need not be held in memory. Decryption checks the header, overwrites the ciphertext with
 * plaintext and releases it only if the tag matches. The buffer-returning variants wrap these two.
 * Callers supply the key, derived from a passphrase and the header's salt or taken from the
 * device.
 */
#include "backup/backup_format.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace qen {

namespace {

// EVP takes lengths as int, so working in pieces of 1 MiB also allows databases beyond 2 GiB.
constexpr std::size_t chunk_size = 1 << 20;
// GCM with a 32-bit block counter: 2^32 - 2 blocks of 16 bytes per nonce.
constexpr std::uint64_t max_plaintext = ((std::uint64_t{1} << 32) - 2) * 16;
// One text for both causes, because a failed tag cannot tell a wrong key from damaged data.
constexpr const char* wrong_key = "Wrong passphrase, or the backup file is corrupted.";

// Reports the oldest queued error and clears the rest, so they do not turn up as the reason of a
// later failure.
std::string openssl_reason() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "the cipher refused the data";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

using cipher_ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

cipher_ctx new_ctx() { return cipher_ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free); }

}  // namespace

result<unit> random_bytes(std::span<std::uint8_t> out) {
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
    return fail("the system's random source failed: " + openssl_reason());
  return unit{};
}

// The same passphrase and salt give the same key, which is how an import recomputes the key of an
// export.
backup_key derive_passphrase_key(std::string_view passphrase, const backup_salt& salt) {
  backup_key key{};
  // Only an allocation failure inside OpenSSL can make this fail; a zero key
  // then simply fails every tag test.
  PKCS5_PBKDF2_HMAC(passphrase.data(), static_cast<int>(passphrase.size()), salt.data(),
                    static_cast<int>(salt.size()), backup_pbkdf2_iterations, EVP_sha256(),
                    static_cast<int>(key.size()), key.data());
  return key;
}

result<unit> encrypt_backup_to(const backup_key& key, std::span<const std::uint8_t> plaintext,
                               const backup_salt& salt, backup_key_mode mode, const backup_sink& sink) {
  const auto refused = [](const std::string& why) {
    return fail(errc::encryption_failed, "Encryption failed: " + why);
  };
  // The limit is 68,719,476,704 bytes, 32 short of 64 GiB. It is tested before the sink receives
  // anything.
  if (plaintext.size() > max_plaintext) return refused("the data is larger than AES-GCM allows under one nonce");

  // Bytes 0 to 3 hold the mark, 4 the version, 5 the key mode, 6 to 21 the salt and 22 to 33 the
  // nonce, which makes 34.
  std::array<std::uint8_t, backup_header_size> header{'M', 'R', 'V', 'B', backup_format_version,
                                                      static_cast<std::uint8_t>(mode)};
  std::copy(salt.begin(), salt.end(), header.begin() + backup_salt_offset);
  // A view into the header, so drawing the nonce also stores it in the file. Reusing a nonce with
  // the same key would break GCM, and the device key serves many backups.
  const std::span<std::uint8_t> nonce(header.data() + backup_nonce_offset, backup_nonce_size);
  if (auto drawn = random_bytes(nonce); !drawn) return refused(drawn.error());

  auto ctx = new_ctx();
  // The cipher is chosen first, then the nonce length, and only then are key and nonce loaded,
  // since the length decides how many nonce bytes are read.
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, backup_nonce_size, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), nonce.data()) != 1)
    return refused(openssl_reason());
  // Sent after the cipher is ready, so a failed setup writes nothing.
  if (auto sent = sink(header); !sent) return sent;

  std::vector<std::uint8_t> out(chunk_size);
  // 2.5 MiB go out as pieces of 1, 1 and 0.5 MiB. Empty plaintext skips the loop and gives a file
  // of 34 + 16 = 50 bytes.
  for (std::size_t at = 0; at < plaintext.size(); at += chunk_size) {
    const std::size_t n = std::min(chunk_size, plaintext.size() - at);
    int written = 0;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, plaintext.data() + at, static_cast<int>(n)) != 1)
      return refused(openssl_reason());
    // The buffer is reused for the next piece, so the sink has to write or copy the bytes before
    // it returns.
    if (auto sent = sink(std::span<const std::uint8_t>(out.data(), static_cast<std::size_t>(written))); !sent)
      return sent;
  }
  int tail = 0;
  std::array<std::uint8_t, backup_tag_size> tag{};
  // The tag exists only after the final step, which is why it ends the file.
  if (EVP_EncryptFinal_ex(ctx.get(), out.data(), &tail) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, backup_tag_size, tag.data()) != 1)
    return refused(openssl_reason());
  return sink(tag);
}

result<std::vector<std::uint8_t>> encrypt_backup(const backup_key& key, std::span<const std::uint8_t> plaintext,
                                                 const backup_salt& salt, backup_key_mode mode) {
  std::vector<std::uint8_t> file;
  // Reserves the exact final size, so appending the pieces does not reallocate.
  file.reserve(plaintext.size() + backup_header_size + backup_tag_size);
  auto made = encrypt_backup_to(key, plaintext, salt, mode, [&file](std::span<const std::uint8_t> piece) {
    file.insert(file.end(), piece.begin(), piece.end());
    return result<unit>(unit{});
  });
  if (!made) return fail(made.error());
  return file;
}

result<std::span<const std::uint8_t>> decrypt_backup_in_place(const backup_key& key, std::span<std::uint8_t> file) {
  // Comes first because the mark and version tests below read the first five bytes.
  if (file.size() < backup_header_size) return fail("Backup file is too small or corrupted.");
  if (std::memcmp(file.data(), "MRVB", 4) != 0) return fail("Not a QEN backup file.");
  if (file[4] != backup_format_version)
    return fail("Unsupported backup format version " + std::to_string(file[4]) + ".");
  const auto body = file.subspan(backup_header_size);
  // The left test protects the subtraction on the right, which is unsigned and would wrap for a
  // body under 16 bytes.
  if (body.size() < backup_tag_size || body.size() - backup_tag_size > max_plaintext) return fail(wrong_key);
  // For a file of 1,050 bytes the body has 1,016, of which 1,000 are ciphertext and the last 16
  // the tag.
  const auto text = body.first(body.size() - backup_tag_size);
  std::array<std::uint8_t, backup_tag_size> tag{};
  std::copy(body.end() - backup_tag_size, body.end(), tag.begin());

  auto ctx = new_ctx();
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, backup_nonce_size, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key.data(), file.data() + backup_nonce_offset) != 1) {
    ERR_clear_error();
    return fail(wrong_key);
  }
  bool ok = true;
  // The bytes written here are unverified until the final step below has compared the tag.
  for (std::size_t at = 0; ok && at < text.size(); at += chunk_size) {
    const std::size_t n = std::min(chunk_size, text.size() - at);
    int written = 0;
    // GCM is a stream mode: each chunk decrypts over itself.
    ok = EVP_DecryptUpdate(ctx.get(), text.data() + at, &written, text.data() + at, static_cast<int>(n)) == 1;
  }
  // OpenSSL compares the tag with CRYPTO_memcmp: every byte, no early exit.
  int tail = 0;
  std::array<std::uint8_t, 16> no_output{};  // GCM's final step writes nothing
  // The expected tag must be set before the final call, which does the comparison. An earlier
  // failure skips both.
  ok = ok && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, backup_tag_size, tag.data()) == 1 &&
       EVP_DecryptFinal_ex(ctx.get(), no_output.data(), &tail) == 1;
  if (!ok) {
    // Unauthenticated plaintext never leaves this function.
    OPENSSL_cleanse(text.data(), text.size());
    ERR_clear_error();
    return fail(wrong_key);
  }
  return std::span<const std::uint8_t>(text);
}

// Works on a copy because decryption overwrites its input and the caller's bytes are read-only.
result<std::vector<std::uint8_t>> decrypt_backup(const backup_key& key, std::span<const std::uint8_t> file) {
  std::vector<std::uint8_t> copy(file.begin(), file.end());
  auto plain = decrypt_backup_in_place(key, copy);
  if (!plain) return fail(plain.error());
  // Erasing the 34 header bytes moves the plaintext to the front, and the resize then cuts off the
  // tag. After the erase the view no longer points at the start of the text, so only its size is
  // used.
  copy.erase(copy.begin(), copy.begin() + backup_header_size);
  copy.resize(plain.value().size());
  return copy;
}

}  // namespace qen
