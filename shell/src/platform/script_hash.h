#pragma once
// Content-security source expression of one script file. Used by the asset
// generator and its tests.
#include <glib.h>

#include <string>

namespace qen {

/// "'sha256-" + Base64(SHA-256(text with every CR LF turned into LF)) + "'".
inline std::string script_hash(const std::string& text) {
  std::string normalised;
  normalised.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalised.push_back(text[i]);
  }
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, reinterpret_cast<const guchar*>(normalised.data()), static_cast<gssize>(normalised.size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = "'sha256-" + std::string(b64) + "'";
  g_free(b64);
  return out;
}

}  // namespace qen
