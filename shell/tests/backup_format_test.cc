// The ".mirevaldbackup" format: key derivation, layout and every way a file
// can be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "backup/backup_format.h"

namespace qen {
namespace {

// Checks the backup file byte by byte, with keys, salts and plaintexts computed from simple
// formulas so that offsets can be reasoned about. A file is 4 bytes of magic, a version byte, a
// key mode byte, 16 bytes of salt, 12 of nonce, the ciphertext and a 16-byte tag. Keys are derived
// apart from encryption: the tests pass a ready key to encrypt_backup and decrypt_backup, then
// damage single fields and compare messages. This helper prints keys as lower-case hex to match
// the reference strings.
std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (auto b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

// Gives first, first + step and so on, wrapped to a byte: salt_of(1, 3) starts 1, 4, 7, and a step
// of 0 repeats the first value.
backup_salt salt_of(std::uint8_t first, std::uint8_t step) {
  backup_salt s{};
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::uint8_t>(first + step * i);
  return s;
}

// Fixed bytes counting up from 0xA0, so the layout tests need not pay for a key derivation. The
// lambda lets the array be filled in a loop and still be const.
const backup_key test_key = [] {
  backup_key k{};
  for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<std::uint8_t>(0xA0 + i);
  return k;
}();

// The bytes run 7, 38, 69 and on, modulo 256, and repeat only after 256 positions, so a lost or
// shifted byte shows in a comparison.
std::vector<std::uint8_t> plaintext_of(std::size_t n) {
  std::vector<std::uint8_t> p(n);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return p;
}

// Reference values from an independent PBKDF2-HMAC-SHA-256 (210,000 iterations, 32 bytes).
struct pbkdf2_case {
  const char* note;
  std::string passphrase;
  backup_salt salt;
  const char* key_hex;
};

// The file has no field for the iteration count, so changing the derivation would leave existing
// passphrase backups impossible to open. These fixed results catch such a change.
TEST(BackupKeyDerivation, MatchesReferenceVectors) {
  const pbkdf2_case cases[] = {
      {"ASCII passphrase, counting salt", "correct horse battery staple", salt_of(0, 1),
       "18465cade096c185b5f60765891fca3f74477e23fd9b6fc88faf7831a91753ac"},
      {"UTF-8 bytes taken as given", "\xC4\x80\xC4\x81\xC4\x82\xC4\x83", salt_of(0xFF, 0),
       "1f1ca7e2702f7cbf8a3b0c3603f6072e4f90ed6eec0feaeadf84fc6e68634f87"},
      {"empty passphrase, zero salt", "", backup_salt{},
       "3d3b45353bf3c2873163c76721a5622ca6685bbee4d525ca21eb4c1d74597bd2"},
  };
  for (const auto& c : cases) EXPECT_EQ(hex(derive_passphrase_key(c.passphrase, c.salt)), c.key_hex) << c.note;
}

TEST(BackupFormat, LaysOutHeaderCiphertextAndTag) {
  const auto plain = plaintext_of(1000);
  const auto salt = salt_of(1, 3);
  auto file = encrypt_backup(test_key, plain, salt, backup_key_mode::passphrase);
  ASSERT_TRUE(file) << file.error();
  const auto& f = file.value();
  // The fixed part is 4 + 1 + 1 + 16 + 12 + 16 = 50 bytes, so 1000 bytes of plaintext make 1050.
  // The ciphertext is as long as the plaintext, without padding.
  ASSERT_EQ(f.size(), 50u + plain.size());
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MRVB");
  EXPECT_EQ(f[4], 1);
  // Key mode: 0 for a passphrase, 1 for the device key.
  EXPECT_EQ(f[5], 0);
  EXPECT_TRUE(std::equal(salt.begin(), salt.end(), f.begin() + 6));
  // Header and tag are left out, which leaves bytes 34 to 1033, the same length as the plaintext.
  // Vectors of unequal length would differ anyway and prove nothing.
  EXPECT_NE(std::vector<std::uint8_t>(f.begin() + 34, f.end() - 16), plain) << "the body is encrypted";

  auto device = encrypt_backup(test_key, plain, backup_salt{}, backup_key_mode::device);
  ASSERT_TRUE(device);
  EXPECT_EQ(device.value()[5], 1);
}

TEST(BackupFormat, RoundTripsPlaintextsOfManySizes) {
  // Around the 1 MiB chunk the cipher works in, and the empty database.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16},
                        std::size_t{1} << 20, (std::size_t{1} << 20) + 1, std::size_t{3} << 20}) {
    // Size 0 gives a file of header and tag alone, and the size just above 1 MiB leaves a last
    // chunk of a single byte.
    const auto plain = plaintext_of(n);
    auto file = encrypt_backup(test_key, plain, backup_salt{}, backup_key_mode::device);
    ASSERT_TRUE(file);
    auto back = decrypt_backup(test_key, file.value());
    ASSERT_TRUE(back) << n << ": " << back.error();
    EXPECT_EQ(back.value(), plain) << n;
  }
}

// Device backups reuse one key, and here the salt is the same too, so the nonce in bytes 22 to 33
// is what must make two files of the same data differ.
TEST(BackupFormat, DrawsAFreshNonceForEveryFile) {
  const auto plain = plaintext_of(64);
  auto a = encrypt_backup(test_key, plain, backup_salt{}, backup_key_mode::device);
  auto b = encrypt_backup(test_key, plain, backup_salt{}, backup_key_mode::device);
  ASSERT_TRUE(a && b);
  EXPECT_NE(std::vector<std::uint8_t>(a.value().begin() + 22, a.value().begin() + 34),
            std::vector<std::uint8_t>(b.value().begin() + 22, b.value().begin() + 34));
  EXPECT_NE(a.value(), b.value());
}

// damage takes the file by value, so each case starts from the same good backup.
struct refusal_case {
  const char* note;
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> damage;
  const char* message;
};

TEST(BackupFormat, RefusesDamagedFilesWithTheirMessages) {
  const char* wrong = "Wrong passphrase, or the backup file is corrupted.";
  // The offset is captured by value because the returned lambda outlives this call. at() throws on
  // an offset outside the file instead of writing past its end.
  const auto flip = [](std::size_t at) {
    return [at](std::vector<std::uint8_t> f) {
      f.at(at) ^= 0x01;
      return f;
    };
  };
  const auto cut = [](std::size_t n) {
    return [n](std::vector<std::uint8_t> f) {
      f.resize(n);
      return f;
    };
  };
  // The size check stops at the 34 header bytes: 33 is too small, while 34 and 49 pass it and are
  // refused for want of a whole tag. In the 1050-byte file the tag covers offsets 1034 to 1049,
  // which the last two flips hit at both ends.
  const refusal_case cases[] = {
      {"empty file", cut(0), "Backup file is too small or corrupted."},
      {"33 bytes", cut(33), "Backup file is too small or corrupted."},
      {"34 bytes: header only", cut(34), wrong},
      {"49 bytes: shorter than the tag", cut(49), wrong},
      {"wrong magic", flip(0), "Not a QEN backup file."},
      {"version 2",
       [](std::vector<std::uint8_t> f) {
         f[4] = 2;
         return f;
       },
       "Unsupported backup format version 2."},
      {"flipped nonce byte", flip(22), wrong},
      {"flipped last nonce byte", flip(33), wrong},
      {"flipped ciphertext byte", flip(34 + 500), wrong},
      {"flipped first tag byte", flip(34 + 1000), wrong},
      {"flipped last tag byte", flip(34 + 1000 + 15), wrong},
      {"appended byte", [](std::vector<std::uint8_t> f) {
         // The header stores no length, so an extra byte moves the 16 bytes that are read as the
         // tag.
         f.push_back(0);
         return f;
       }, wrong},
  };
  auto good = encrypt_backup(test_key, plaintext_of(1000), salt_of(9, 1), backup_key_mode::passphrase);
  ASSERT_TRUE(good);
  for (const auto& c : cases) {
    auto out = decrypt_backup(test_key, c.damage(good.value()));
    ASSERT_FALSE(out) << c.note;
    EXPECT_EQ(out.error(), c.message) << c.note;
  }
}

TEST(BackupFormat, ChecksMagicBeforeVersionAndLengthBeforeBoth) {
  std::vector<std::uint8_t> text(100, 'a');
  // The version byte is also 'a', which is 97, yet the magic is what gets reported.
  EXPECT_EQ(decrypt_backup(test_key, text).error(), "Not a QEN backup file.");
  // Right magic and an unknown version in 5 bytes: the length answers first, so the later checks
  // never read past a short file.
  std::vector<std::uint8_t> short_magic = {'M', 'R', 'V', 'B', 7};
  EXPECT_EQ(decrypt_backup(test_key, short_magic).error(), "Backup file is too small or corrupted.");
}

// Decryption takes a finished key, so these two fields are there for the caller. To open a
// passphrase backup, the caller must first read the salt from bytes 6 to 21 and derive the key
// with it.
TEST(BackupFormat, KeyModeAndSaltAreNotReadByDecryption) {
  auto file = encrypt_backup(test_key, plaintext_of(10), salt_of(0, 1), backup_key_mode::passphrase);
  ASSERT_TRUE(file);
  auto changed = file.value();
  changed[5] = 1;
  changed[6] ^= 0xFF;
  EXPECT_TRUE(decrypt_backup(test_key, changed));
}

// A wrong key and a damaged file both end as a failed tag and cannot be told apart, hence the one
// message that names both.
TEST(BackupFormat, AnotherKeyOrPassphraseFailsTheTag) {
  const auto salt = salt_of(3, 5);
  auto file = encrypt_backup(derive_passphrase_key("right passphrase", salt), plaintext_of(100), salt,
                             backup_key_mode::passphrase);
  ASSERT_TRUE(file);
  EXPECT_EQ(decrypt_backup(derive_passphrase_key("wrong passphrase", salt), file.value()).error(),
            "Wrong passphrase, or the backup file is corrupted.");
  EXPECT_TRUE(decrypt_backup(derive_passphrase_key("right passphrase", salt), file.value()));
}

}  // namespace
}  // namespace qen
